// The printed sections on a recording canvas: frame, titles, the detector list's pages,
// loop plans (row joints, returns, the kind-less symbol rule, line search), the build-up
// diagram's ring positions and slots, the start-value page's fields, and the print plan
// of the example installations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "base/LangSource.h"
#include "base/LangText.h"
#include "doc/BuildUpPage.h"
#include "doc/CoverSheet.h"
#include "doc/DetectorListPrint.h"
#include "doc/LoopPlan.h"
#include "doc/PageParts.h"
#include "doc/PrintPlan.h"
#include "doc/StartValuesPage.h"
#include "doc/Symbols.h"
#include "doc/TablePrint.h"
#include "draw/RecordingCanvas.h"
#include "draw/TextMetrics.h"
#include "model/ProgrammingFile.h"
#include "tests/doc/DocImageBuilder.h"
#include "tests/support/LangTextsGuard.h"
#include "tools/mkbig/BigBuilder.h"

namespace merlux::doc {
namespace {

using draw::DrawOp;
using draw::OpKind;
using draw::Point;
using draw::RecordingCanvas;
using nlohmann::json;

// Opens a programming image from raw bytes and moves the installation out of the result; a failed
// load throws, so a test stops there instead of going on with an empty installation.
Installation Load(const std::vector<uint8_t>& bytes) {
    LoadResult r = OpenProgrammingImage(bytes);
    if (!r.Ok()) throw std::runtime_error("load failed");
    return std::move(*r.installation);
}

// Fills in version 1 and panel type 1 only where the description leaves them out, so callers
// describe just the places and lines they need before the image is built and loaded.
Installation LoadJson(json description) {
    if (!description.contains("version")) description["version"] = 1;
    if (!description.contains("panelType")) description["panelType"] = 1;
    return Load(bigbuilder::BuildImage(description));
}

// A line of `types` on place 1, line-in-place 1, of the given kind, in group 1.
Installation OneLine(const std::vector<int>& types, int kind) {
    // Each element gets the text E1, E2 and so on in order and sits in group 1, which is why loop
    // plan labels such as "001/009" count from one.
    json elements = json::array();
    for (size_t i = 0; i < types.size(); ++i) {
        elements.push_back(
            {{"type", types[i]}, {"text", "E" + std::to_string(i + 1)}, {"group", 1}});
    }
    return LoadJson(
        {{"places",
          {{{"place", 1}, {"type", 1}, {"lines", {{{"kind", kind}, {"elements", elements}}}}}}}});
}

// A recorded line counts whichever end it was drawn from, and on any page, because the sections
// are free to draw a segment in either direction.
bool HasLine(const RecordingCanvas& c, Point a, Point b) {
    for (const DrawOp& op : c.OfKind(OpKind::Line)) {
        if ((op.From == a && op.To == b) || (op.From == b && op.To == a)) return true;
    }
    return false;
}

// The fixture replaces every language text with its own number in brackets, so an expected string
// such as "[1215]" names the text the section chose rather than its wording.
class PrintSections : public merlux::testing::LangTextsTest {
  protected:
    void SetUp() override {
        for (int n = 0; n < kLangTextCount; ++n) LangTexts().Set(n, "[" + std::to_string(n) + "]");
    }

    // The date is pinned so strings that carry it are fixed: the cover's "[1134] 4.0.4
    // 13.12.2026" combines the version passed here with this date.
    PrintContext Context(const Installation& m) {
        PrintContext c = MakePrintContext(m, "4.0.4");
        c.dateText = "13.12.2026";
        return c;
    }

  private:
};

// The printed frame runs from 400 to 11300 across and from 100 to 15000 down. The legend rows use
// texts 1216 to 1233, 600 apart from y 1300. Eighteen rows put the last one at 1300 + 600 * 17 =
// 11500.
TEST_F(PrintSections, LegendHasTheFrameTheTitleAndEighteenRows) {
    const Installation m = OneLine({1}, 0);
    PrintContext context = Context(m);
    context.logo = draw::Image{1, 1, {0, 0, 0, 255}, "logo"};
    RecordingCanvas printed;
    PrintSymbolLegend(printed, context);
    // The four sides of the printed frame: top, bottom, left and right.
    for (auto [a, b] : {std::pair<Point, Point>{{400, 100}, {11300, 100}},
                        {{400, 15000}, {11300, 15000}},
                        {{400, 100}, {400, 15000}},
                        {{11300, 100}, {11300, 15000}}}) {
        EXPECT_TRUE(HasLine(printed, a, b)) << a.X << "," << a.Y << " - " << b.X << "," << b.Y;
    }
    const auto title = printed.FindText("[1215]");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->From, (Point{600, 500}));
    EXPECT_EQ(title->TextFont, (draw::Font{"Arial", 14, true}));
    EXPECT_EQ(printed.FindText("[1216]")->From, (Point{1200, 1300}));
    EXPECT_EQ(printed.FindText("[1233]")->From, (Point{1200, 1300 + 600 * 17}));
    // The 1x1 logo is scaled into a fixed box at the top right, 2900 wide and 600 high.
    EXPECT_EQ(printed.OfKind(OpKind::Picture)[0].Box, (draw::Rect{8300, 100, 2900, 600}));

