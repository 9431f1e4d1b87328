/*
 * Implements the simulated panel's front as a small page state machine. Key applies one key code
 * to the current page, the selection, the home page's message index and the error-listing page.
 * Paint is const and turns that state, plus the caller's FrontFacts, into display telegrams.
 * Painter collects them in call order: Clear fills all 16 rows first, then the page adds its
 * title, frames, texts and soft-key labels, and a page end closes it. Key raises day/night and
 * reset flags, which stay set until the caller reads them through the Take methods.
 */
#include "tools/panelsim/PanelFront.h"

#include <algorithm>
#include <utility>

#include "base/CodePage.h"

namespace merlux::panelsim {
namespace {

constexpr uint8_t kFill = 0xF7;
constexpr uint8_t kText = 0xF8;
constexpr uint8_t kKindText = 0x01;
constexpr uint8_t kKindPageEnd = 0xFA;
constexpr uint8_t kDouble = 0x80;
constexpr uint8_t kInverse = 0x40;
constexpr size_t kTextChunk = 23;  // bytes 12 to 34 of a 35-byte telegram
// Display width in cells: Clear fills each row from column 0 to kWidth - 1, and the home page cuts
// the installation name to this width.
constexpr int kWidth = 40;
// Entries per error-listing page. Key and Paint both derive the page count as (size + 11) / 12, so
// that formula assumes this value is 12.
constexpr int kErrorsPerPage = 12;

// Key codes.
constexpr uint8_t kReset = 0x42;
constexpr uint8_t kSoft1 = 0x43, kSoft2 = 0x44, kSoft3 = 0x45, kSoft5 = 0x47;
constexpr uint8_t kOk = 0x48, kBack = 0x49;
constexpr uint8_t kNext = 0x4A, kPrevious = 0x4B, kDayNight = 0x4D;

// Converts UTF-8 text to the panel's code page. The error listing's code, numbers and header are
// drawn without it.
std::string Oem(const std::string& utf8) { return Utf8ToOem(utf8); }

// Pads with spaces or cuts to exactly n characters: Pad("ab", 4) gives "ab  " and Pad("abcdef", 4)
// gives "abcd".
std::string Pad(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

// Zero-pads to two digits: 7 gives "07" and 12 gives "12". Three does the same to three digits: 5
// gives "005" and 42 gives "042".
std::string Two(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }
std::string Three(int n) {
    return n < 10    ? "00" + std::to_string(n)
           : n < 100 ? "0" + std::to_string(n)
                     : std::to_string(n);
}
// Two uppercase hex digits from the low 8 bits, followed by 'h': 0x81 gives "81h", and 300 (0x12C)
// gives "2Ch".
std::string HexByte(int n) {
    static const char* d = "0123456789ABCDEF";
    return std::string{d[(n >> 4) & 15], d[n & 15], 'h'};
}

// Collects display telegrams in out in the order its methods are called. Paint returns out as it
// is, so call order is the order in which the panel receives them.
class Painter {
  public:
    std::vector<DisplayTelegram> out;

    void Clear() {
        // Builds one three-byte run per row: 0, the row, and the last column 39. Sixteen rows give
        // 48 bytes.
        std::vector<uint8_t> runs;
        for (int r = 0; r < 16; ++r) {
            runs.insert(runs.end(), {0, static_cast<uint8_t>(r), static_cast<uint8_t>(kWidth - 1)});
        }
        // The runs are sent 21 bytes per fill telegram, giving three telegrams. An index past the
        // end reads runs[0], which is 0, so the third telegram carries 6 real bytes followed by 15
        // zeros.
        for (size_t at = 0; at < runs.size(); at += 21) {
            std::vector<uint8_t> p{0x20, 0x00, kKindText};
            for (size_t i = at; i < at + 21; ++i) p.push_back(runs[i < runs.size() ? i : 0]);
            out.push_back({kFill, std::move(p)});
        }
    }
    // OEM bytes into a row; long single-size texts go in several telegrams.
    void Text(int column, int row, const std::string& oem, uint8_t format = 0) {
        const bool dbl = format & kDouble;
        // Each part is sent with its column, its row, the kind and a format byte whose low five
        // bits hold the part's length. Single-size text is split into 23-byte parts, with the
        // column advanced by the offset: 36 bytes at column 2 give 23 bytes at column 2 and 13 at
        // column 25. The at == 0 test makes an empty string still send one telegram of length 0.
        for (size_t at = 0; at < oem.size() || at == 0; at += kTextChunk) {
            // Double-size text takes only its first 19 bytes, and the break after the first
            // telegram drops the rest.
            const std::string part = oem.substr(at, dbl ? 19 : kTextChunk);
            std::vector<uint8_t> p{static_cast<uint8_t>(column + at), static_cast<uint8_t>(row),
                                   kKindText, static_cast<uint8_t>(format | (part.size() & 0x1F))};
            for (char c : part) p.push_back(static_cast<uint8_t>(c));
            out.push_back({kText, std::move(p)});
            if (dbl) break;
        }
    }
    // Row 0 in double size, padded or cut to 19 characters so that exactly one telegram carries
    // it. Only the home page passes inverse as true.
    void Title(const std::string& utf8, bool inverse) {
        Text(0, 0, Pad(Oem(utf8), 19), static_cast<uint8_t>(kDouble | (inverse ? kInverse : 0)));
    }
    // A box as wide as the display: corners at columns 0 and 39 with 38 horizontals between them
    // on rows top and bottom, and a vertical at each side on every row strictly between. When
    // bottom is top + 1, no sides are drawn.
    void Frame(int top, int bottom) {
        Text(0, top,
             std::string(1, char(box::kTopLeft)) + std::string(38, char(box::kHorizontal)) +
                 std::string(1, char(box::kTopRight)));
        for (int r = top + 1; r < bottom; ++r) {
            Text(0, r, std::string(1, char(box::kVertical)));
            Text(39, r, std::string(1, char(box::kVertical)));
        }
        Text(0, bottom,
             std::string(1, char(box::kBottomLeft)) + std::string(38, char(box::kHorizontal)) +
                 std::string(1, char(box::kBottomRight)));
    }
    // Label i goes to row 15 at column 8 * i, inverted and padded to 7 cells, so one plain cell
    // separates neighbours; index 4 lands at column 32. Empty labels leave their slot blank.
    void SoftKeys(const std::vector<std::string>& labels) {
        for (size_t i = 0; i < labels.size(); ++i) {
            if (labels[i].empty()) continue;
            Text(static_cast<int>(i) * 8, 15, Pad(Oem(labels[i]), 7), kInverse);
        }
    }
    // A text telegram of kind kKindPageEnd with no characters. Paint always appends it last.
    void PageEnd() { out.push_back({kText, {0, 0, kKindPageEnd, 0}}); }
};

// The order matters: choose maps menu indexes 0 to 3 to home, monitoring, the day/night toggle and
// versions, and Back reopens the menu at index 1.
const std::vector<std::string> kMenu{"Meldungen", "Monitoring", "Tag/Nacht", "Versionen"};
// In choose, index 0 opens versions, index 1 counters, and any other index the error listing.
const std::vector<std::string> kMonitoring{"Versionen", "Zähler", "Errorlisting"};
const std::vector<std::string> kNone{};

}  // namespace

PanelFront::PanelFront() = default;

// Only the menu and monitoring pages have entries. Key reaches its list case only for those two
// pages, so n is never 0 there.
const std::vector<std::string>& PanelFront::Entries() const {
    switch (page_) {
        case Page::Menu:
            return kMenu;
        case Page::Monitoring:
            return kMonitoring;
        default:
            return kNone;
    }
}

// Every page change resets the selection and the error page, while the home page's message index
// is kept.
void PanelFront::Open(Page p) {
    page_ = p;
    selection_ = 0;
    errorPage_ = 0;
}

// Returns to the parent page. From monitoring, the menu reopens with its monitoring entry
// selected; the assignment follows Open because Open resets the selection to 0. Home has no parent
// and stays.
void PanelFront::Back() {
    switch (page_) {
        case Page::Menu:
            Open(Page::Home);
            break;
        case Page::Monitoring:
            Open(Page::Menu);
            selection_ = 1;
            break;
        case Page::Versions:
        case Page::Counters:
        case Page::ErrorListing:
            Open(Page::Monitoring);
            break;
        case Page::Home:
            break;
    }
}

// Read-and-clear: each returns its flag and resets it, so one key press is acted on once.
bool PanelFront::TakeDayNightToggle() { return std::exchange(dayNight_, false); }
bool PanelFront::TakeReset() { return std::exchange(reset_, false); }

bool PanelFront::Key(uint8_t code) {
    // Day/night and reset are handled before the page switch, so they work on every page, and
    // reset also returns to home. For the other codes, a false result means nothing changed and
    // the caller need not repaint.
    if (code == kDayNight) {
        dayNight_ = true;
        return true;
    }
    if (code == kReset) {
        reset_ = true;
        Open(Page::Home);
        return true;
    }
    // Taken before choose can change the page. It refers to a namespace-level list, so it stays
    // valid afterwards.
    const std::vector<std::string>& entries = Entries();
    // Acts on a list index of the current page. In the menu, index 2 only raises the day/night
    // flag and keeps the cursor on that entry; every other choice opens a page through Open.
    auto choose = [&](int index) {
        if (page_ == Page::Menu) {
            switch (index) {
                case 0:
                    Open(Page::Home);
                    break;
                case 1:
                    Open(Page::Monitoring);
                    break;
                case 2:
                    dayNight_ = true;
                    selection_ = 2;
                    break;
                case 3:
                    Open(Page::Versions);
                    break;
                default:
                    break;
            }
        } else if (page_ == Page::Monitoring) {
            Open(index == 0 ? Page::Versions : index == 1 ? Page::Counters : Page::ErrorListing);
        }
    };
    switch (page_) {
        case Page::Home:
            if (code == kSoft1 || code == kOk) {
                Open(Page::Menu);
                return true;
            }
            if (code == kNext || code == kPrevious) {
                // message_ is not bounded here and may go negative or grow past the count; Paint
                // wraps it into the number of messages.
                message_ += code == kNext ? 1 : -1;
                return true;
            }
            return false;
        case Page::Menu:
        case Page::Monitoring: {
            const int n = static_cast<int>(entries.size());
            if (code == kSoft1 || code == kBack) {
                Back();
            } else if (code == kNext || code == kSoft3) {
                // Wraps around: with 4 entries and selection 3, next gives 0. Previous adds n - 1
                // to stay non-negative, so from 0 it gives 3.
                selection_ = (selection_ + 1) % n;
            } else if (code == kPrevious || code == kSoft2) {
                selection_ = (selection_ + n - 1) % n;
            } else if (code == kSoft5 || code == kOk) {
                choose(selection_);
            } else if (code >= '1' && code < '1' + n) {
                choose(code - '1');
            } else {
                return false;
            }
            return true;
        }
        case Page::ErrorListing:
            if (code == kNext || code == kSoft3) {
                // The page count is the ceiling of size / 12, but at least 1: 13 errors give 2
                // pages and none give 1. The clamp keeps next on the last page.
                const int pages = std::max(1, (static_cast<int>(errors_.size()) + 11) / 12);
                errorPage_ = std::min(errorPage_ + 1, pages - 1);
                return true;
            }
            if (code == kPrevious || code == kSoft2) {
                errorPage_ = std::max(errorPage_ - 1, 0);
                return true;
            }
            // Keys other than paging get the back handling of the detail pages.
            [[fallthrough]];
        case Page::Versions:
        case Page::Counters:
            if (code == kSoft1 || code == kBack) {
                Back();
                return true;
            }
            return false;
    }
    return false;
}

// Every call rebuilds the whole page: Clear, the page body, then PageEnd.
std::vector<DisplayTelegram> PanelFront::Paint(const FrontFacts& f) const {
    Painter p;
    p.Clear();
    // The frame spans row 2 to row 3 + the entry count, so the entries sit on rows 3 onward inside
    // it, and the hint sits two rows below it. Each entry is 36 cells wide from column 2, which
    // keeps the inverse selection bar between the sides at columns 0 and 39.
    auto menu = [&](const std::string& title) {
        p.Title(title, false);
        const std::vector<std::string>& entries = Entries();
        const int bottom = 3 + static_cast<int>(entries.size());
        p.Frame(2, bottom);
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string line = Pad(" " + std::to_string(i + 1) + "  " + Oem(entries[i]), 36);
            const bool selected = static_cast<int>(i) == selection_;
            p.Text(2, 3 + static_cast<int>(i), line, selected ? kInverse : 0);
        }
        p.Text(1, bottom + 2, Oem("Auswahl: Ziffer, \x18 \x19 oder OK"));
        // The five slots follow Key: soft1 goes back, soft2 and soft3 move the selection, soft5
        // chooses, and the empty fourth slot is left blank.
        p.SoftKeys({"Zurück", " \x18", " \x19", "", "  OK"});
    };
    switch (page_) {
        case Page::Home: {
            // An empty panel type falls back to a fixed name.
            p.Title(f.panelType.empty() ? "Volmar" : f.panelType, true);
            p.Text(0, 2, Oem(f.installationName).substr(0, kWidth));
            p.Text(0, 3, Oem(f.clock));
            p.Text(28, 3, Oem(f.dayMode ? "Tagbetrieb" : "Nachtbetrieb"));
            p.Text(0, 5,
                   Oem("Feuer: " + std::to_string(f.fires) +
                       "   Störung: " + std::to_string(f.faults)));
            p.Text(0, 6,
                   Oem("Abschaltung: " + std::to_string(f.disablements) +
                       "   Inspektion: " + std::to_string(f.inspections)));
            p.Frame(8, 11);
            if (f.messages.empty()) {
                p.Text(2, 9, Oem("Keine Meldungen"));
                p.Text(2, 10, Oem("Betriebsbereit"));
            } else {
                const int n = static_cast<int>(f.messages.size());
                // Wraps message_ into 0..n-1 even when it is negative: with 3 messages, message_ =
                // -1 gives ((-1 % 3) + 3) % 3 = 2, shown as 3/3.
                const int i = ((message_ % n) + n) % n;
                p.Text(2, 9, Oem("Meldung " + std::to_string(i + 1) + "/" + std::to_string(n)));
                // Cut to 36 cells so that the message stays inside the frame's sides.
                p.Text(2, 10, Oem(f.messages[static_cast<size_t>(i)]).substr(0, 36));
            }
            p.SoftKeys({"Menü", "", "", "", ""});
            break;
        }
        case Page::Menu:
            menu("Hauptmenü");
            break;
        case Page::Monitoring:
            menu("Monitoring");
            break;
        case Page::Versions:
            p.Title("Versionen", false);
            p.Text(1, 3, Oem("Zentralrechner     " + f.cpuVersion));
            p.Text(1, 4, Oem("Anlage             " + f.panelType));
            p.SoftKeys({"Zurück"});
            break;
        case Page::Counters:
            p.Title("Zähler", false);
            p.Text(1, 3, Oem("Feuer              " + std::to_string(f.fires)));
            p.Text(1, 4, Oem("Störung            " + std::to_string(f.faults)));
            p.Text(1, 5, Oem("Abschaltung        " + std::to_string(f.disablements)));
            p.Text(1, 6, Oem("Inspektion         " + std::to_string(f.inspections)));
            p.SoftKeys({"Zurück"});
            break;
        case Page::ErrorListing: {
            // Row 0 reads "Err" at cells 13 to 15: the PC knows the page by it.
            const int pages = std::max(1, (static_cast<int>(errors_.size()) + 11) / 12);
            p.Text(13, 0, "Errorlisting");
            // The 1-based page indicator, at column 32.
            p.Text(32, 0, std::to_string(errorPage_ + 1) + "/" + std::to_string(pages));
            if (errors_.empty()) p.Text(0, 2, Oem("Keine Einträge"));
            // Only the current page's entries are drawn: errorPage_ 1 shows indexes 12 to 23 on
            // rows 2 to 13, stopping at the end of the list.
            for (int k = 0; k < kErrorsPerPage; ++k) {
                const size_t i = static_cast<size_t>(errorPage_ * kErrorsPerPage + k);
                if (i >= errors_.size()) break;
                const ErrorEntry& e = errors_[i];
                // Each line holds the running number in three digits, the code as given, the line
                // computer in two digits, both spec values as hex bytes, and the time; the first
                // seeded entry starts "001 00209 01 04h 81h".
                p.Text(0, 2 + k,
                       Three(static_cast<int>(i) + 1) + " " + e.code + " " + Two(e.lineComputer) +
                           " " + HexByte(e.spec1) + " " + HexByte(e.spec2) + " " + Oem(e.when));
            }
            p.SoftKeys({"Zurück", " \x18", " \x19"});
            break;
        }
    }
    p.PageEnd();
    return p.out;
}

}  // namespace merlux::panelsim
