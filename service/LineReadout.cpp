/*
 * Maps element identifiers reported by a line computer to a name text and an icon, and runs one
 * read-out session. Start clears the list, builds the root text and sends the request; progress
 * answers switch the active flag, which is passed on through the running callback; element answers
 * become list entries and lines of a tab-separated text record. An identifier missing from the
 * table shows its hex code and takes the previous element's icon.
 */
#include "service/LineReadout.h"

#include "base/Hex.h"
#include "base/LangText.h"
#include "link/Telegram.h"

namespace merlux::service {

using link::ByteAt;

const std::vector<ReadoutIdentifier>& ReadoutIdentifiers() {
    static const std::vector<ReadoutIdentifier> t{
        {0x00, 914, 7},  {0x01, 915, 24}, {0x02, 916, 1}, {0x04, 917, 2},  {0x08, 918, 3},
        {0x0C, 919, 4},  {0x0E, 920, 4},  {0x0F, 921, 5}, {0x10, 922, 6},  {0x14, 923, 8},
        {0x16, 930, 7},  {0x17, 931, 10}, {0x18, 932, 7}, {0x19, 926, 11}, {0x1A, 927, 12},
        {0x1C, 928, 13}, {0xFF, 934, 14},
    };
    return t;
}

// Linear search over the 17 table entries; an identifier not listed gives nullptr, which Element
// handles.
const ReadoutIdentifier* FindReadoutIdentifier(uint8_t id) {
    for (const ReadoutIdentifier& r : ReadoutIdentifiers()) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

LineReadoutSession::LineReadoutSession(CommandSink send, std::function<void(bool)> running)
    : send_(std::move(send)), running_(std::move(running)) {}

void LineReadoutSession::SetActive(bool on) {
    active_ = on;
    if (running_) running_(on);
}

std::string LineReadoutSession::Start(int lineComputer, int connection) {
    elements_.clear();
    lastIcon_ = 0;
    root_ = LangText(1026) + std::to_string(lineComputer) + " " + LangText(1027) +
            std::to_string(connection);
    record_ = root_ + "\n";
    SetActive(true);
    waiting_ = true;
    send_(link::LineReadout(lineComputer, connection));
    return root_;
}

ReadoutProgress LineReadoutSession::Progress(const LineReadoutProgressAnswer& a) {
    // Answers that arrive with no session active report None and leave both flags unchanged.
    if (!active_) return ReadoutProgress::None;
    switch (a.phase) {
        case ReadoutPhase::Started:
            // Setting the flag again repeats the running callback with true.
            SetActive(true);
            return ReadoutProgress::Started;
        case ReadoutPhase::Finished:
            SetActive(false);
            waiting_ = false;
            return ReadoutProgress::Finished;
        case ReadoutPhase::Other:
            break;
    }
    return ReadoutProgress::None;
}

ReadoutProgress LineReadoutSession::Progress(std::span<const uint8_t> t) {
    const auto a = DecodeLineReadoutProgress(t);
    return a ? Progress(*a) : ReadoutProgress::None;
}

ReadoutElement LineReadoutSession::Element(std::span<const uint8_t> t) {
    // A telegram that does not decode still adds a list entry, built from a default-constructed
    // answer.
    return Element(DecodeLineReadoutElement(t).value_or(LineReadoutElementAnswer{}));
}

ReadoutElement LineReadoutSession::Element(const LineReadoutElementAnswer& a) {
    ReadoutElement e;
    e.identifier = a.identifier;
    e.address = a.address;
    const std::string hex = ByteToHex(e.identifier);
    if (const ReadoutIdentifier* id = FindReadoutIdentifier(e.identifier)) {
        e.text = LangText(id->text);
        e.icon = id->icon;
    } else {
        e.text = hex;
        // An identifier not in the table, say 0x05 at address 12, gets the text "05 12" and the
        // icon of the element before it, or 0 for the first element of a run.
        e.icon = lastIcon_;
    }
    lastIcon_ = e.icon;
    e.text += " " + std::to_string(e.address);
    e.childText = LangText(913) + hex;
    // Element does not check the active flag, so entries are recorded even after Close.
    record_ += e.text + "\t" + e.childText + "\n";
    elements_.push_back(e);
    return e;
}

void LineReadoutSession::Close() {
    SetActive(false);
    waiting_ = false;
}

std::string LineReadoutSession::FoundText() const {
    // For example, three elements give text 909 followed by ":3".
    if (elements_.empty()) return LangText(1025);
    return LangText(909) + ":" + std::to_string(elements_.size());
}

}  // namespace merlux::service