    // The screen variant draws the frame's right side at 11700 instead of 11300, so the same
    // legend yields two different frames.
    RecordingCanvas screen;
    DrawSymbolLegend(screen, context);
    EXPECT_TRUE(HasLine(screen, {11700, 100}, {11700, 15000}));
    EXPECT_FALSE(HasLine(screen, {11300, 100}, {11300, 15000}));
}

// With no logo set, the cover draws exactly one picture, the fixed cover image. The installation
// name is appended to text 1176 and shown at 24 pt.
TEST_F(PrintSections, CoverSheetTexts) {
    Installation m = OneLine({1}, 0);
    PrintContext context = Context(m);
    context.installationName = "Klinik Nord";
    RecordingCanvas c;
    PrintCoverSheet(c, context);
    EXPECT_EQ(c.FindText("Volmar")->From, (Point{4200, 1000}));
    EXPECT_EQ(c.FindText("[1176]Klinik Nord")->TextFont.SizePt, 24);
    EXPECT_EQ(c.FindText("[1211]G000 000")->From, (Point{800, 15000}));
    EXPECT_EQ(c.FindText("[1134] 4.0.4   13.12.2026")->From, (Point{800, 15500}));
    const auto pictures = c.OfKind(OpKind::Picture);
    ASSERT_EQ(pictures.size(), 1u);  // no logo set
    EXPECT_EQ(pictures[0].Text, "cover");
    EXPECT_EQ(pictures[0].Box, (draw::Rect{700, 5000, 10000, 3800}));
    EXPECT_EQ(c.PageCount(), 1);
}

// 70 detectors in group 1 and 3 in group 2.
Installation DetectorModel() {
    // Seventy detectors named Raum 1 to Raum 70 fill group 1, which is more than one page of the
    // list holds.
    std::vector<std::string> many;
    for (int i = 1; i <= 70; ++i) many.push_back("Raum " + std::to_string(i));
    return Load(
        test::BuildDocImage("Haus", {{1, "Erdgeschoss", many}, {2, "Keller", {"a", "b", "c"}}}));
}

// Without group headings, entries are 200 apart from y 1000. Raum 59 lands at 1000 + 58 * 200 =
// 12600 on the first page, and Raum 60 opens the second page at 1000 again.
TEST_F(PrintSections, DetectorListPutsTheSixtiethLineOnANewPage) {
    const Installation m = DetectorModel();
    RecordingCanvas c;
    PrintDetectorList(c, Context(m), false);
    const auto line59 = c.FindText("Raum 59");
    const auto line60 = c.FindText("Raum 60");
    ASSERT_TRUE(line59 && line60);
    EXPECT_EQ(line59->Page, 0);
    EXPECT_EQ(line59->From.Y, 1000 + 58 * 200);
    EXPECT_EQ(line60->Page, 1);
    EXPECT_EQ(line60->From.Y, 1000);
    EXPECT_EQ(c.PageCount(), 2);
    // Each page has its header and frame once.
    EXPECT_EQ(c.CountText("[610]Haus"), 2);
    // The date is appended to text 637 at the top right of every page header.
    EXPECT_EQ(c.FindText("[637]13.12.2026")->From, (Point{9100, 800}));
    // Entry: address, type and text in print zones.
    const auto address = c.FindText("001 / 001");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->From, (Point{1235, 1000}));
    EXPECT_EQ(address->TextFont, (draw::Font{"Arial", 10}));
    for (int page = 0; page < c.PageCount(); ++page) {
        int entries = 0;
        // Only entry lines carry an address of the form "001 / 001", so counting " / " counts
        // entries per page.
        for (const std::string& t : c.Texts(page)) entries += t.find(" / ") != std::string::npos;
        EXPECT_LE(entries, kDetectorLinesPerPage);
    }
}

