// Customer texts: addresses from tree keys, the 40-character rule, reading and writing.
#include "service/CustomerTexts.h"

#include "base/CodePage.h"
#include "base/Text.h"

namespace merlux::service {
namespace {

// A decimal number filling all of `s`.
bool Byte(int v) { return v >= 0 && v <= 255; }

}  // namespace

// The key needs at least seven characters with '/' at position 3. Characters 0 to 2 are the shown
// group and 4 to 6 the element, so "012/003" gives shown group 12 and element 3. The group is
// mapped to its index through groupBase. Zero numbers, an index outside 1 to 255 and elements
// above 252 give nothing.
std::optional<CustomerTextAddress> ElementTextAddress(const std::string& key, int groupBase) {
    if (key.size() < 7 || key[3] != '/') return std::nullopt;
    const auto group = WholeNumber(std::string_view(key).substr(0, 3));
    const auto element = WholeNumber(std::string_view(key).substr(4, 3));
    if (!group || !element || *group == 0 || *element == 0) return std::nullopt;
    CustomerTextAddress a;
    a.kind = CustomerTextKind::Element;
    a.number = link::GroupIndexFromShown(*group, groupBase);
    a.byte9 = *element;
    a.shownGroup = *group;
    if (a.number < 1 || !Byte(a.number) || a.byte9 > 252) return std::nullopt;
    return a;
}

// "MG" must be followed by an index from 1 to 255, so "MG17" gives number 17. The shown group is
// derived back through groupBase.
std::optional<CustomerTextAddress> GroupTextAddress(const std::string& key, int groupBase) {
    if (key.size() < 3 || key.compare(0, 2, "MG") != 0) return std::nullopt;
    const auto index = WholeNumber(std::string_view(key).substr(2));
    if (!index || *index < 1 || *index > 255) return std::nullopt;
    CustomerTextAddress a;
    a.kind = CustomerTextKind::Group;
    a.number = *index;
    a.byte9 = link::kCustomerTextGroup;
    a.shownGroup = link::ShownGroup(*index, groupBase);
    return a;
}

namespace {
// After the two-character prefix, up to three characters are read as the shown number, and the
// base is subtracted. For "S:12" with base 1 the number is 11 and shown stays "12". A result
// outside 0 to 255 gives nothing.
std::optional<CustomerTextAddress> OutputAddress(const std::string& key, const char* prefix,
                                                 int base, CustomerTextKind kind, int byte9) {
    if (key.size() < 3 || key.compare(0, 2, prefix) != 0) return std::nullopt;
    const std::string shown = key.substr(2, 3);
    const auto n = WholeNumber(shown);
    if (!n || !Byte(*n - base)) return std::nullopt;
    CustomerTextAddress a;
    a.kind = kind;
    a.number = *n - base;
    a.byte9 = byte9;
    a.shown = shown;
    return a;
}
}  // namespace

std::optional<CustomerTextAddress> ControlTextAddress(const std::string& key, int controlBase) {
    return OutputAddress(key, "S:", controlBase, CustomerTextKind::Control,
                         link::kCustomerTextControl);
}

std::optional<CustomerTextAddress> AlarmTextAddress(const std::string& key, int alarmBase) {
    return OutputAddress(key, "A:", alarmBase, CustomerTextKind::Alarm, link::kCustomerTextAlarm);
}

CustomerTextCaptions CaptionsOf(CustomerTextKind kind) {
    switch (kind) {
        case CustomerTextKind::Element:
            return {998, 999, 1000};
        case CustomerTextKind::Group:
            return {1002, 1003, 1004};
        case CustomerTextKind::Control:
            return {1007, 1008, 1009};
        case CustomerTextKind::Alarm:
            return {1010, 1011, 1012};
    }
    // Reached only for a value outside the four kinds, which then get the element captions.
    return {998, 999, 1000};
}

// The limit counts decoded characters, not bytes, so 40 umlauts stay whole although they take 80
// bytes in UTF-8.
std::string LimitCustomerText(const std::string& utf8) {
    std::u32string t = DecodeUtf8(utf8);
    if (t.size() > static_cast<size_t>(kCustomerTextLength)) t.resize(kCustomerTextLength);
    return EncodeUtf8(t);
}

// Goes negative for a text longer than 40 characters.
int CustomerTextRemaining(const std::string& utf8) {
    return kCustomerTextLength - static_cast<int>(DecodeUtf8(utf8).size());
}

std::string GroupNodeText(int shownGroup, const std::string& text) {
    return Pad3(shownGroup) + "  " + text;
}

CustomerTextSession::CustomerTextSession(link::PanelLink& link) : link_(link) {
    link_.Subscribe(this);
}

CustomerTextSession::~CustomerTextSession() { link_.Unsubscribe(this); }

// The old text is cleared before the request, so Text() never shows another address's text. Write
// uses the address stored here, so Open must come first.
void CustomerTextSession::Open(const CustomerTextAddress& address) {
    address_ = address;
    text_.clear();
    link_.RequestCustomerText(address.number, address.byte9);
}

// The text is cut to 40 characters before it is split, and the telegrams are queued in the order
// CustomerTextWriteBoth returns them.
void CustomerTextSession::Write(const std::string& utf8Text) {
    for (const link::CommandTelegram& half : link::CustomerTextWriteBoth(
             address_.number, address_.byte9, LimitCustomerText(utf8Text))) {
        link_.Send(half);
    }
}

// The halves are taken as they come, whatever address_ holds, and replace the previous text.
void CustomerTextSession::CustomerTextRead(const std::string& part1, const std::string& part2) {
    text_ = part1 + part2;
    if (onTextRead) onTextRead(text_);
}

}  // namespace merlux::service
