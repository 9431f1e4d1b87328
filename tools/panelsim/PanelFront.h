// The simulated panel's front: a small menu system on its 16 x 40 character display,
// driven by the key telegrams (soft keys, digits, previous/next message, OK and back),
// painted with the panel's own display telegrams (0xF7 fills, 0xF8 texts in single and
// double size, inverse selection bars, box-drawing frames, a page end). Pure: it returns
// the telegrams' parameters; SimPanel frames and sends them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace merlux::panelsim {

// One display telegram: its code (0xF7 or 0xF8) and the bytes from byte 8 on.
struct DisplayTelegram {
    uint8_t code = 0;
    std::vector<uint8_t> params;
};

// What the front shows of the panel's state; the panel gives it at every page.
struct FrontFacts {
    std::string panelType;              // "Volmar 3000"
    std::string installationName;       // as in the programming file
    std::string clock;                  // "12.12.26 14:03"
    std::string cpuVersion;             // "4.2"
    std::vector<std::string> messages;  // active messages, most important first
    int fires = 0, faults = 0, disablements = 0, inspections = 0;
    bool dayMode = false;
};

// One entry of the panel's error listing.
struct ErrorEntry {
    std::string code;  // five digits, "00209"
    int lineComputer = 1;
    int spec1 = 0, spec2 = 0;
    std::string when;  // "12.12.26 14:03"
};

class PanelFront {
  public:
    enum class Page { Home, Menu, Monitoring, Versions, Counters, ErrorListing };

    PanelFront();

    // A key code from the PC; returns true when the page changed or must be repainted.
    bool Key(uint8_t code);
    // The telegrams of the current page, ending with a page end.
    std::vector<DisplayTelegram> Paint(const FrontFacts& facts) const;

    Page Current() const { return page_; }
    int Selection() const { return selection_; }
    // The day/night key asks the panel to switch; the panel reads and clears it.
    bool TakeDayNightToggle();
    // The reset key; the panel reads and clears it.
    bool TakeReset();
    void AddError(ErrorEntry e) { errors_.push_back(std::move(e)); }
    const std::vector<ErrorEntry>& Errors() const { return errors_; }
    // The first line of the current message on the home page (0-based).
    int MessageIndex() const { return message_; }

  private:
    const std::vector<std::string>& Entries() const;
    void Open(Page p);
    void Back();

    Page page_ = Page::Home;
    int selection_ = 0;
    int message_ = 0;
    int errorPage_ = 0;
    bool dayNight_ = false;
    bool reset_ = false;
    std::vector<ErrorEntry> errors_;
};

// Codes of the panel's display that the PC draws as lines.
namespace box {
inline constexpr uint8_t kHorizontal = 0xC4;
inline constexpr uint8_t kVertical = 0xB3;
inline constexpr uint8_t kTopLeft = 0xDA;
inline constexpr uint8_t kTopRight = 0xBF;
inline constexpr uint8_t kBottomLeft = 0xC0;
inline constexpr uint8_t kBottomRight = 0xD9;
}  // namespace box

}  // namespace merlux::panelsim