// With group text, each group opens with a bold 12 pt heading at y 1000. The first entry then
// moves down to 1300.
TEST_F(PrintSections, DetectorListWithGroupTextHeadsEachGroupOnce) {
    const Installation m = DetectorModel();
    RecordingCanvas c;
    PrintDetectorList(c, Context(m), true);
    EXPECT_EQ(c.CountText("[612]001 Erdgeschoss"), 1);
    EXPECT_EQ(c.CountText("[612]002 Keller"), 1);
    const auto first = c.FindText("[612]001");
    EXPECT_EQ(first->From, (Point{1000, 1000}));
    EXPECT_EQ(first->TextFont, (draw::Font{"Arial", 12, true}));
    // The trailing space keeps the search from matching Raum 10 to Raum 19 or Raum 70, since
    // FindText also matches a text that only begins with the one sought.
    EXPECT_EQ(c.FindText("Raum 1 ")->From.Y, 1300);
    // The heading takes line 1: the 59th line of page 1 is "Raum 58".
    EXPECT_EQ(c.FindText("Raum 58")->Page, 0);
    EXPECT_EQ(c.FindText("Raum 59")->Page, 1);
}

// Line kind 1 draws a ring. Elements stand 1300 apart from x 1000, eight to a row. After the
// eighth element, x = 11400: the joint drops at 11220, runs back to 700 and enters the second row
// at 1000 and y 2450.
TEST_F(PrintSections, LoopPlanOfNineElementsJoinsItsRows) {
    const Installation m = OneLine({1, 2, 3, 4, 5, 6, 7, 8, 1}, 1);
    RecordingCanvas c;
    DrawLoopPlan(c, Context(m), 1, LoopPlanStyle::Printed);
    // After the 8th element x = 1000 + 8 * 1300: the joint down to the second row.
    const int x = 1000 + 8 * 1300;
    EXPECT_TRUE(HasLine(c, {x - 180, 1650}, {x - 180, 2100}));
    EXPECT_TRUE(HasLine(c, {x - 180, 2100}, {700, 2100}));
    EXPECT_TRUE(HasLine(c, {700, 2100}, {700, 2450}));
    EXPECT_TRUE(HasLine(c, {700, 2450}, {1000, 2450}));
    // The 9th element in the second row, and the ring's return with the line-end symbol.
    EXPECT_EQ(c.FindText("9. [264]001/009")->From, (Point{800, 2700}));
    // The ring's return drops from the ninth element at 2130 to 3050 and runs back to 800 under
    // the rows.
    EXPECT_TRUE(HasLine(c, {2130, 2450}, {2130, 3050}));
    EXPECT_TRUE(HasLine(c, {2130, 3050}, {800, 3050}));
    // The line kind picks the header text: kind 1 shows text 261 here, while the kind 0 line in
    // the next test shows 260.
    EXPECT_EQ(c.FindText("[255][261]")->From, (Point{800, 800}));
    EXPECT_EQ(c.FindText("[258]1-2")->From, (Point{4000, 570}));
    EXPECT_EQ(c.FindText("Platz 1")->From, (Point{4000, 350}));
    // The element count, 9, follows text 256 under the header.
    EXPECT_EQ(c.FindText("[256]9")->From, (Point{800, 1020}));
}

// Kind 0 is a stub line. Eight elements fill exactly one row, so no joint is needed, and the last
// element gets no connection and no return.
TEST_F(PrintSections, StubLineEndsAtItsLastElementAndEightElementsNeedNoJoint) {
    const Installation m = OneLine({1, 2, 3, 4, 5, 6, 7, 8}, 0);
    RecordingCanvas c;
    DrawLoopPlan(c, Context(m), 1, LoopPlanStyle::Printed);
    const int lastX = 1000 + 7 * 1300;
    // Connections after elements 1 to 7, none after the 8th; no return, no joint.
    EXPECT_TRUE(HasLine(c, {lastX - 1300 + 300, 1650}, {lastX - 1300 + 1120, 1650}));
    EXPECT_FALSE(HasLine(c, {lastX + 300, 1650}, {lastX + 1120, 1650}));
    EXPECT_FALSE(HasLine(c, {lastX + 1130, 1650}, {lastX + 1130, 2250}));
    EXPECT_FALSE(HasLine(c, {lastX + 1300 - 180, 1650}, {lastX + 1300 - 180, 2100}));
    EXPECT_EQ(c.FindText("[255][260]")->From, (Point{800, 800}));
    // Comparing the whole text, not just finding it, shows that the stub's label is "1" alone,
    // without the "-2" part of the ring's "1-2".
    EXPECT_EQ(c.FindText("[258]1")->Text, "[258]1");
}

