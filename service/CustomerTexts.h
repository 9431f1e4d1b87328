// Customer texts: the 40-character text the panel shows for an element, a detector group, a
// control or an alarm device. The address comes from the selected tree node; the text is
// read as two halves of 20 characters and written back the same way, OEM on the wire.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "link/PanelLink.h"

namespace merlux::service {

inline constexpr int kCustomerTextLength = 40;

enum class CustomerTextKind { Element, Group, Control, Alarm };

// Bytes 8 and 9 of the text telegrams and the numbers the dialog shows.
struct CustomerTextAddress {
    CustomerTextKind kind = CustomerTextKind::Element;
    int number = 0;      // byte 8: group index, control or alarm-device index
    int byte9 = 0;       // element number, 0, 254 or 253
    int shownGroup = 0;  // element and group: the group number the user sees
    std::string shown;   // control and alarm device: the number as the node key holds it
};

// Element: the key of the element node's first child ("GGG/EEE..."); group: the group
// node's key ("MG" and the index); control and alarm device: the node key ("S:n", "A:n").
// Nothing when the key holds no address.
std::optional<CustomerTextAddress> ElementTextAddress(const std::string& firstChildKey,
                                                      int groupBase);
std::optional<CustomerTextAddress> GroupTextAddress(const std::string& groupNodeKey, int groupBase);
std::optional<CustomerTextAddress> ControlTextAddress(const std::string& nodeKey, int controlBase);
std::optional<CustomerTextAddress> AlarmTextAddress(const std::string& nodeKey, int alarmBase);

// Caption texts of a dialog kind: window caption and label, the write button, OK.
struct CustomerTextCaptions {
    int caption, write, ok;
};
CustomerTextCaptions CaptionsOf(CustomerTextKind kind);

// A text as the field takes it: at most 40 characters.
std::string LimitCustomerText(const std::string& utf8);
// 40 minus the text's length in characters (the label beside the field).
int CustomerTextRemaining(const std::string& utf8);
// The group tree node's text after a read: "GGG", two spaces, the text.
std::string GroupNodeText(int shownGroup, const std::string& text);

// One open customer-text dialog: reads on Open, shows what arrives, writes on demand.
class CustomerTextSession : public link::LinkObserver {
  public:
    explicit CustomerTextSession(link::PanelLink& link);
    ~CustomerTextSession() override;
    CustomerTextSession(const CustomerTextSession&) = delete;
    CustomerTextSession& operator=(const CustomerTextSession&) = delete;

    // Queues the reads of part 1 and part 2 for `address`.
    void Open(const CustomerTextAddress& address);
    // "Kundentext übernehmen": both halves, OEM, filled with spaces; no answer awaited.
    void Write(const std::string& utf8Text);
    const CustomerTextAddress& Address() const { return address_; }
    // Part 1 and part 2 as last read (empty until part 2 arrives).
    const std::string& Text() const { return text_; }

    std::function<void(const std::string&)> onTextRead;

    void CustomerTextRead(const std::string& part1, const std::string& part2) override;

  private:
    link::PanelLink& link_;
    CustomerTextAddress address_;
    std::string text_;
};

}  // namespace merlux::service
