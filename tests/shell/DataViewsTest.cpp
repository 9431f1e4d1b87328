// The data windows' presenters against the example installations: which rows and columns
// each grid shows, what a link or output row click marks, the detector list document, the
// reference catalogues and the RTF writer the detector overview saves with.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/LangText.h"
#include "base/Rtf.h"
#include "model/OverviewTrees.h"
#include "model/ProgrammingFile.h"
#include "shell/DataViews.h"
#include "shell/DetectorOverview.h"
#include "shell/ReferenceTables.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux::shell {
namespace {

// Fixture: SetUp loads the German language file, so headers such as "Meldergruppe" come out in
// German; Example opens a file from the source tree's examples folder.
class DataViews : public merlux::testing::LangTextsTest {
  protected:
    void SetUp() override { ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll")); }
    static Installation Example(const std::string& name) {
        LoadResult r = OpenProgrammingFile(std::string(MERLUX_SOURCE_DIR) + "/examples/" + name);
        // A static helper that returns a value cannot use ASSERT, so a load failure is thrown with
        // the file name and the loader's reason and fails the test that way.
        if (!r.Ok()) throw std::runtime_error(name + ": " + r.failure->reason);
        return std::move(*r.installation);
    }
};

TEST_F(DataViews, GroupTableShowsUsedGroupsWithTheirColumns) {
    const Installation m = Example("volmar3000.big");
    const GridData g = GroupTableGrid(m);
    // The grid has 11 columns; column 10 holds the group text and is the only left-aligned column
    // checked.
    ASSERT_EQ(g.columns.size(), 11u);
    EXPECT_EQ(g.columns[0].widthTwips, 5);
    EXPECT_EQ(g.columns[1].header, "Meldergruppe");
    EXPECT_EQ(g.columns[10].header, "Meldergruppentext");
    EXPECT_EQ(g.columns[9].align, Align::Center);
    EXPECT_EQ(g.columns[10].align, Align::Left);
    ASSERT_EQ(g.rows.size(), static_cast<size_t>(m.usedGroups));
    // Grid rows match usedGroups, and no row shows group number "0", so unused groups are left
    // out, not shown blank.
    for (const auto& row : g.rows) EXPECT_NE(row.cells.at(1), "0");  // unused rows skipped
    // Group numbers are padded to three digits: group 1 shows as "001".
    EXPECT_EQ(g.rows[0].cells[1], "001");
    EXPECT_TRUE(g.rows[0].cells[10].starts_with("Erdgeschoss Süd"));
}

TEST_F(DataViews, ControlLinksListUsedRowsAndTheFreeNumbers) {
    const Installation m = Example("volmar3000.big");
    const ControlLinkView v = BuildControlLinkView(m);
    ASSERT_EQ(v.grid.columns.size(), 11u);
    EXPECT_EQ(v.grid.columns[0].header, "Nr.");
    EXPECT_EQ(v.grid.columns[5].widthTwips, 2500);
    EXPECT_EQ(v.grid.rows.size(), static_cast<size_t>(m.linkCount));
    // Used rows plus free numbers come to 2000; together with the check below that no free number
    // is in use, the two lists split the link numbers between them.
    EXPECT_EQ(v.grid.rows.size() + v.freeLinks.size(), 2000u);
    EXPECT_EQ(v.totalText, "Steuerverknüpfungen gesamt: " + std::to_string(m.linkCount));
    std::set<std::string> used;
    for (const auto& r : v.grid.rows) used.insert(r.cells[0]);
    for (int f : v.freeLinks) EXPECT_FALSE(used.contains(std::to_string(f))) << f;
    // Free numbers must come out sorted ascending.
    EXPECT_TRUE(std::is_sorted(v.freeLinks.begin(), v.freeLinks.end()));
    // Link 1: kind 9 (group) 1, delay index 1, target control 2.
    EXPECT_EQ(v.grid.rows[0].cells[0], "1");
    EXPECT_EQ(v.grid.rows[0].cells[1], LangText(448));
    // Delay index 1 is shown as "5 sec." in column 8.
    EXPECT_EQ(v.grid.rows[0].cells[8], "5 sec.");
}

TEST_F(DataViews, LinkRowClickMarksTheSourceRedAndTheTargetGreen) {
    const Installation m = Example("volmar3000.big");
    const Tree tree = BuildInstallationTree(m);
    const ControlLinkView v = BuildControlLinkView(m);
    // Finds a link row by the number in column 0; an unknown number throws, so a missing link
    // fails loudly instead of reading past the rows.
    auto row = [&](const std::string& number) {
        for (const auto& r : v.grid.rows) {
            if (r.cells[0] == number) return r.cells;
        }
        throw std::runtime_error("no link " + number);
    };
    // Link 41: kind 11 (element), source group 1 element 7: exactly that element's address.
    const TreeMarks element = LinkRowMarks(tree, row("41"));
    ASSERT_EQ(element.red.size(), 1u);
    EXPECT_TRUE(NodeAt(tree, element.red[0])->text.starts_with("Adresse: 001/007"));
    // The path the tree scrolls to is the last red mark, here the only one.
    EXPECT_EQ(element.shownPath, element.red.back());
    // Link 40: kind 10 (group 6): every address of the group.
    const TreeMarks group = LinkRowMarks(tree, row("40"));
    // A group link marks every address of the group red, ten here.
    EXPECT_EQ(group.red.size(), 10u);
    for (const auto& p : group.red) {
        EXPECT_TRUE(NodeAt(tree, p)->text.starts_with("Adresse: 006/"));
    }
    // The target is shown as columns 5 and 6 joined by a space, and every green node must carry
    // exactly that text.
    const std::string target = row("40")[5] + " " + row("40")[6];
    for (const auto& p : group.green) EXPECT_EQ(NodeAt(tree, p)->text, target);
    // Link 1 is a group link of kind 9: nothing red.
    EXPECT_TRUE(LinkRowMarks(tree, row("1")).red.empty());
}

TEST_F(DataViews, OutputsAndTheirCrossReferences) {
    const Installation m = Example("volmar3000.big");
    const Tree tree = BuildInstallationTree(m);
    const GridData g = OutputGrid(m);
    ASSERT_EQ(g.columns.size(), 15u);
    EXPECT_EQ(g.columns[1].widthTwips, 1580);
    EXPECT_EQ(g.columns[14].header, LangText(840));
    ASSERT_EQ(g.rows.size(), m.outputs.size());

    // Lamp numbers map to colours: 4 lights lamps 1 to 4 red, 15 lights itself red, 11 yellow, 8
    // green, and 3 lights nothing.
    EXPECT_EQ(PanelOutputLamps(4), (std::vector<Lamp>{{1, LampColour::Red},
                                                      {2, LampColour::Red},
                                                      {3, LampColour::Red},
                                                      {4, LampColour::Red}}));
    EXPECT_EQ(PanelOutputLamps(15), (std::vector<Lamp>{{15, LampColour::Red}}));
    EXPECT_EQ(PanelOutputLamps(11), (std::vector<Lamp>{{11, LampColour::Yellow}}));
    EXPECT_EQ(PanelOutputLamps(8), (std::vector<Lamp>{{8, LampColour::Green}}));
    EXPECT_TRUE(PanelOutputLamps(3).empty());

    // A panel output row (name "ZR-Ausgang 4"): the LED panel with lamps 1 to 4.
    const OutputClick panel = OutputRowClick(tree, {"9", LangText(867), LangText(841), "4"});
    EXPECT_EQ(panel.lamps.size(), 4u);
    // The first element output: place 1, R3 131 on a stub line = "AS 3", position 4.
    const auto elementRow = std::find_if(
        g.rows.begin(), g.rows.end(), [](const GridRow& r) { return r.cells[1] == LangText(892); });
    ASSERT_NE(elementRow, g.rows.end());
    const OutputClick click = OutputRowClick(tree, elementRow->cells);
    EXPECT_EQ(click.placeKey, "Platz1AS3EL4");
    ASSERT_TRUE(click.node);
    EXPECT_EQ(NodeAt(tree, *click.node)->key, "Platz1AS3EL4");
    // A place the tree does not hold: text 825.
    const OutputClick missing =
        OutputRowClick(tree, {"1", LangText(903), LangText(843), "AS 1", "99"});
    EXPECT_TRUE(missing.notFound);
}

TEST_F(DataViews, ControlTextsTimeProgrammeAndManualAlarms) {
    const Installation m = Example("volmar3000.big");
    const GridData controls = ControlTextGrid(m), alarms = AlarmTextGrid(m);
    EXPECT_EQ(controls.columns[1].widthTwips, 5500);
    size_t withKind = 0, alarmKind1 = 0;
    // Only controls with a nonzero kind and alarms of kind 1 get a row, so the expected sizes are
    // counted the same way.
    for (const auto& c : m.controls) withKind += c.kind != 0;
    for (const auto& a : m.alarms) alarmKind1 += a.kind == 1;
    EXPECT_EQ(controls.rows.size(), withKind);
    EXPECT_EQ(alarms.rows.size(), alarmKind1);
    // Guards against a pass with nothing counted: with no controls of nonzero kind, the size check
    // above would prove nothing.
    EXPECT_GT(withKind, 0u);

    // The time programme is checked on a second example, which has exactly one entry.
    const GridData time = TimeProgramGrid(Example("volmar1000.big"));
    ASSERT_EQ(time.rows.size(), 1u);
    EXPECT_EQ(time.rows[0].cells, (std::vector<std::string>{"1", "07:00", "Mo-Fr"}));

    const GridData manual = ManualAlarmGrid(m);
    EXPECT_EQ(manual.rows.size(), 16u);
    EXPECT_EQ(manual.columns[0].header, "MA-Nr.");
}

TEST_F(DataViews, DetectorListWithAndWithoutGroupHeadings) {
    const Installation m = Example("volmar3000.big");
    // true adds a bold heading paragraph before each group's detectors; false leaves them out.
    const RichDocument with = DetectorListDocument(m, true);
    ASSERT_GE(with.paragraphs.size(), 4u);
    EXPECT_EQ(with.paragraphs[0][0].text, "Melderliste: " + m.header.installationName);
    EXPECT_TRUE(with.paragraphs[0][0].bold);
    EXPECT_EQ(with.paragraphs[0][0].pointSize, 14);
    // Paragraph 0 is the 14-point bold title, and paragraph 1 is an empty spacer.
    EXPECT_TRUE(with.paragraphs[1].empty());
    EXPECT_TRUE(with.paragraphs[2][0].bold);
    EXPECT_TRUE(with.paragraphs[2][0].text.starts_with("Meldergruppe 001 Erdgeschoss Süd"));
    // A detector line is a tab, group / number, two spaces, the type ("OM"), a tab and the
    // detector text; without headings the type field stays empty (see below).
    EXPECT_EQ(with.paragraphs[3][0].text, "\t001 / 001  OM\t" + m.detectorList[0].text);
    EXPECT_TRUE(m.detectorList[0].text.starts_with("Flur EG Süd Melder 1"));

    const RichDocument without = DetectorListDocument(m, false);
    size_t detectors = 0;
    for (const auto& d : m.detectorList) detectors += d.group != 0;
    // The 2 counts the title and the spacer; only detectors with a nonzero group get a line.
    EXPECT_EQ(without.paragraphs.size(), 2 + detectors);  // no headings
    EXPECT_EQ(without.paragraphs[2][0].text, "\t001 / 001  \t" + m.detectorList[0].text);
    // Headings are the bold 12-point paragraphs; the 14-point title is not counted. So the total
    // is 2 + detectors + headings.
    EXPECT_EQ(with.paragraphs.size(),
              2 + detectors +
                  static_cast<size_t>(std::count_if(
                      with.paragraphs.begin(), with.paragraphs.end(), [](const RichParagraph& p) {
                          return !p.empty() && p[0].bold && p[0].pointSize == 12;
                      })));

    const GridData table = DetectorTableGrid(m);
    // The detector table has one row per detector line, with the type in column 3.
    EXPECT_EQ(table.rows.size(), detectors);
    EXPECT_EQ(table.columns[4].widthTwips, 6000);
    EXPECT_EQ(table.rows[0].cells[3], "OM");
}

TEST(ReferenceTables, IdentifiersInTheirOrder) {
    const auto& rows = IdentifierTable();
    // 22 rows in a fixed order, with identifiers written in hex with an H or h suffix; rows 16 to
    // 21 all use symbol 15.
    ASSERT_EQ(rows.size(), 22u);
    EXPECT_STREQ(rows[8].identifier, "11H");
    EXPECT_STREQ(rows[10].identifier, "15H");
    EXPECT_STREQ(rows[5].identifier, "0Ch");
    EXPECT_EQ(rows[15].symbol, 14);  // 81H
    for (size_t i = 16; i < 22; ++i) EXPECT_EQ(rows[i].symbol, 15) << rows[i].identifier;
    EXPECT_EQ(rows[21].meaningText, 970);
    const GridData g = IdentifierGrid();
    // The identifier grid uses a fixed row height of 500 twips.
    EXPECT_EQ(g.rowHeightTwips, 500);
    EXPECT_EQ(g.columns[3].widthTwips, 6940);
}

TEST(ReferenceTables, ErrorCodeCatalogue) {
    const auto& rows = ErrorCodeCatalogue();
    // 118 rows: 7 headings and 111 codes, each code 5 characters long and none repeated.
    ASSERT_EQ(rows.size(), 118u);
    std::vector<std::string> codes;
    int headings = 0;
    for (const auto& r : rows) {
        if (r.heading) {
            ++headings;
            continue;
        }
        codes.push_back(r.code);
        EXPECT_EQ(r.code.size(), 5u);
        EXPECT_FALSE(r.spec1.empty()) << r.code;  // "0" when unused, never empty
        EXPECT_FALSE(r.spec2.empty()) << r.code;
        EXPECT_FALSE(r.description.empty()) << r.code;
    }
    EXPECT_EQ(headings, 7);
    EXPECT_EQ(codes.size(), 111u);
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), 111u);
    // Not sorted across groups: the last group starts with 01011 after 03001.
    const auto at03001 = std::find(codes.begin(), codes.end(), "03001");
    ASSERT_NE(at03001, codes.end());
    EXPECT_EQ(*(at03001 + 1), "01011");
    EXPECT_TRUE(rows[0].heading);
    EXPECT_EQ(rows[0].description, "Kennungsstörungen von Elementen");