// Types 21 and 30 have no symbol of their own, so each draws the symbol of the element before it.
// Type 2's O therefore appears three times and type 1's W once.
TEST_F(PrintSections, TypeWithoutSymbolDrawsThePreviousOne) {
    // "O" is the optical detector's mark, "W" the heat detector's.
    const Installation m = OneLine({2, 21, 30, 1}, 0);
    RecordingCanvas c;
    DrawLoopPlan(c, Context(m), 1, LoopPlanStyle::Screen);
    EXPECT_EQ(c.CountText("O"), 3);
    EXPECT_EQ(c.CountText("W"), 1);
    // Screen: symbols at x, connections from x + 450.
    EXPECT_TRUE(HasLine(c, {1450, 1650}, {2300, 1650}));
    EXPECT_TRUE(HasLine(c, {400, 1220}, {11700, 1220}));

    // When a symbol-less type comes first, there is nothing before it to reuse, so only type 2
    // draws an O.
    const Installation first = OneLine({21, 2}, 0);
    RecordingCanvas d;
    DrawLoopPlan(d, Context(first), 1, LoopPlanStyle::Screen);
    EXPECT_EQ(d.CountText("O"), 1);  // the first element has nothing to borrow
}

TEST_F(PrintSections, LineSearchAndBoards) {
    json places = json::array();
    places.push_back(
        {{"place", 2}, {"type", 1}, {"lines", {{{"kind", 0}, {"count", 3}}}}});  // line 5
    places.push_back(
        {{"place", 9}, {"type", 1}, {"lines", {{{"kind", 0}, {"count", 2}}}}});  // line 33
    const Installation m = LoadJson({{"places", places}});
    // The third argument sets the direction: 1 searches upward from the start (1 finds 5, 20 finds
    // 33) and 0 searches downward (20 finds 5).
    EXPECT_EQ(LoopPlanLine(m, 1, 1), 5);
    EXPECT_EQ(LoopPlanLine(m, 20, 0), 5);
    EXPECT_EQ(LoopPlanLine(m, 20, 1), 33);
    EXPECT_EQ(LoopPlanLine(m, 40, 1), 48);  // nothing above: the number ends above 47
    EXPECT_EQ(NextLineWithElements(m, 5), 33);
    EXPECT_EQ(NextLineWithElements(m, 33), 0);
    EXPECT_EQ(NextLineWithElements(m, 48), 33);  // at 48 the search turns back
    EXPECT_EQ(PreviousLineWithElements(m, 33), 5);
    EXPECT_EQ(PreviousLineWithElements(m, 5), 0);
    EXPECT_EQ(PreviousLineWithElements(m, 1), 0);
    EXPECT_EQ(BoardOfLine(16), 1);
    EXPECT_EQ(BoardOfLine(17), 2);
    EXPECT_EQ(BoardOfLine(33), 3);
    RecordingCanvas c;
    DrawLoopPlan(c, Context(m), 33, LoopPlanStyle::Printed);
    EXPECT_TRUE(c.FindText("[253]3"));
}

// Builds an empty image of the given panel type, then overwrites single bytes. Each offset must
// lie inside the built image, because the bytes are written with unchecked indexing.
std::vector<uint8_t> BuildUpImage(std::initializer_list<std::pair<size_t, uint8_t>> bytes,
                                  int panelType = 1) {
    std::vector<uint8_t> image = bigbuilder::BuildImage({{"version", 1}, {"panelType", panelType}});
    for (auto [at, v] : bytes) image[at] = v;
    return image;
}

