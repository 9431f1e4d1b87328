// The file comparison over a small installation and one named change at a time: each
// change is reported once, in its section, at the element's line and position, and
// nothing else is reported with it.
#include <gtest/gtest.h>

#include <functional>

#include "compare/CompareReport.h"
#include "model/ProgrammingFile.h"
#include "tests/model/ModelFixture.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux::compare {
namespace {

using nlohmann::json;
using testing::Build;
using testing::Load;

// One element of a line as the image builder reads it; group and number become the "ggg/nnn" item
// names seen in the expected changes.
json Element(int type, const char* text, int group, int number) {
    return {{"type", type}, {"text", text}, {"group", group}, {"number", number}};
}

// Two lines on place 1, three groups, a control, an alarm device, links, outputs and the
// small tables.
json Baseline() {
    // Starts from the shared default description and replaces the parts the cases edit. Each case
    // changes one thing in a fresh copy, so this baseline is never changed in place.
    json d = testing::Describe();
    d["installationName"] = "Schule Nord";
    d["places"] = json::array(
        {{{"place", 1},
          {"type", 0},
          {"lines",
           {{{"kind", 0},
             {"elements",
              {Element(2, "Flur 1", 1, 1), Element(2, "Flur 2", 1, 2), Element(1, "Küche", 1, 3),
               Element(4, "Ausgang Ost", 2, 1), Element(14, "Modul", 0, 0)}}},
            {{"kind", 0},
             {"elements", {Element(2, "Halle", 3, 1), Element(2, "Bühne", 3, 2)}}}}}}});
    d["groups"] = json::array({{{"index", 1}, {"kind", 0}, {"text", "Erdgeschoss"}},
                               {{"index", 2}, {"kind", 1}, {"text", "Handmelder"}},
                               {{"index", 3}, {"kind", 0}, {"text", "Aula"}}});
    d["controls"] = json::array({{{"index", 1}, {"text", "Lüftung aus"}}});
    d["alarms"] = json::array({{{"index", 1}, {"text", "Sirene Hof"}}});
    d["links"] = json::array({{{"number", 1},
                               {"kind", 9},
                               {"source", 1},
                               {"delay", 2},
                               {"targetKind", 0},
                               {"target", 1},
                               {"mode", 1}}});
    d["outputs"] = json::array({{{"type", 0}, {"number", 4}, {"sourceKind", 2}, {"source", 1}},
                                {{"type", 0}, {"number", 5}, {"sourceKind", 1}, {"source", 1}}});
    d["manualAlarms"] = json::array({{{"index", 1}, {"number", 1}, {"text", "Räumung"}}});
    // Eight info texts with only the first one filled, so a case can fill an empty slot and see it
    // reported.
    d["infoTexts"] = json::array({"Feuer im Haus", "", "", "", "", "", "", ""});
    d["timeProgram"] = json::array(
        {{{"hour", 7}, {"minute", 30}, {"day", 8}}, {{"hour", 18}, {"minute", 0}, {"day", 8}}});
    d["summerTime"] = {{"firstYear", 2024}};
    return d;
}

// Lines are counted from 1 on the first place only. It returns a reference so cases can edit the
// elements in place.
json& Line(json& d, int line) { return d["places"][0]["lines"][line - 1]["elements"]; }

// One change the comparison should report. Line and position are checked only when line is not
// zero, which holds just for element changes.
struct Expected {
    Section section;
    ChangeKind kind;
    std::string item;
    std::string field;      // "" for a whole item
    int line = 0, pos = 0;  // elements: where the change lies
};

// describe edits the JSON before the image is built, and patch edits the built bytes afterwards;
// either one may be empty. expected lists the changes in the order the comparison reports them.
struct Case {
    const char* name;
    std::function<void(json&)> describe;
    std::function<void(std::vector<uint8_t>&)> patch;
    std::vector<Expected> expected;
};

// Gives the form "[n]" that the expected strings use for language text n once the fixture has
// switched to numbered texts.
std::string T(int n) { return "[" + std::to_string(n) + "]"; }

const std::vector<Case>& Cases() {
    using S = Section;
    using K = ChangeKind;
    // Built once, on the first call. Later tests pick cases by index (0 is the added element, 2
    // the moved one), so reordering this list changes what those tests check.
    static const std::vector<Case> cases = {
        {"element added (the group's stored count follows)",
         [](json& d) { Line(d, 1).insert(Line(d, 1).begin() + 1, Element(3, "Lager", 1, 4)); },
         {},
         {{S::Elements, K::Added, "001/004", "", 1, 2}, {S::Groups, K::Changed, "001", T(239)}}},
        {"element removed",
         [](json& d) { Line(d, 2).erase(Line(d, 2).begin()); },
         {},
         {{S::Elements, K::Removed, "003/001", "", 2, 1}, {S::Groups, K::Changed, "003", T(239)}}},
        {"element moved to the other line; the elements behind it have not moved",
         [](json& d) {
             json e = Line(d, 1)[1];
             Line(d, 1).erase(Line(d, 1).begin() + 1);
             Line(d, 2).push_back(e);
         },
         {},
         {{S::Elements, K::Moved, "001/002", T(1262), 2, 3}}},
        {"two elements swapped on their line: one of them moved",
         [](json& d) { std::swap(Line(d, 1)[1], Line(d, 1)[2]); },
         {},
         {{S::Elements, K::Moved, "001/002", T(1262), 1, 3}}},
        {"element retyped",
         [](json& d) { Line(d, 1)[2]["type"] = 24; },
         {},
         {{S::Elements, K::Retyped, "001/003", T(1265), 1, 3}}},
        {"element renamed",
         [](json& d) { Line(d, 2)[1]["text"] = "Bühne links"; },
         {},
         {{S::Elements, K::Renamed, "003/002", T(1266), 2, 2}}},
        {"element given another number",
         [](json& d) { Line(d, 1)[1]["number"] = 7; },
         {},
         {{S::Elements, K::Readdressed, "001/007", T(1267), 1, 2}}},
        {"element in no group renamed",
         [](json& d) { Line(d, 1)[4]["text"] = "Koppelmodul"; },
         {},
         {{S::Elements, K::Renamed, "000/000", T(1266), 1, 5}}},
        {"element parameter",
         [](json& d) { Line(d, 1)[0]["paramA"] = 3; },
         {},
         {{S::Elements, K::Changed, "001/001", T(1268), 1, 1}}},
        {"line kind",
         [](json& d) { d["places"][0]["lines"][1]["kind"] = 1; },
         {},
         {{S::Lines, K::Changed, T(1263) + " 2 (" + T(1262) + " 1, AS 2)", T(1270)}}},
        {"group kind",
         [](json& d) { d["groups"][0]["kind"] = 2; },
         {},
         {{S::Groups, K::Changed, "001", T(241)}}},
        {"group text",
         [](json& d) { d["groups"][2]["text"] = "Aula Bühne"; },
         {},
         {{S::Groups, K::Renamed, "003", T(247)}}},
        {"group added",
         [](json& d) {
             // A group with only index and text; the item is the index padded to three digits,
             // "009".
             d["groups"].push_back({{"index", 9}, {"text", "Neu"}});
         },
         {},
         {{S::Groups, K::Added, "009", ""}}},
        {"control link delay",
         [](json& d) { d["links"][0]["delay"] = 3; },
         {},
         {{S::Links, K::Changed, "1", T(816)}}},
        {"control link added",
         [](json& d) {
             d["links"].push_back({{"number", 5}, {"kind", 13}, {"source", 1}});
         },
         {},
         {{S::Links, K::Added, "5", ""}}},
        {"output mode",
         [](json& d) { d["outputs"][1]["mode"] = 2; },
         {},
         {{S::Outputs, K::Changed, "2 ([868] 5)", T(833)}}},
        {"output added (no source)",
         [](json& d) {
             // A third output with no source fields. It is named "3" after its place in the list
             // and not after its number, 6.
             d["outputs"].push_back({{"type", 0}, {"number", 6}});
         },
         {},
         {{S::Outputs, K::Added, "3", ""}}},
        {"output taken from the alarm device to the control",
         [](json& d) { d["outputs"][1]["sourceKind"] = 2; },
         {},
         {{S::Outputs, K::Changed, "2 ([868] 5)", T(831)},
          {S::Controls, K::Changed, "001", T(741)},
          {S::Alarms, K::Changed, "001", T(741)}}},
        {"control text",
         [](json& d) { d["controls"][0]["text"] = "Lüftung Küche aus"; },
         {},
         {{S::Controls, K::Renamed, "001", T(1266)}}},
        {"alarm device text",
         [](json& d) { d["alarms"][0]["text"] = "Sirene Hof Süd"; },
         {},
         {{S::Alarms, K::Renamed, "001", T(1266)}}},
        {"manual alarm text",
         [](json& d) { d["manualAlarms"][0]["text"] = "Räumung Haus"; },
         {},
         {{S::ManualAlarms, K::Renamed, "1", T(1266)}}},
        {"manual alarm added",
         [](json& d) {
             d["manualAlarms"].push_back({{"index", 4}, {"number", 4}, {"text", "X"}});
         },
         {},
         {{S::ManualAlarms, K::Added, "4", ""}}},
        {"info text",
         [](json& d) { d["infoTexts"][4] = "Störung melden"; },
         {},
         {{S::InfoTexts, K::Renamed, "Störung", T(1266)}}},
        {"time programme entry",
         [](json& d) { d["timeProgram"][1]["minute"] = 15; },
         {},
         {{S::TimeProgram, K::Changed, "2", T(1276)}}},
        {"time programme entry added",
         [](json& d) {
             // Appended as the third entry, so it is reported as item "3".
             d["timeProgram"].push_back({{"hour", 22}, {"minute", 0}, {"day", 5}});
         },
         {},
         {{S::TimeProgram, K::Added, "3", ""}}},
        {"project name",
         [](json& d) { d["installationName"] = "Schule Süd"; },
         {},
         {{S::File, K::Renamed, "", T(1274)}}},
        {"start value: country code",
         {},
         [](auto& img) { img[37802] = 4; },
         {{S::StartValues, K::Changed, T(1047), T(1048)}}},
        {"summer time: one year",
         {},
         [](auto& img) { img[12578 + 6 * 3] = 30; },
         {{S::SummerTime, K::Changed, "4.", T(709) + " - " + T(710)}}},
        {"panel build-up: supply current",
         {},
         [](auto& img) { img[245899] = 2; },
         {{S::Bytes, K::Changed, T(1277) + ": " + T(1278), T(1285) + " 245899"}}},
        {"bytes no table reads",
         {},
         [](auto& img) {
             // Bytes 249000 and 249003 are reported as one range, "249000-249003", while 249100,
             // 97 bytes further on, stays a separate change.
             img[249000] = 1;
             img[249003] = 1;
             img[249100] = 1;
         },
         {{S::Bytes, K::Changed, T(1284), T(1285) + " 249000-249003"},
          {S::Bytes, K::Changed, T(1284), T(1285) + " 249100"}}},
        {"an element's unread text bytes",
         {},
         [](auto& img) { img[37820 + 40] = 'x'; },
         {{S::Bytes, K::Changed, T(1284), T(1285) + " 37860"}}},
    };
    return cases;
}

// Each case starts from a fresh baseline; the description edit comes before the image is built and
// the byte patch after it, and either one may be missing.
Installation Variant(const Case& c) {
    json d = Baseline();
    if (c.describe) c.describe(d);
    std::vector<uint8_t> img = bigbuilder::BuildImage(d);
    if (c.patch) c.patch(img);
    return Load(img);
}

class CompareTest : public merlux::testing::LangTextsTest {
  protected:
    // Numbered texts let the expected strings be written as T(n) instead of depending on a
    // language's wording.
    void SetUp() override { testing::UseNumberedTexts(); }
};

TEST_F(CompareTest, EqualFilesHaveNoChanges) {
    const Installation a = Load(bigbuilder::BuildImage(Baseline()));
    const Installation b = Load(bigbuilder::BuildImage(Baseline()));
    const Comparison c = CompareInstallations(a, b);
    EXPECT_TRUE(c.Equal());
    // Even two equal files get a report: it holds text 1246.
    EXPECT_NE(CompareText(c, "a", "b").find(T(1246)), std::string::npos);
}

TEST_F(CompareTest, EachChangeIsReportedOnceInItsPlace) {
    const Installation base = Load(bigbuilder::BuildImage(Baseline()));
    for (const Case& k : Cases()) {
        // Names the case in every failure message, because all the cases run inside this one test.
        SCOPED_TRACE(k.name);
        const Comparison c = CompareInstallations(base, Variant(k));
        // The size is asserted first so the loop below never indexes past the reported changes. On
        // a mismatch the whole text report is printed.
        ASSERT_EQ(c.changes.size(), k.expected.size()) << CompareText(c, "A", "B");
        for (size_t i = 0; i < k.expected.size(); ++i) {
            const Change& got = c.changes[i];
            const Expected& want = k.expected[i];
            EXPECT_EQ(got.section, want.section) << i;
            EXPECT_EQ(got.kind, want.kind) << i;
            EXPECT_EQ(got.item, want.item) << i;
            EXPECT_EQ(got.field, want.field) << i;
            if (want.line) {
                EXPECT_EQ(got.Line(), want.line) << i;
                EXPECT_EQ(got.Pos(), want.pos) << i;
            }
        }
    }
}

// Comparing the other way round must turn the element added in case 0 into a removal, placed at
// its old line and position and shown with its old text.
TEST_F(CompareTest, ComparisonTurnedRoundSwapsAddedAndRemoved) {
    const Installation base = Load(bigbuilder::BuildImage(Baseline()));
    const Installation added = Variant(Cases()[0]);
    const Comparison back = CompareInstallations(added, base);
    // Two changes: the removed element, and the stored count of its group, as in case 0.
    ASSERT_EQ(back.changes.size(), 2u);
    EXPECT_EQ(back.changes[0].kind, ChangeKind::Removed);
    EXPECT_EQ(back.changes[0].lineBefore, 1);
    EXPECT_EQ(back.changes[0].posBefore, 2);
    EXPECT_EQ(back.changes[0].before, "IM \"Lager\"");
}

TEST_F(CompareTest, MovedElementNamesBothPlaces) {
    const Comparison c =
        CompareInstallations(Load(bigbuilder::BuildImage(Baseline())), Variant(Cases()[2]));
    ASSERT_EQ(c.changes.size(), 1u);
    EXPECT_EQ(c.changes[0].before, T(1262) + " 1 AS 1 " + T(1264) + " 2");
    EXPECT_EQ(c.changes[0].after, T(1262) + " 1 AS 2 " + T(1264) + " 3");
}

// Three changes in two sections. Element changes are grouped under a heading for their line, and
// the final line counts all 3. The whole text is compared exactly, so any change in spacing or
// order fails the test.
TEST_F(CompareTest, TextReportGroupsElementsByLine) {
    json d = Baseline();
    Line(d, 2)[1]["text"] = "Bühne links";
    Line(d, 1)[0]["type"] = 1;
    d["groups"][0]["kind"] = 2;
    const Comparison c = CompareInstallations(Load(bigbuilder::BuildImage(Baseline())),
                                              Load(bigbuilder::BuildImage(d)));
    const std::string text = CompareText(c, "alt.big", "neu.big");
    const std::string expected =
        T(1243) + "\n" + T(1244) + " alt.big\n" + T(1245) + " neu.big\n\n" + T(1257) + "\n  " +
        T(1263) + " 1 (" + T(1262) + " 1, AS 1)\n    " + T(1264) + " 1  001/001  " + T(1252) +
        ": OM -> WM\n  " + T(1263) + " 2 (" + T(1262) + " 1, AS 2)\n    " + T(1264) +
        " 2  003/002  " + T(1253) + ": \"Bühne\" -> \"Bühne links\"\n\n" + T(1258) + "\n  001  " +
        T(241) + ": [324] -> [326]\n\n" + T(1247) + " 3\n";
    EXPECT_EQ(text, expected);
}

TEST_F(CompareTest, TextsDifferingOnlyInPaddingAreShownWhole) {
    std::vector<uint8_t> a = bigbuilder::BuildImage(Baseline()), b = a;
    // Overwrites a single byte with zero inside the padding of the element text "Halle".
    b[37820 + 42 * 5 + 39] = 0;  // "Halle" padded with blanks, then one zero byte
    const Comparison c = CompareInstallations(Load(a), Load(b));
    ASSERT_EQ(c.changes.size(), 1u);
    EXPECT_EQ(c.changes[0].kind, ChangeKind::Renamed);
    // The changed text is shown whole, 40 characters: "Halle", 34 blanks and the escaped zero
    // byte. This way a change that lies only in the padding can still be seen.
    EXPECT_EQ(c.changes[0].after, "\"Halle" + std::string(34, ' ') + "\\0\"");
}

TEST_F(CompareTest, PdfReportHoldsEveryChange) {
    const Installation base = Load(bigbuilder::BuildImage(Baseline()));
    const Comparison c = CompareInstallations(base, Variant(Cases()[0]));
    // A fixed clock keeps the document's date the same on every run, so its output can be searched
    // reliably.
    pdf::clsPDFCreator pdf([] { return pdf::PdfDateTime{2026, 1, 2, 3, 4, 5}; });
    // The report of case 0 must fit on one page and carry the item, the file names and the
    // element's old text.
    ASSERT_TRUE(WriteComparePdf(pdf, "", c, {"a.big", "b.big", "4.0.4", "02.01.2026"}));
    EXPECT_EQ(pdf.Pages(), 1);
    for (const char* s : {"001/004", "[1248]", "a.big", "b.big", "IM \"Lager\""}) {
        EXPECT_NE(pdf.Output().find(s), std::string::npos) << s;
    }
}

}  // namespace
}  // namespace merlux::compare