    // Some codes need taller rows than the rest; each is looked up by code and its height checked.
    struct Height {
        const char* code;
        int twips;
    };
    for (Height h :
         {Height{"00209", 700}, Height{"00221", 1300}, Height{"00510", 1100}, Height{"01011", 800},
          Height{"09620", 400}, Height{"10606", 500}, Height{"22004", 500}, Height{"22000", 400},
          Height{"00201", 500}, Height{"00212", 500}}) {
        ASSERT_NE(FindCatalogueCode(h.code), nullptr) << h.code;
        EXPECT_EQ(FindCatalogueCode(h.code)->heightTwips, h.twips) << h.code;
    }
    EXPECT_EQ(FindCatalogueCode("00201")->spec2, "0");
    // Multi-line specifications keep their line breaks, each starting with "\n".
    EXPECT_EQ(FindCatalogueCode("00209")->spec2,
              "Liniennummer\n 01h-04h für Stichleitungen\n81h oder 83h für Ringleitungen");
    // Codes 15221 and 15222 share one description.
    EXPECT_EQ(FindCatalogueCode("15221")->description, FindCatalogueCode("15222")->description);
    EXPECT_EQ(FindCatalogueCode("15211")->spec2, "Quersumme");
    // Quoted as the panel's documentation has them.
    std::string all;
    for (const auto& r : rows) all += r.spec1 + r.spec2 + r.description;
    for (const char* word : {"Porgrammierung", "Quttung", "Quttierung", "ermpfangen", "Anazahl"}) {
        EXPECT_NE(all.find(word), std::string::npos) << word;
    }