// Byte values select texts or values. A supply byte of 1 reads as current "8", and an operating
// panel byte of 2 reads as text 752. Ring bytes 1, 2 and 3 give texts 749 and 750 and then an
// empty entry, and slot byte 11 gives text 766 while 12 gives nothing.
TEST_F(PrintSections, BuildUpRecordReadsItsBytes) {
    const Installation m = Load(BuildUpImage({{kSupplyCurrent, 1},
                                              {kOperatingPanel, 2},
                                              {kBatteryCapacity, 24},
                                              {kRingPositions, 1},
                                              {kRingPositions + 1, 2},
                                              {kRingPositions + 2, 3},
                                              {kSlotContents, 11},
                                              {kSlotContents + 1, 12},
                                              {kBusTableOffsets[1] + 3, 6}}));
    const PanelBuildUp b = ReadPanelBuildUp(*m.image);
    EXPECT_EQ(b.supplyCurrent, "8");
    EXPECT_EQ(b.operatingPanel, "[752]");
    EXPECT_EQ(b.batteryCapacity, 24);
    EXPECT_EQ(b.rings, (std::array<std::string, 4>{"[749]", "[750]", "", ""}));
    EXPECT_EQ(b.slotContents[0], "[766]");
    EXPECT_EQ(b.slotContents[1], "");
    // Offset 3 of the second bus table lands on the kind of bus2[1], so entries lie three bytes
    // apart with the kind first.
    EXPECT_EQ(b.bus2[1].kind, 6);

    // A supply byte of 3 and an operating panel byte left at zero both read as empty text.
    const PanelBuildUp none = ReadPanelBuildUp(*Load(BuildUpImage({{kSupplyCurrent, 3}})).image);
    EXPECT_EQ(none.supplyCurrent, "");
    EXPECT_EQ(none.operatingPanel, "");
}

// Only a ring module at position 1 brings in the bus part. Its first bus entry, kind 8 and number
// 3, shows as "[752] Nr.: 3" with the kind 8 run at y 5250. Text 792 titles the printed style.
TEST_F(PrintSections, BuildUpRingPositionsAndTheBusPart) {
    // Ring position 1 a ring module (749), 2 to 4 empty: the bus modules are drawn.
    const Installation ring = Load(BuildUpImage({{kRingPositions, 1},
                                                 {kBusTableOffsets[0], 8},
                                                 {kBusTableOffsets[0] + 1, 3},
                                                 {kBusTableOffsets[0] + 2, 1},
                                                 {kSupplyCurrent, 3}}));
    RecordingCanvas c;
    DrawPanelBuildUp(c, Context(ring), BuildUpStyle::Printed);
    EXPECT_EQ(c.FindText(" 1[749]")->From, (Point{5200, 3700}));
    EXPECT_TRUE(HasLine(c, {5100, 2350}, {5100, 4100}));
    EXPECT_EQ(c.FindText("[752] Nr.: 3")->From, (Point{1100, 5300}));
    EXPECT_TRUE(HasLine(c, {3400, 5250}, {5600, 5250}));  // run B1 of a kind-8 module
    EXPECT_EQ(c.FindText(" A")->Text, " A");              // supply byte 3: no current
    EXPECT_EQ(c.FindText("[792]")->From, (Point{600, 500}));

    // A gateway (750) at position 2: its own label and lines, no bus part.
    const Installation gateway = Load(
        BuildUpImage({{kRingPositions, 1}, {kRingPositions + 1, 2}, {kBusTableOffsets[0], 8}}));
    // The screen style titles the page with text 744 instead of 792 and moves the frame's right
    // side to 11700.
    RecordingCanvas g;
    DrawPanelBuildUp(g, Context(gateway), BuildUpStyle::Screen);
    EXPECT_EQ(g.FindText("[750]")->From, (Point{2200, 5700}));
    EXPECT_TRUE(HasLine(g, {2100, 5350}, {5200, 5350}));
    EXPECT_FALSE(g.FindText("Nr.:"));
    EXPECT_EQ(g.FindText("[744]")->From, (Point{600, 500}));
    EXPECT_TRUE(HasLine(g, {11700, 100}, {11700, 15000}));
}

TEST_F(PrintSections, BuildUpSlotColumnKnowsThePanelType) {
    // Offsets 0, 6, 7 and 8 are slots 1, 7, 8 and 9; the first three hold 11 and slot 9 holds 3.
    std::initializer_list<std::pair<size_t, uint8_t>> slots = {{kSlotContents, 11},
                                                               {kSlotContents + 6, 11},
                                                               {kSlotContents + 7, 11},
                                                               {kSlotContents + 8, 3}};
    RecordingCanvas big;
    DrawPanelBuildUp(big, Context(Load(BuildUpImage(slots, 1))), BuildUpStyle::Printed);
    // Slot rows are 750 apart from y 1750, so slot 8 stands at 1750 + 750 * 7 = 7000.
    EXPECT_EQ(big.FindText("[789] 1")->From, (Point{10320, 1750}));
    EXPECT_EQ(big.FindText("[789] 8")->From, (Point{10320, 1750 + 750 * 7}));
    EXPECT_FALSE(big.FindText("[789] 9"));  // text 758 matches none of the four

    RecordingCanvas small;
    DrawPanelBuildUp(small, Context(Load(BuildUpImage(slots, 0))), BuildUpStyle::Printed);
    EXPECT_FALSE(small.FindText("[789] 1"));  // a Volmar 1000 compares with text 778
    EXPECT_FALSE(small.FindText("[789] 8"));  // and shows seven slots at most
}

