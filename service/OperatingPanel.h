// The remote operating panel without its window: the display model, the LEDs, the keys
// and the key switch, the status line with its latch, the printer capture and the
// error-listing capture. One object for the program run: closing the window keeps the
// display, the access state and what was captured. Telegrams go out through a sink (the
// link's Send), answers come in whole; a view subscribes while its window is open.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "link/Commands.h"
#include "link/Observers.h"
#include "service/PanelDisplay.h"
#include "service/ServiceLink.h"

namespace merlux::service {

// ---- LEDs ----

inline constexpr int kLedCount = 16;
enum class LedColour : uint32_t { Red = 0xFF0000, Green = 0x00FF00, Yellow = 0xFFFF00 };

struct LedInfo {
    int number;       // 1 to 16, as on the LED field
    int captionText;  // LangText, 0 = no caption
    LedColour colour;
    int byte;  // 8 or 9 of telegram 0x69
    int bit;   // 0 = least significant
};
// The 16 LEDs in their order. LEDs 12, 15 and 16 have no bit the panel documents; they
// take the bits the panel leaves free: "System- Störung" byte 9 bit 7 and LED 16 byte 9
// bit 6 (where the panel's own software lit them last), "Feuerwehr kommt" byte 8 bit 5,
// the first free bit of the byte that carries "Feuerwehr rufen". Byte 8 bits 6 and 7 stay
// unused.
const std::array<LedInfo, kLedCount>& LedTable();
using LedStates = std::array<bool, kLedCount>;  // index = LED number - 1
LedStates DecodeLeds(uint8_t byte8, uint8_t byte9);
// The LED numbers lit, ascending.
std::vector<int> LitLeds(const LedStates& s);

// ---- Keys ----

struct KeyInfo {
    const char* name;  // for scripts and the monitor ("reset", "soft1", "digit7", ...)
    int captionText;   // LangText, 0 = no caption
    uint8_t code;
};
const std::vector<KeyInfo>& KeyTable();
const KeyInfo* FindKey(const std::string& name);
inline constexpr uint8_t kKeyUnlock = 0x59;
inline constexpr uint8_t kKeyLock = 0x5A;

// ---- Colours (0xRRGGBB) ----

struct PanelColours {
    uint32_t unlocked = 0x00FFFF;  // display background while unlocked
    uint32_t locked = 0x00C0C0;    // while locked
    int scheme = 1;
    uint32_t text = 0x000000;  // text colour, also the status line's background
    uint32_t Background(AccessState a) const {
        return a == AccessState::Unlocked ? unlocked : locked;
    }
};
struct ColourScheme {
    int number;
    int captionText;
    uint32_t unlocked, locked;
};
const std::array<ColourScheme, 5>& ColourSchemes();
// Settings keep colours as 0x00BBGGRR.
uint32_t RgbFromSetting(uint32_t bgr);
uint32_t SettingFromRgb(uint32_t rgb);

struct StatusLine {
    bool visible = false;
    std::string text;
    uint32_t colour = 0;  // text colour; the background is the display's text colour
    bool operator==(const StatusLine&) const = default;
};

// What a window shows of the operating panel; every method optional.
class OperatingPanelView {
  public:
    virtual ~OperatingPanelView() = default;
    virtual void Render() {}          // draw the display model now
    virtual void SurfaceCleared() {}  // the background changed: blank until the next render
    virtual void LedsChanged(const LedStates&) {}
    virtual void StatusLineChanged(const StatusLine&) {}
    virtual void AccessChanged(AccessState) {}
    virtual void ErrorListingAppended(const std::string& /*lines*/) {}
    virtual void PrinterTextAppended(const std::string& /*text*/) {}
    virtual void PageEnded() {}
};

// Subscribe it to the display, LED and access answers:
//     services.Subscribe(&panel, {AnswerKind::DisplayFill, AnswerKind::DisplayText,
//                                 AnswerKind::Leds, AnswerKind::AccessReply});
class OperatingPanel : public ServiceClient {
  public:
    using CommandSink = std::function<void(const link::CommandTelegram&)>;
    // The panel's fixed texts 0 to 10 as the link keeps them.
    using PanelTextSource = std::function<std::string(int)>;

    OperatingPanel(CommandSink send, PanelTextSource panelText);

    void Subscribe(OperatingPanelView* v);
    void Unsubscribe(OperatingPanelView* v);

    // The panel's answers.
    void DisplayFill(const DisplayFillAnswer& a) override;
    void DisplayText(const DisplayTextAnswer& a) override;
    void Leds(const LedAnswer& a) override;
    void AccessReply(const AccessReplyAnswer& a) override;
    // A whole panel telegram (0xF7, 0xF8, 0x69, 0xB9; others are ignored), decoded first.
    void Handle(std::span<const uint8_t> telegram);
    // Printer lines decoded by the link, and the connect button emptying the capture.
    void PrinterText(const std::string& text);
    void ClearPrinterCapture() { printerCapture_.clear(); }

    // A key of the front (its code): queues the key telegram.
    void PressKey(uint8_t code);
    // The key switch: locks when unlocked, unlocks when locked.
    void ToggleKeySwitch();
    void SetCaptureErrorListing(bool on) { captureErrorListing_ = on; }
    bool CaptureErrorListing() const { return captureErrorListing_; }

    void SetColours(const PanelColours& c);
    void ChooseScheme(int scheme);  // 1 to 5
    void ChooseTextColour(bool white);
    const PanelColours& Colours() const { return colours_; }
    uint32_t Background() const { return colours_.Background(access_); }

    // The status line a window shows when it opens.
    StatusLine StatusLineAtOpen() const;

    AccessState Access() const { return access_; }
    bool Latch() const { return latch_; }
    const StatusLine& Status() const { return status_; }
    const PanelDisplay& Display() const { return display_; }
    const LedStates& Leds() const { return leds_; }
    const std::string& PrinterCapture() const { return printerCapture_; }

  private:
    template <typename F>
    void Notify(F&& f) {
        views_.Notify(std::forward<F>(f));
    }
    void SetStatus(StatusLine s);
    void PageEnd();

    CommandSink send_;
    PanelTextSource panelText_;
    link::ObserverList<OperatingPanelView> views_;
    PanelDisplay display_;
    AccessState access_ = AccessState::Locked;
    bool latch_ = false;
    StatusLine status_;
    LedStates leds_{};
    PanelColours colours_;
    std::string printerCapture_;
    bool captureErrorListing_ = false;
};

// The processor version label wants a new request when the version is unknown.
bool VersionUnknown(const std::string& cpuVersionText);

}  // namespace merlux::service