    const GridData g = ErrorCodeGrid();
    // The grid keeps every catalogue row, headings included; heading rows are yellow bands 500
    // twips high.
    ASSERT_EQ(g.rows.size(), 118u);
    EXPECT_EQ(g.columns[0].widthTwips, 2);
    EXPECT_EQ(g.columns[4].widthTwips, 7000);
    EXPECT_TRUE(g.rows[0].band);
    EXPECT_EQ(g.rows[0].background, kErrorHeadingYellow);
    EXPECT_EQ(g.rows[0].heightTwips, 500);
    EXPECT_FALSE(g.rows[1].band);
}

TEST(RichRtf, EscapesAndEncodes) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (Case c : {Case{"a{b}\\c", "a\\{b\\}\\\\c"}, Case{"Müll", "M\\'fcll"}, Case{"€", "\\'80"},
                   Case{"Ω", "\\u937?"}, Case{"\xE2\x88\x9E", "\\u8734?"},
                   Case{"\xF0\x9F\x94\xA5", "\\u-10179?\\u-8923?"}, Case{"a\tb", "a\\tab b"},
                   Case{"x\ny", "x\\line y"}}) {
        EXPECT_EQ(RtfEscape(c.in), c.out) << c.in;
    }
    // NUL and control bytes are dropped, so padding from a fixed-length text field leaves no
    // trace.
    EXPECT_EQ(RtfEscape(std::string("z\0z\x01", 4)), "zz");  // a text field's padding
    RichDocument doc;
    // Each run is {text, bold, point size}; RTF counts half-points, so 14 pt gives \fs28 and 12 pt
    // gives \fs24, an empty paragraph gives a bare \par, and bold is switched off with \b0 when
    // the next run is not bold.
    doc.paragraphs = {{{"Titel", true, 14}}, {}, {{"\t001 / 002", false, 12}}};
    EXPECT_EQ(RtfRichDocument(doc),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\n"
              "\\pard\\f0\\fs24 \n\\b\\fs28 Titel\\par\n\\par\n\\b0\\fs24 \\tab 001 / "
              "002\\par\n}\n");
}

TEST(GridData, TabSeparatedKeepsEveryRowOnOneLine) {
    // Newlines and tabs inside a cell become spaces, so each row stays on one line; an empty row
    // gives an empty line.
    EXPECT_EQ(TabSeparated({{"a", "b"}, {"c\nd", "e\tf"}, {}}), "a\tb\nc d\te f\n\n");
}

}  // namespace
}  // namespace merlux::shell
