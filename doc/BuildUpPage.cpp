// The build-up diagram at its fixed twip positions.
#include "doc/BuildUpPage.h"

#include <string>
#include <string_view>

#include "base/LangText.h"
#include "doc/ModulePictures.h"
#include "doc/PageParts.h"

namespace merlux::doc {
namespace {

using draw::Point;

// Returns false for an empty tail, so an empty text never counts as the ending of every slot
// content. Example: "abc" ends with "bc", but never with "".
bool EndsWith(std::string_view text, std::string_view tail) {
    return !tail.empty() && text.size() >= tail.size() &&
           text.substr(text.size() - tail.size()) == tail;
}

// Carries the canvas together with a changeable pen. Lines uses whatever pen was set last, while
// Label and Picture ignore it. The helpers get the painter by const reference, so they draw with
// the pen that DrawPanelBuildUp left set, which is width 1 and solid.
struct Painter {
    draw::Canvas& canvas;
    draw::Pen pen = DrawWidth(1);

    // Each pair becomes one straight segment from its first point to its second.
    void Lines(std::initializer_list<std::pair<Point, Point>> lines) const {
        for (const auto& [a, b] : lines) canvas.Line(a, b, pen);
    }
    void Label(Point at, const std::string& text, double size, bool bold = false) const {
        canvas.Text(at, text, Arial(size, bold));
    }
    void Picture(Module module, int x, int y, int w, int h) const {
        DrawModule(canvas, module, {x, y, w, h});
    }
};

// Draws the first bus run to bus place k (1 to 4). Case 1 leaves the computer's lower edge at y
// 4800, crosses at y 5150 and drops to y 5900. Each further place extends the vertical by 1500
// twips, matching d in BusModules, and adds a stub to x 3000 at the place's height. Example: k = 3
// draws the vertical 7400 to 8900 and a stub at 8900. Any other k draws nothing.
void RunA(const Painter& p, int k) {
    switch (k) {
        case 1:
            p.Lines({{{3300, 5150}, {5200, 5150}},
                     {{3300, 5150}, {3300, 5900}},
                     {{5200, 5150}, {5200, 4800}},
                     {{3000, 5900}, {3300, 5900}}});
            break;
        case 2:
            p.Lines({{{3300, 5900}, {3300, 7400}}, {{3000, 7400}, {3300, 7400}}});
            break;
        case 3:
            p.Lines({{{3300, 7400}, {3300, 8900}}, {{3000, 8900}, {3300, 8900}}});
            break;
        case 4:
            p.Lines({{{3300, 8900}, {3300, 10400}}, {{3000, 10400}, {3300, 10400}}});
            break;
        default:
            break;
    }
}

// Second run, beside the first one at x 3400 and 100 twips lower, so that a module on both runs
// shows two parallel lines. Any other k draws nothing.
void RunB(const Painter& p, int k) {
    switch (k) {
        case 1:
            p.Lines({{{3400, 5250}, {5600, 5250}},
                     {{3400, 5250}, {3400, 6000}},
                     {{5600, 5250}, {5600, 4800}},
                     {{3000, 6000}, {3400, 6000}}});
            break;
        case 2:
            p.Lines({{{3400, 5450}, {3400, 7500}}, {{3000, 7500}, {3400, 7500}}});
            break;
        case 3:
            p.Lines({{{3400, 7500}, {3400, 9000}}, {{3000, 9000}, {3400, 9000}}});
            break;
        case 4:
            p.Lines({{{3400, 7500}, {3400, 10500}}, {{3000, 10500}, {3400, 10500}}});
            break;
        default:
            break;
    }
}

// Draws a ring position only when its content equals text 749 (interface computer picture) or text
// 750 (gateway picture). The emptiness test keeps an empty slot from matching an empty text.
// Positions 2 to 4 sit in one row at y 5900, each tied by lines to the computer's lower edge at y
// 4800. Any other position draws nothing.
void RingPosition(const Painter& p, int position, const std::string& content, bool screen) {
    const bool ring = content == LangText(749) && !content.empty();
    const bool gateway = content == LangText(750) && !content.empty();
    if (!ring && !gateway) return;
    // Built for every match but shown only for a ring. For position 2 it reads " 2" followed by
    // text 749.
    const std::string label = " " + std::to_string(position) + LangText(749);
    switch (position) {
        case 1:
            // Position 1 puts the ring computer right of the central computer, with a line from
            // the computer's side at y 2350. A gateway at position 1 goes to the upper left with a
            // bold label and no connecting line.
            if (ring) {
                p.Label({5200, 3700}, label, 8);
                p.Picture(Module::InterfaceComputer, 5000, 3900, 1800, 1000);
                p.Lines({{{5000, 2350}, {5100, 2350}}, {{5100, 2350}, {5100, 4100}}});
            } else {
                p.Label({1600, 3900}, LangText(750), 9, true);
                p.Picture(Module::Gateway, 1300, 2900, 1800, 1000);
            }
            break;
        case 2:
            p.Label({2200, 5700}, ring ? label : LangText(750), 8);
            p.Picture(ring ? Module::InterfaceComputer : Module::Gateway, ring ? 2000 : 1800, 5900,
                      1800, 1000);
            p.Lines({{{2100, 5350}, {5200, 5350}},
                     {{2100, 5350}, {2100, 6100}},
                     {{5200, 5350}, {5200, 4800}}});
            break;
        case 3:
            p.Label({5200, 5700}, ring ? label : LangText(750), 8);
            p.Picture(ring ? Module::InterfaceComputer : Module::Gateway, 5000, 5900, 1800, 1000);
            p.Lines({{{5100, 5550}, {5700, 5550}},
                     {{5100, 5550}, {5100, 6100}},
                     {{5700, 5550}, {5700, 4800}}});
            break;
        case 4:
            p.Label({8200, 5700}, ring ? label : LangText(750), 8);
            // A gateway moves 200 twips left on the printed page. A ring, or any module on the
            // screen, stays at x 8000.
            p.Picture(ring ? Module::InterfaceComputer : Module::Gateway,
                      ring || screen ? 8000 : 7800, 5900, 1800, 1000);
            p.Lines({{{6200, 5550}, {8100, 5550}},
                     {{6200, 5550}, {6200, 4800}},
                     {{8100, 5550}, {8100, 6100}}});
            break;
        default:
            break;
    }
}

// Lays out the four places of bus1 from top to bottom, each 1500 twips lower than the last (d).
// Example: k = 3 gives d = 3000, so the label sits at y 8300, the panel at 8500 and the RunA stub
// at 8900.
void BusModules(const Painter& p, const PanelBuildUp& b, bool screen) {
    for (int k = 1; k <= 4; ++k) {
        const BusModule& module = b.bus1[static_cast<size_t>(k - 1)];
        const int d = 1500 * (k - 1);
        // Types 0 to 3 prefix text 751 + type (type 2 gives text 753). Any other type leaves only
        // " Nr.: " and the number.
        const std::string label = (module.type <= 3 ? LangText(751 + module.type) : std::string()) +
                                  " Nr.: " + std::to_string(module.number);
        auto panel = [&] {
            p.Label({1100, 5300 + d}, label, 8);
            p.Picture(Module::OperatingPanel, 1300, 5500 + d, 1800, 700);
        };
        // Kinds 5 and 7 (interface module) count only on place 1. Kind 6 draws the first run and a
        // panel, kind 8 draws both runs and a panel. Any other kind leaves the place empty.
        if (k == 1 && module.kind == 5) {
            RunA(p, 1);
            p.Picture(Module::InterfaceModule, 1500, 5500, 1800, 700);
        } else if (k == 1 && module.kind == 7) {
            RunA(p, 1);
            RunB(p, 1);
            p.Label({2400, 5300}, screen ? LangText(784) : "ABG", 8);
            p.Picture(Module::InterfaceModule, 2100, 5500, 1000, 700);
        } else if (module.kind == 6) {
            RunA(p, k);
            panel();
        } else if (module.kind == 8) {
            RunA(p, k);
            RunB(p, k);
            panel();
        }
    }
    // The PCs on bus2 and bus3 belong to the screen style only. The printed page stops here.
    if (!screen) return;
    if (b.bus2[0].kind == 1) {
        p.Lines({{{4800, 5250}, {5700, 5250}},
                 {{4800, 5250}, {4800, 6800}},
                 {{5700, 5250}, {5700, 4800}},
                 {{4800, 6800}, {5000, 6800}}});
        p.Picture(Module::Pc, 5000, 5500, 1200, 1400);
    }
    if (b.bus3[0].kind == 1) {
        p.Lines({{{7300, 5150}, {6200, 5150}},
                 {{7300, 5150}, {7300, 6800}},
                 {{6200, 5150}, {6200, 4800}},
                 {{7300, 6800}, {8500, 6800}}});
        p.Picture(Module::Pc, 8500, 5500, 1200, 1400);
    }
}

// Draws the slot column to the right of the frame, which sits further right on the screen. A panel
// whose header reports IsVolmar1000 shows only 7 slots; others show kBuildUpSlots. Slot k lies at
// y = 1750 + 750·(k − 1), so slot 3 lands at 3250.
void SlotColumn(const Painter& p, const PrintContext& context, bool screen) {
    const bool small = context.Model().header.IsVolmar1000();
    const int slots = small ? 7 : kBuildUpSlots;
    const int x = screen ? 10050 : 9800;
    const int tx = screen ? 10580 : 10320;
    for (int k = 1; k <= slots; ++k) {
        const std::string& content = context.buildUp.slotContents[static_cast<size_t>(k - 1)];
        if (content.empty()) continue;
        const int y = 1750 + 750 * (k - 1);
        std::vector<Module> chosen;
        // On the screen the four tests are independent, so one content can stack several pictures
        // at the same place. The printed page takes only the first match, and for the system slot
        // it compares with text 778 on the small panel and text 766 otherwise.
        if (screen) {
            if (content == LangText(778)) chosen.push_back(Module::SlotSystem);
            if (EndsWith(content, LangText(790))) chosen.push_back(Module::SlotRing);
            if (content == LangText(779)) chosen.push_back(Module::SlotNetwork);
            if (EndsWith(content, LangText(776))) chosen.push_back(Module::SlotDisplay);
        } else if (content == LangText(small ? 778 : 766)) {
            chosen.push_back(Module::SlotSystem);
        } else if (EndsWith(content, LangText(790))) {
            chosen.push_back(Module::SlotRing);
        } else if (content == LangText(755)) {
            chosen.push_back(Module::SlotNetwork);
        } else if (EndsWith(content, LangText(788))) {
            chosen.push_back(Module::SlotDisplay);
        }
        // A content that matches no picture is skipped entirely, including its slot number and
        // text.
        if (chosen.empty()) continue;
        for (Module m : chosen) p.Picture(m, x, y, 500, 700);
        p.Label({tx, y}, LangText(789) + " " + std::to_string(k), 8);
        p.Label({tx, y + 350}, content, 8);
    }
}

}  // namespace

// Draws in a fixed order: header, logo and frame, then the fixed power part, operating panel, ring
// positions, PC and interface module, bus part, and last the slot column. Later pictures paint
// over earlier ones where they overlap.
void DrawPanelBuildUp(draw::Canvas& canvas, const PrintContext& context, BuildUpStyle style) {
    const bool screen = style == BuildUpStyle::Screen;
    const PanelBuildUp& b = context.buildUp;
    Painter p{canvas};

    DrawSectionTitle(canvas, LangText(screen ? 744 : 792));
    p.Label({8500, 300}, LangText(791) + " Merlux " + context.versionText, 8, true);
    p.Label({8500, 500}, context.dateText, 8, true);
    DrawLogo(canvas, context);
    DrawPageFrame(canvas, screen ? kFrameRightScreen : kFrameRightPrinted);

    // Fixed part: computer, supply, charger, batteries.
    p.Picture(Module::CentralComputer, 4000, 1600, 1000, 1800);
    p.Label({3800, 1400}, LangText(792), 10, true);
    p.Picture(Module::Supply, 8000, 1600, 1000, 600);
    p.Label({8300, 1900}, b.supplyCurrent + " A", 10, true);
    p.Picture(Module::Charger, 6000, 1600, 1000, 600);
    // The charger-to-supply line is drawn at width 4 and the battery wiring at width 2. The pen
    // must return to width 1 and solid before the helpers below run, because they draw with
    // whatever pen is left here.
    p.pen = DrawWidth(4);
    p.Lines({{{7020, 2000}, {7970, 2000}}});
    p.pen = DrawWidth(2);
    p.Picture(Module::Battery, 6000, 2600, 1000, 600);
    p.Picture(Module::Battery, 7500, 2600, 1000, 600);
    p.Lines({{{6820, 2600}, {7670, 2600}},
             {{6320, 2400}, {8370, 2400}},
             {{6320, 2400}, {6320, 2200}},
             {{6120, 2600}, {6120, 2200}},
             {{8370, 2600}, {8370, 2400}}});
    p.pen = DrawWidth(1);
    p.pen.Dotted = true;
    p.Lines(
        {{{5320, 2000}, {5970, 2000}}, {{5020, 3200}, {5320, 3200}}, {{5320, 3200}, {5320, 2000}}});
    p.pen.Dotted = false;
    p.Label({7000, 3200}, std::to_string(b.batteryCapacity) + " Ah", 10, true);

    if (!b.operatingPanel.empty()) {
        p.Picture(Module::OperatingPanel, 1300, 2200, 1800, 700);
        p.Label({1200, 2000}, b.operatingPanel, 9, true);
        // Five parallel lines, 50 twips apart, from the panel's right edge at x 3050 to the
        // computer at x 4000, covering y 2500 to 2700.
        for (int k = 0; k <= 4; ++k) p.Lines({{{3050, 2500 + 50 * k}, {4000, 2500 + 50 * k}}});
    }

    for (int position = 1; position <= 4; ++position) {
        RingPosition(p, position, b.rings[static_cast<size_t>(position - 1)], screen);
    }

    // The PC on bus1 and the interface module on bus3 are drawn in both styles, whatever the bus
    // part test below decides.
    if (b.bus1[0].kind == 1) {
        p.Lines({{{3300, 5150}, {5200, 5150}},
                 {{3300, 5150}, {3300, 6800}},
                 {{5200, 5150}, {5200, 4800}},
                 {{2700, 6800}, {3300, 6800}}});
        p.Picture(Module::Pc, 1500, 5500, 1200, 1400);
    }
    if (b.bus3[0].kind == 5) {
        p.Lines({{{7300, 5150}, {6200, 5150}},
                 {{7300, 5150}, {7300, 5800}},
                 {{6200, 5150}, {6200, 4800}},
                 {{7300, 5800}, {8500, 5800}}});
        p.Picture(Module::InterfaceModule, 8500, 5500, 1200, 700);
        // 779 + 5 is text 784, the same caption BusModules uses for the screen label of a kind-7
        // interface module.
        p.Label({8500, 5300}, LangText(779 + 5), 8);
    }
    // The bus modules appear only when ring 1 holds text 749 and rings 2 to 4 are empty. Any other
    // ring combination hides the whole bus1 part.
    const bool busPart = b.rings[0] == LangText(749) && !b.rings[0].empty() && b.rings[1].empty() &&
                         b.rings[2].empty() && b.rings[3].empty();
    if (busPart) BusModules(p, b, screen);

    SlotColumn(p, context, screen);
}

}  // namespace merlux::doc