// Matches exact text at an exact anchor on any page. Short texts such as "7" or "6." appear more
// than once, so FindText's first hit would not identify the right one.
bool HasTextAt(const RecordingCanvas& c, const std::string& text, Point at) {
    for (const DrawOp& op : c.OfKind(OpKind::Text)) {
        if (op.Text == text && op.From == at) return true;
    }
    return false;
}

// A tick is recognised by a 40-wide stroke starting 110 right of and 200 below the box corner.
// Only its start point is checked.
bool TickedAt(const RecordingCanvas& c, Point at) {
    for (const DrawOp& op : c.OfKind(OpKind::Line)) {
        if (op.Stroke.Width == 40 && op.From == Point{at.X + 110, at.Y + 200}) return true;
    }
    return false;
}

TEST_F(PrintSections, StartValuePageFields) {
    std::vector<uint8_t> image = bigbuilder::BuildImage(
        {{"version", 1},
         {"panelType", 1},
         {"installationName", "Schule"},
         {"manualAlarms", {{{"index", 3}, {"number", 7}, {"text", "Halle"}}}},
         {"summerTime", {{"firstYear", 2024}}}});
    image[37815] = 0x10;  // day/night channel 4
    image[246150] = 1;    // panel-computer input 2
    image[246149] = 0;
    const Installation m = Load(image);
    RecordingCanvas c;
    PrintStartValues(c, Context(m));
    // Channel boxes stand 400 apart from x 1200, so channel 4 sits at 1200 + 400 * 3 = 2400 and is
    // the only one ticked.
    EXPECT_TRUE(TickedAt(c, {1200 + 400 * 3, 5700}));
    for (int n : {1, 2, 3, 5, 6, 7, 8})
        EXPECT_FALSE(TickedAt(c, {1200 + 400 * (n - 1), 5700})) << n;
    // Of the two boxes at x 9300, only the one at 7000 is ticked, not the one 300 above it.
    EXPECT_TRUE(TickedAt(c, {9300, 7000}));
    EXPECT_FALSE(TickedAt(c, {9300, 6700}));
    EXPECT_EQ(c.FindText("[1022]Schule")->From, (Point{600, 600}));
    EXPECT_EQ(c.FindText("[1094]")->From, (Point{4600, 1300}));
    EXPECT_EQ(c.FindText("[1053]")->From, (Point{600, 3300}));
    EXPECT_EQ(c.FindText("Halle")->From, (Point{2000, 9500 + 400}));
    EXPECT_TRUE(HasTextAt(c, "7", {1400, 9900}));
    EXPECT_EQ(c.FindText("[708]")->From, (Point{4100, 12900}));
    // Summer rows 1 and 6 start the two columns.
    EXPECT_TRUE(HasTextAt(c, "6.", {5800, 13500}));
    EXPECT_TRUE(HasTextAt(c, "10.", {5800, 14300}));
    const auto begin = c.FindText(".3.24");
    ASSERT_TRUE(begin);
    EXPECT_EQ(begin->From, (Point{2000, 13500}));
}

// Two hundred rows on a landscape page need several pages. Each page repeats the title and the
// header row once, and visibleColumns 2 hides column C entirely.
TEST_F(PrintSections, GridPrinterRepeatsItsHeaderAndHidesColumns) {
    PrintTable table;
    table.widths = {1000, 1000, 1000};
    table.header = {"A", "B", "C"};
    for (int r = 0; r < 200; ++r) table.rows.push_back({"a" + std::to_string(r), "b", "c"});
    const Installation m = OneLine({1}, 0);
    GridPage page;
    page.title = "Titel";
    page.countText = "200";
    page.visibleColumns = 2;
    RecordingCanvas c({16838, 11906});  // landscape
    const int pages = PrintGrid(c, table, page, Context(m));
    EXPECT_GT(pages, 1);
    EXPECT_EQ(c.PageCount(), pages);
    EXPECT_EQ(c.CountText("Titel  "), pages);
    int headers = 0;
    // Exact comparison counts only the header cell "A"; the row texts begin with a lowercase a.
    for (const std::string& t : c.Texts()) headers += t == "A";
    EXPECT_EQ(headers, pages);
    EXPECT_EQ(c.CountText("C"), 0);  // column 2 hidden
    EXPECT_TRUE(c.FindText("a199"));
    // No text is anchored lower than 10 mm above the bottom edge of the 11906-high landscape page.
    for (const DrawOp& op : c.OfKind(OpKind::Text)) {
        EXPECT_LE(op.From.Y, 11906 - draw::MmToTwips(10));
    }
}

