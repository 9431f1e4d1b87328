// The successor-tool export: type translation, line to card and loop mapping, the window's
// line and loop lists, the records with texts and shifted groups, and the files written.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ToolRun.h"
#include "base/CodePage.h"
#include "export/SuccessorExport.h"

namespace merlux {
namespace {

TEST(ExportSuccessor, LineToCardAndLoop) {
    struct Case {
        int line;
        const char* card;
        const char* loop;
    };
    const Case cases[] = {{1, "", ""},    {2, "", ""},    {3, "", "D"},   {4, "", "D"},
                          {5, "", "E"},   {8, "", "F"},   {9, "2", "G"},  {11, "2", "H"},
                          {12, "2", "H"}, {13, "2", ""},  {14, "2", ""},  {15, "2", "D"},
                          {16, "2", "D"}, {17, "3", "E"}, {25, "4", ""},  {33, "5", "G"},
                          {41, "6", "E"}, {47, "6", "H"}, {48, "6", "H"}, {0, "", ""},
                          {49, "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(LineCardNumber(c.line), c.card) << c.line;
        EXPECT_EQ(LineLoopLetter(c.line), c.loop) << c.line;
    }
}

// Code 21 has no device name. The name of code 1 translates into the full record checked below:
// device type, base type, standard text and parameter fields.
TEST(ExportSuccessor, TypeTranslation) {
    EXPECT_EQ(ElementTypeDeviceName(24), "MS3S1");
    EXPECT_EQ(ElementTypeDeviceName(9), "EAÜ/ÜA");
    EXPECT_EQ(ElementTypeDeviceName(21), "");
    const auto w = TranslateElementType(ElementTypeDeviceName(1));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->deviceType, "detQorW3S1");
    EXPECT_EQ(w->baseType, "baseQorMS3S1");
    EXPECT_EQ(w->standardText, "Wärmesensor");
    EXPECT_EQ(w->parameterFields, ",,0,19,0,19,0,");
    // Two different names translate to the same device type.
    EXPECT_EQ(TranslateElementType("EAÜ/ÜA")->deviceType,
              TranslateElementType("EAÜ/ÜE")->deviceType);
    // HM3S1 translates but has no base type. ADS has no translation at all, so the optional stays
    // empty.
    EXPECT_EQ(TranslateElementType("HM3S1")->baseType, "");
    EXPECT_FALSE(TranslateElementType("ADS"));
    // The limit is counted in decoded code points, not UTF-8 bytes: "Wärmesensor" is 11 characters
    // but 12 bytes. Codes without a name or translation are skipped by the if.
    for (int code = 0; code <= 30; ++code) {
        if (const auto t = TranslateElementType(ElementTypeDeviceName(code))) {
            EXPECT_LE(DecodeUtf8(t->standardText).size(), 19u) << code;
        }
    }
}

TEST(ExportSuccessor, ExportableLinesLeaveOutKind2AndEmptyLines) {
    std::array<int, 48> count{}, kind{};
    count[0] = 5;               // line 1, stub
    count[2] = 3, kind[2] = 1;  // line 3, ring first half
    count[3] = 3, kind[3] = 2;  // line 4, ring second half
    count[5] = 0;               // line 6, empty
    count[6] = 2, kind[6] = 3;  // line 7, another kind
    const auto lines = ExportableLines(count, kind, std::vector<std::string>(48, "Ring"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Ring 1");
    EXPECT_EQ(lines[1].text, "Ring 2");
    EXPECT_EQ(lines[1].key, "X3");
    EXPECT_EQ(lines[1].count, 3);
}

// The second and third fields of each assignment are the panel and the loop letter. Letters A to H
// fill panel 1 completely, while panel 2 still has all eight free.
TEST(ExportSuccessor, LoopLettersFreeAgainAfterRemoval) {
    std::vector<ExportAssignment> a;
    for (const char* l : {"A", "B", "C", "D", "E", "F", "G", "H"})
        a.push_back({"x", "1", l, "1", "1"});
    EXPECT_TRUE(AvailableLoopLetters(a, "1").empty());
    EXPECT_EQ(AvailableLoopLetters(a, "2").size(), 8u);
    // Removing the third assignment frees exactly its letter C again.
    a.erase(a.begin() + 2);
    EXPECT_EQ(AvailableLoopLetters(a, "1"), std::vector<std::string>{"C"});
}

std::vector<std::vector<SuccessorElement>> Lines() {
    std::vector<std::vector<SuccessorElement>> lines(48);
    lines[8] = {
        {1, "Büro 12 \"Nord\" mit langem Text   ", 5, 3}, {7, "ADS", 0, 0}, {4, "Ausgang", 6, 1}};
    return lines;
}

TEST(ExportSuccessor, RecordsCarryEveryValue) {
    SuccessorOptions o;
    o.projectName = "Klinik";
    o.groupOffset = 101;
    // As the expected values show, the address group is the raw group plus the last argument minus
    // 1 (5 + 101 - 1 = 105). The exported group is that minus the offset plus 1 (105 - 101 + 1 =
    // 5).
    const auto out = BuildSuccessorExport({{"Linie 9", "3", "B", "9", "3"}}, o, Lines(), 101);
    ASSERT_EQ(out.records.size(), 3u);
    const auto& r = out.records[0];
    EXPECT_EQ(r.panel, "3");
    EXPECT_EQ(r.loop, "B");
    EXPECT_EQ(r.card, "2");
    EXPECT_EQ(r.lineLoop, "G");
    EXPECT_EQ(r.address, "105/003");
    EXPECT_EQ(r.group, 5) << "105 shifted by the offset 101";
    // Cut to 19 characters, the text would end in a space after "mit"; the expected text has 18
    // characters and no trailing space.
    EXPECT_EQ(r.text, "Büro 12 \"Nord\" mit") << "cut to 19 characters";
    EXPECT_EQ(out.records[1].group, 0) << "no group stays 0";
    EXPECT_EQ(out.records[1].deviceType, "");
    // Fields are separated by semicolons and lines end in CRLF. Texts are quoted, with inner
    // quotes doubled.
    const std::string expectedLine =
        "ELEMENT;3;B;2;G;9;1;105/003;5;3;\"W3S1\";detQorW3S1;baseQorMS3S1;\"Büro 12 \"\"Nord\"\" "
        "mit\";,,0,19,0,19,0,\r\n";
    EXPECT_NE(out.importText.find(expectedLine), std::string::npos) << out.importText;
    // HM3S1 has no base type, so that field stays empty (";;"), and its parameter fields are all
    // empty.
    EXPECT_NE(out.importText.find(
                  "ELEMENT;3;B;2;G;9;3;106/001;6;1;\"HM3S1\";CPQorHM3S1;;\"Ausgang\";,,,,,,,\r\n"),
              std::string::npos)
        << out.importText;
    // Notes: offset, cut text, untranslated type; also as comments in the import file.
    ASSERT_EQ(out.notes.size(), 3u);
    // notes[1] is the note on the cut text. notes[2] must also appear in the import file behind "#
    // ".
    EXPECT_NE(out.notes[1].find("gekürzt"), std::string::npos);
    EXPECT_NE(out.importText.find("# " + out.notes[2]), std::string::npos);
}

// The last argument is 1 here, so address groups equal the raw groups. Raw group 5 lies below
// offset 6 and becomes 0 with a note, and raw group 6 becomes 6 - 6 + 1 = 1.
TEST(ExportSuccessor, StandardTextsAreQuotedAndGroupsBelowTheOffsetNoted) {
    SuccessorOptions o;
    o.standardTexts = true;
    o.groupOffset = 6;
    const auto out = BuildSuccessorExport({{"L", "1", "A", "9", "3"}}, o, Lines(), 1);
    // With standardTexts set, the record takes its type's standard text instead of the element's
    // own text.
    EXPECT_EQ(out.records[0].text, "Wärmesensor");
    EXPECT_EQ(out.records[0].group, 0);
    EXPECT_EQ(out.records[2].group, 1);
    EXPECT_NE(out.importText.find(";\"Wärmesensor\";"), std::string::npos);
    EXPECT_NE(out.importText.find(";\"\";"), std::string::npos) << "ADS has no standard text";
    EXPECT_NE(out.notesText.find("liegt unter dem Offset 6"), std::string::npos);
}

// Each test writes into its own fresh folder, which TearDown removes afterwards.
class ExportSuccessorFiles : public ::testing::Test {
  protected:
    void SetUp() override { dir = testing::FreshDir("successor"); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(ExportSuccessorFiles, WritesImportAndNotesBesideIt) {
    SuccessorOptions o;
    o.projectName = "Süd";
    // The notes file is named from the import file's stem plus "_Hinweise.txt", in the same
    // folder.
    const auto r = ExportProject({{"L", "1", "A", "9", "3"}}, o, Lines(), 1, dir / "anlage.csv");
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.notesPath, dir / "anlage_Hinweise.txt");
    // Opened in binary mode so the CRLF line ends and the single-byte characters are compared
    // exactly as written.
    std::ifstream in(dir / "anlage.csv", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    // The literal is split after \xFC because a following d would be read as another hex digit of
    // the escape. rfind(..., 0) == 0 is a prefix test.
    EXPECT_EQ(s.str().rfind("#MERLUX-SUCCESSOR-IMPORT;1\r\nPROJECT;\"S\xFC"
                            "d\";",
                            0),
              0u)
        << "Windows-1252";
    EXPECT_TRUE(std::filesystem::exists(r.notesPath));
}

TEST_F(ExportSuccessorFiles, RefusalsWriteNothing) {
    struct Case {
        std::vector<ExportAssignment> a;
        const char* error;
    };
    const Case cases[] = {
        {{}, "no line"},
        {{{"L", "100", "A", "9", "3"}}, "panel"},
        {{{"L", "1", "I", "9", "3"}}, "loop"},
        {{{"L", "1", "A", "49", "3"}}, "line"},
        {{{"L", "1", "A", "9", "3"}, {"L", "1", "A", "10", "3"}}, "twice"},
        {{{"L", "1", "A", "9", "3"}, {"L", "2", "A", "9", "3"}}, "twice"},
    };
    for (const auto& c : cases) {
        const auto r = ExportProject(c.a, {}, Lines(), 1, dir / "x.csv");
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
    // The folder "no" does not exist, so this export fails when writing. Afterwards the folder
    // must still be empty: neither the refusals nor the failed write left an import or notes file.
    const auto r = ExportProject({{"L", "1", "A", "9", "3"}}, {}, Lines(), 1, dir / "no" / "x.csv");
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
}  // namespace merlux
