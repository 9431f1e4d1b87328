/*
 * Holds the operating panel's state for the whole run and keeps subscribed views in step with it.
 * Panel telegrams are decoded by Handle or arrive already decoded; display answers go into
 * PanelDisplay, LED bytes into LedStates and access replies into the status line, and each change
 * is passed to the views through Notify. Front actions go the other way: keys and the key switch
 * become telegrams sent through the sink, and colour choices update PanelColours and ask the views
 * to render. The latch set by an access reply keeps the status line in place across page ends and
 * key presses until a lock reply clears it.
 */
#include "service/OperatingPanel.h"

#include <algorithm>

#include "link/Telegram.h"

namespace merlux::service {
namespace {

using link::ByteAt;

// Status colour used instead whenever the unlocked background colour is 0.
constexpr uint32_t kStatusFallback = 0x00C0C0;

}  // namespace

const std::array<LedInfo, kLedCount>& LedTable() {
    static const std::array<LedInfo, kLedCount> t{{
        {1, 268, LedColour::Red, 9, 2},
        {2, 268, LedColour::Red, 9, 2},
        {3, 268, LedColour::Red, 9, 1},
        {4, 268, LedColour::Red, 9, 1},
        {5, 0, LedColour::Red, 8, 0},
        {6, 0, LedColour::Green, 8, 1},
        {7, 269, LedColour::Red, 8, 2},
        {8, 270, LedColour::Green, 9, 0},
        {9, 271, LedColour::Yellow, 8, 3},
        {10, 272, LedColour::Yellow, 9, 3},
        {11, 273, LedColour::Yellow, 9, 4},
        {12, 274, LedColour::Yellow, 9, 7},
        {13, 275, LedColour::Yellow, 9, 5},
        {14, 276, LedColour::Yellow, 8, 4},
        {15, 277, LedColour::Yellow, 8, 5},
        {16, 0, LedColour::Yellow, 9, 6},
    }};
    return t;
}

// Each LED reads its own byte and bit; for example byte8 = 0x08 and byte9 = 0 light only LED 9,
// which is byte 8 bit 3.
LedStates DecodeLeds(uint8_t byte8, uint8_t byte9) {
    LedStates s{};
    for (const LedInfo& l : LedTable()) {
        const uint8_t b = l.byte == 8 ? byte8 : byte9;
        // Every number from 1 to 16 appears once in the table, so each slot is written exactly
        // once.
        s[static_cast<size_t>(l.number - 1)] = (b >> l.bit) & 1;
    }
    return s;
}

std::vector<int> LitLeds(const LedStates& s) {
    std::vector<int> lit;
    // Walking the indexes in order gives the ascending LED numbers.
    for (int i = 0; i < kLedCount; ++i) {
        if (s[static_cast<size_t>(i)]) lit.push_back(i + 1);
    }
    return lit;
}

const std::vector<KeyInfo>& KeyTable() {
    static const std::vector<KeyInfo> t{
        {"signal-off", 281, 0x40}, {"sounders", 282, 0x41},    {"right3", 0, 0x4C},
        {"reset", 283, 0x42},      {"soft1", 0, 0x43},         {"soft2", 0, 0x44},
        {"soft3", 0, 0x45},        {"soft4", 0, 0x46},         {"soft5", 0, 0x47},
        {"digit1", 0, 0x31},       {"digit2", 0, 0x32},        {"digit3", 0, 0x33},
        {"digit4", 0, 0x34},       {"digit5", 0, 0x35},        {"digit6", 0, 0x36},
        {"digit7", 0, 0x37},       {"digit8", 0, 0x38},        {"digit9", 0, 0x39},
        {"digit0", 0, 0x30},       {"keypad-middle", 0, 0x49}, {"keypad-right", 0, 0x48},
        {"previous", 278, 0x4B},   {"next", 279, 0x4A},        {"day-night", 280, 0x4D},
    };
    return t;
}

// Exact, case-sensitive name match; an unknown name gives nullptr.
const KeyInfo* FindKey(const std::string& name) {
    for (const KeyInfo& k : KeyTable()) {
        if (name == k.name) return &k;
    }
    return nullptr;
}

const std::array<ColourScheme, 5>& ColourSchemes() {
    static const std::array<ColourScheme, 5> t{{
        {1, 293, 0x00FFFF, 0x00C0C0},
        {2, 296, 0xFF0000, 0xC00000},
        {3, 294, 0x0000FF, 0x000080},
        {4, 297, 0x00FF00, 0x008000},
        {5, 295, 0xFFFF00, 0xC0C000},
    }};
    return t;
}

uint32_t RgbFromSetting(uint32_t bgr) {
    // Swaps the low and high bytes and keeps the middle one: 0x0000FF becomes 0xFF0000. The same
    // swap undoes itself, which is why SettingFromRgb reuses it.
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}
uint32_t SettingFromRgb(uint32_t rgb) { return RgbFromSetting(rgb); }

// "0.0" counts as unknown, just like an empty text.
bool VersionUnknown(const std::string& v) { return v.empty() || v == "0.0"; }

OperatingPanel::OperatingPanel(CommandSink send, PanelTextSource panelText)
    : send_(std::move(send)), panelText_(std::move(panelText)) {}

void OperatingPanel::Subscribe(OperatingPanelView* v) { views_.Add(v); }

void OperatingPanel::Unsubscribe(OperatingPanelView* v) { views_.Remove(v); }

void OperatingPanel::SetStatus(StatusLine s) {
    // An unchanged line, compared on visibility, text and colour, sends no notification.
    if (s == status_) return;
    status_ = std::move(s);
    Notify([this](OperatingPanelView& v) { v.StatusLineChanged(status_); });
}

void OperatingPanel::PageEnd() {
    // Without the latch, a page end hides the status line but keeps its text and colour for later.
    if (!latch_) SetStatus({false, status_.text, status_.colour});
    // The listing rows go out only while unlocked, with capture on and row 0 showing the error
    // page.
    if (access_ == AccessState::Unlocked && captureErrorListing_ && display_.ErrorPage()) {
        const std::string lines = display_.ErrorListingLines();
        Notify([&](OperatingPanelView& v) { v.ErrorListingAppended(lines); });
    }
    Notify([](OperatingPanelView& v) { v.PageEnded(); });
}

void OperatingPanel::DisplayFill(const DisplayFillAnswer& a) { display_.ApplyFill(a, access_); }

void OperatingPanel::DisplayText(const DisplayTextAnswer& a) {
    const DisplayEffect e = display_.ApplyText(a, access_);
    // Views render the page before PageEnd hides the status line and sends the listing and
    // PageEnded.
    if (e.render) Notify([](OperatingPanelView& v) { v.Render(); });
    if (e.pageEnd) PageEnd();
}

void OperatingPanel::Leds(const LedAnswer& a) {
    leds_ = DecodeLeds(a.byte8, a.byte9);
    Notify([&](OperatingPanelView& v) { v.LedsChanged(leds_); });
}

void OperatingPanel::AccessReply(const AccessReplyAnswer& a) {
    const uint32_t colour = colours_.unlocked == 0 ? kStatusFallback : colours_.locked;
    StatusLine s = status_;
    // Detail 0x50 shows panel text 4 padded with six spaces and sets the latch. A lock reply then
    // hides the line and releases the latch but keeps its text.
    if (a.state == kAccessUnlocked && a.detail == 0x50) {
        s = {true, panelText_(4) + std::string(6, ' '), colour};
        latch_ = true;
    }
    // Detail 0x14 keeps the status colour unchanged.
    if (a.state == kAccessUnlocked && a.detail != 0x14) s.colour = colour;
    if (a.state == kAccessLocked) {
        s.visible = false;
        latch_ = false;
    }
    SetStatus(s);
}

void OperatingPanel::Handle(std::span<const uint8_t> t) {
    // Byte 7 selects the telegram type; a telegram that fails to decode is dropped without any
    // notification.
    switch (ByteAt(t, 7)) {
        case 0xF7:
            if (auto a = DecodeDisplayFill(t)) DisplayFill(*a);
            break;
        case 0xF8:
            if (auto a = DecodeDisplayText(t)) DisplayText(*a);
            break;
        case 0x69:
            if (auto a = DecodeLedTelegram(t)) Leds(*a);
            break;
        case 0xB9:
            if (auto a = DecodeAccessReply(t)) AccessReply(*a);
            break;
        default:
            break;
    }
}

void OperatingPanel::PrinterText(const std::string& text) {
    // The capture grows until ClearPrinterCapture empties it; each view receives only the new
    // piece.
    printerCapture_ += text;
    Notify([&](OperatingPanelView& v) { v.PrinterTextAppended(text); });
}

void OperatingPanel::PressKey(uint8_t code) {
    send_(link::KeyPress(code));
    // While unlocked and not latched, every key press shows panel text 0 padded with four spaces
    // in the unlocked colour, or in the fallback colour when that is 0.
    if (access_ == AccessState::Unlocked && !latch_) {
        const uint32_t colour = colours_.unlocked == 0 ? kStatusFallback : colours_.unlocked;
        SetStatus({true, panelText_(0) + std::string(4, ' '), colour});
    }
}

void OperatingPanel::ToggleKeySwitch() {
    // Both telegrams go to the head of the queue, so the access telegram leaves first.
    if (access_ == AccessState::Unlocked) {
        // The access state flips before the views hear of it, and SurfaceCleared comes before
        // AccessChanged so the old background is blanked first.
        access_ = AccessState::Locked;
        Notify([](OperatingPanelView& v) { v.SurfaceCleared(); });
        send_(link::KeyPress(kKeyLock));
        send_(link::AccessLock());
    } else {
        access_ = AccessState::Unlocked;
        Notify([](OperatingPanelView& v) { v.SurfaceCleared(); });
        send_(link::KeyPress(kKeyUnlock));
        send_(link::AccessUnlock());
    }
    Notify([this](OperatingPanelView& v) { v.AccessChanged(access_); });
}

void OperatingPanel::SetColours(const PanelColours& c) {
    colours_ = c;
    Notify([](OperatingPanelView& v) { v.Render(); });
}

void OperatingPanel::ChooseScheme(int scheme) {
    // A scheme number not in the table leaves the colours unchanged and triggers no render.
    for (const ColourScheme& s : ColourSchemes()) {
        if (s.number != scheme) continue;
        PanelColours c = colours_;
        c.unlocked = s.unlocked;
        c.locked = s.locked;
        c.scheme = scheme;
        SetColours(c);
    }
}

void OperatingPanel::ChooseTextColour(bool white) {
    PanelColours c = colours_;
    // This colour is also the status line's background.
    c.text = white ? 0xFFFFFF : 0x000000;
    SetColours(c);
}

StatusLine OperatingPanel::StatusLineAtOpen() const {
    // Without the latch a window opens with a hidden, empty line; with it, panel text 4 is padded
    // with nine spaces and keeps the current colour.
    if (!latch_) return {};
    return {true, panelText_(4) + std::string(9, ' '), status_.colour};
}

}  // namespace merlux::service