TEST_F(PrintSections, PlanFollowsTheSelection) {
    const Installation m = OneLine({1, 2}, 0);
    PrintSelection s;
    s.cover = s.detectors = s.texts = true;
    s.lines = {1};
    const std::vector<PrintJob> jobs = BuildPrintPlan(s, m);
    ASSERT_EQ(jobs.size(), 5u);
    EXPECT_EQ(jobs[0].title, "Deckblatt");
    EXPECT_EQ(jobs[1].title, "[678]");
    EXPECT_EQ(jobs[2].title, "[734] [722]");
    EXPECT_EQ(jobs[2].orientation, Orientation::Landscape);
    EXPECT_EQ(jobs[4].title, "1_[248]");
    // The file name prefixes the zero-based job index plus one in two digits, so index 2 gives
    // "03_". Slashes and colons become underscores, so index 11 gives "12_a_b_c.pdf".
    EXPECT_EQ(JobFileName(jobs[2], 2), "03_[734] [722].pdf");
    PrintJob slash{"a/b:c", Orientation::Portrait, {}};
    EXPECT_EQ(JobFileName(slash, 11), "12_a_b_c.pdf");
}

// Every section of the complete documentation of each example draws, without a fault,
// pages that stay inside the paper.
TEST_F(PrintSections, CompleteDocumentationOfTheExamples) {
    for (const char* name : {"maximal.big", "volmar3000.big", "volmar1000.big"}) {
        LoadResult r = OpenProgrammingFile(std::string(MERLUX_SOURCE_DIR) + "/examples/" + name);
        ASSERT_TRUE(r.Ok()) << name;
        const Installation& m = *r.installation;
        PrintSelection s;
        s.cover = s.buildUp = s.startValues = s.detectors = s.withGroupText = true;
        s.groupTable = s.controlLinks = s.outputs = s.texts = s.legend = true;
        // Every line with elements is chosen except those of kind 2, which the plan is not asked
        // to draw.
        for (int line = 1; line <= kLineCount; ++line) {
            if (m.LineAt(line).count > 0 && m.LineAt(line).kind != 2) s.lines.push_back(line);
        }
        ASSERT_FALSE(s.lines.empty());
        const std::vector<PrintJob> jobs = BuildPrintPlan(s, m);
        // The ten ticked sections give ten jobs, and each chosen line adds one more.
        EXPECT_EQ(jobs.size(), 10 + s.lines.size()) << name;
        const PrintContext context = Context(m);
        for (const PrintJob& job : jobs) {
            const bool landscape = job.orientation == Orientation::Landscape;
            // Each job draws on paper of its own orientation, and every text anchor must lie above
            // that paper's bottom edge.
            RecordingCanvas c(landscape ? draw::Size{16838, 11906} : draw::Size{11906, 16838});
            job.draw(c, context);
            EXPECT_FALSE(c.Ops().empty()) << name << " " << job.title;
            for (const DrawOp& op : c.OfKind(OpKind::Text)) {
                EXPECT_LT(op.From.Y, c.PageSize().Height)
                    << name << " " << job.title << " " << op.Text;
            }
        }
        // The detector list holds every element in a group.
        RecordingCanvas list;
        PrintDetectorList(list, context, false);
        int grouped = 0;
        for (const Element& e : m.elements) grouped += e.groupRaw != 0;
        // A lower bound: grouped elements, capped by the detector list's size, at 59 per page
        // rounded up, less one page of slack. For example, 118 grouped elements give (118 + 58) /
        // 59 - 1 = 1.
        EXPECT_GE(list.PageCount(),
                  (std::min<int>(grouped, static_cast<int>(m.detectorList.size())) + 58) / 59 - 1);
    }
}

// The texts of a drawn grid that are wider than the cell they stand in: a cell is bounded
// by the nearest vertical rules left and right of the text's anchor at its height.
std::vector<std::string> CutTexts(const RecordingCanvas& c) {
    std::vector<std::string> cut;
    const std::vector<DrawOp> lines = c.OfKind(OpKind::Line);
    for (const DrawOp& t : c.OfKind(OpKind::Text)) {
        // The sentinels remain when no vertical rule lies on one side. A text left without a rule
        // on either side is outside any grid and is skipped.
        int leftRule = INT32_MIN, rightRule = INT32_MAX;
        for (const DrawOp& l : lines) {
            const bool vertical = l.From.X == l.To.X && l.Page == t.Page;
            // A rule bounds the text only on the same page and only when its span covers the
            // text's y, with the top end counted and the bottom end not.
            if (!vertical || t.From.Y < std::min(l.From.Y, l.To.Y) ||
                t.From.Y >= std::max(l.From.Y, l.To.Y)) {
                continue;
            }
            if (l.From.X <= t.From.X) leftRule = std::max(leftRule, l.From.X);
            if (l.From.X > t.From.X) rightRule = std::min(rightRule, l.From.X);
        }
        if (leftRule == INT32_MIN || rightRule == INT32_MAX) continue;  // not in the grid
        const int w = draw::TextWidthTwips(t.Text, t.TextFont);
        // The text's left edge follows its alignment. A centred text at 2000 that is 600 wide
        // starts at 1700 and ends at 2300.
        const int start = t.TextAlign == draw::Align::Centre  ? t.From.X - w / 2
                          : t.TextAlign == draw::Align::Right ? t.From.X - w
                                                              : t.From.X;
        if (start < leftRule || start + w > rightRule) cut.push_back(t.Text);
    }
    return cut;
}

// No value of any table is cut: every text of the maximal installation's tables, with the
// German captions, lies inside its cell (group identifiers of eight digits, long headers,
// forty-character texts), and the rows still reach the last page.
TEST_F(PrintSections, TablesOfTheMaximalInstallationCutNoText) {
    // Real German captions replace the bracketed numbers, because only real widths can show
    // whether a cell is too narrow.
    LangTexts() = BuiltinGermanTexts();
    LoadResult r = OpenProgrammingFile(std::string(MERLUX_SOURCE_DIR) + "/examples/maximal.big");
    ASSERT_TRUE(r.Ok());
    const PrintContext context = Context(*r.installation);
    const struct {
        const char* name;
        void (*print)(draw::Canvas&, const PrintContext&);
    } sections[] = {{"groups", PrintGroupTable},
                    {"control links", PrintControlLinkTable},
                    {"outputs", PrintOutputTable},
                    {"control texts", PrintControlTexts},
                    {"alarm texts", PrintAlarmTexts}};
    for (const auto& s : sections) {
        RecordingCanvas c({16838, 11906});
        s.print(c, context);
        // More than twenty texts ensures the section drew real rows, so an empty cut list means
        // something.
        EXPECT_GT(c.OfKind(OpKind::Text).size(), 20u) << s.name;
        const std::vector<std::string> cut = CutTexts(c);
        EXPECT_TRUE(cut.empty()) << s.name << ": " << cut.size() << " cut, first \""
                                 << (cut.empty() ? "" : cut.front()) << "\"";
        // No rule may reach closer than 5 mm to the right edge of the landscape page.
        for (const DrawOp& l : c.OfKind(OpKind::Line)) {
            EXPECT_LE(std::max(l.From.X, l.To.X), 16838 - draw::MmToTwips(5)) << s.name;
        }
    }
}

// A table wider than the page shrinks its font, and past the smallest size wraps its widest
// column: each word of a long text is still printed, none beyond its cell.
TEST_F(PrintSections, GridTooWideForThePageWrapsInsteadOfCutting) {
    // Two columns 1000 wide cannot hold sixty words on one line, so the grid must shrink its font
    // and then wrap.
    PrintTable table;
    table.widths = {1000, 1000};
    table.header = {"Nr", "Text"};
    std::string longText;
    for (int w = 0; w < 60; ++w) longText += "Wort" + std::to_string(w) + " ";
    table.rows = {{"001", longText}, {"002", "kurz"}};
    RecordingCanvas c({16838, 11906});
    PrintGrid(c, table, GridPage{}, Context(OneLine({1}, 0)));
    EXPECT_TRUE(CutTexts(c).empty());
    std::string printed;
    // The printed texts are joined with spaces, so each word must appear whole on some wrapped
    // line, with nothing dropped at a break.
    for (const DrawOp& t : c.OfKind(OpKind::Text)) printed += t.Text + " ";
    for (int w = 0; w < 60; ++w) {
        EXPECT_NE(printed.find("Wort" + std::to_string(w) + " "), std::string::npos) << w;
    }
    // The smaller font applies to the whole table, so even the short cell "kurz" prints below 9
    // pt.
    EXPECT_LT(c.FindText("kurz")->TextFont.SizePt, 9);
}

}  // namespace
}  // namespace merlux::doc
