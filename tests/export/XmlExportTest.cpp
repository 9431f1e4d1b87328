// The XML export document: structure and order, identifiers and labels of every kind of
// point and zone, the skipped kinds and the device limit, the language strings and the
// missing language library.
#include <gtest/gtest.h>

#include <filesystem>

#include "ToolRun.h"
#include "base/CodePage.h"
#include "base/PeStrings.h"
#include "export/InstallationSources.h"
#include "export/XmlExport.h"
#include "export/XmlWriter.h"
#include "model/LoadChecks.h"
#include "model/ProgrammingFile.h"
#include "tools/langtool/PeStringLibrary.h"

namespace merlux {
namespace {

// Each decoded code point becomes one UTF-16 unit, which holds for the Latin-1 texts used here but
// not for characters above U+FFFF.
std::u16string U16(const std::string& latin1Utf8) {
    std::u16string out;
    for (char32_t c : DecodeUtf8(latin1Utf8)) out.push_back(static_cast<char16_t>(c));
    return out;
}

// Builds the German label library in memory with the ids the export looks up. Texts such as
// "Zone%1s|Melder" carry a marker that SplitLangText cuts into two parts.
std::vector<uint8_t> GermanLibrary() {
    const std::map<int, std::string> strings = {{8, "Meldergruppe"},      {207, "Man. Auslösung"},
                                                {209, "Löschsteuerung"},  {214, "Zone%1s|Melder"},
                                                {215, "Steuerung"},       {216, "Alarmierung"},
                                                {217, "MG%1s|-Element%"}, {218, "Türsteuerung"},
                                                {228, "VOLMAR"},          {229, "Linienrechner"}};
    std::map<int, std::u16string> u;
    for (const auto& [k, v] : strings) u[k] = U16(v);
    return langtool::BuildStringLibrary(u, langtool::kLanguageGerman).bytes;
}

// Reading the built bytes back also runs ReadPeStringTable. If reading fails, EXPECT records it
// and an empty table is used, so the other checks still run with empty labels.
ExportLanguage German() {
    const auto table = ReadPeStringTable(GermanLibrary());
    EXPECT_TRUE(table);
    return ExportLanguage(table.value_or(std::map<int, std::string>{}));
}

// Fixed panel, network and creation time make the whole document comparable text for text. The
// switches off and zero elements leave the smallest document.
XmlExportInput AllOff() {
    XmlExportInput in;
    in.zones = false;
    in.outputs = false;
    in.loopComputers = false;
    in.elementCount = 0;
    in.panel = "07";
    in.network = "012";
    in.created = "2024-03-05T14:07:30";
    return in;
}

// Even with everything off, the node keeps one point, I-012-007-000-42200. The node id S-012-07 is
// built from network and panel.
TEST(ExportXml, AllSwitchesOffGivesTheBareDocument) {
    const auto lang = German();
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<project xmlns=\"urn:volmar:linkra:project:1.0\" pgmtool=\"XLSLinkra\" version=\"1.0.0\" "
        "name=\"TXG\" created=\"2024-03-05T14:07:30\" revision=\"0\" deflang1=\"en-US\" "
        "deflang2=\"de-DE\">\n"
        "  <projecttype>LINKRA</projecttype>\n"
        "  <netnodes>\n"
        "    <node objid=\"S-012-07\" lang1=\"VOLMAR-1-012-07-System 07\" "
        "lang2=\"VOLMAR-1-012-07-System 07\">\n"
        "      <description1>VOLMAR-1-012-07-System 07</description1>\n"
        "      <description2/>\n"
        "      <points>\n"
        "        <point objid=\"I-012-007-000-42200\" lang1=\"\" lang2=\"\">\n"
        "          <description1/>\n"
        "          <description2/>\n"
        "        </point>\n"
        "      </points>\n"
        "      <zones/>\n"
        "    </node>\n"
        "  </netnodes>\n"
        "</project>\n";
    EXPECT_EQ(BuildXmlExport(AllOff(), &lang), expected);
}

// The objid, lang1, lang2 and description1 of every point, one line each.
std::vector<std::string> Points(const std::string& doc, const std::string& element = "point") {
    std::vector<std::string> out;
    // Searching for "<point " with its space skips the "<points>" wrapper, and "<zone " likewise
    // skips "<zones/>". Each result is the start tag up to its first '>' plus the rest of the
    // first description1 line after it.
    for (size_t p = doc.find("<" + element + " "); p != std::string::npos;
         p = doc.find("<" + element + " ", p + 1)) {
        const size_t d = doc.find("<description1", p);
        const size_t e = doc.find('\n', d);
        std::string tag = doc.substr(p, doc.find('>', p) - p + 1);
        out.push_back(tag + doc.substr(d, e - d));
    }
    return out;
}

TEST(ExportXml, PointsOfEveryKindInOrder) {
    const auto lang = German();
    XmlExportInput in = AllOff();
    in.loopComputers = true;
    in.outputs = true;
    // Only the entries 1 and 3 make loop-computer points, numbered by position from 1: positions
    // 1, 3, 10, 11 and 12. The objid joins 4250 and the number without padding, so 1 gives 42501
    // and 10 gives 425010.
    in.placeType = {1, 2, 3, 4, 5, 0, 0, 0, 0, 1, 3, 1};
    in.alarmBase = 0;
    in.controlBase = 0;
    // The alarm device with an empty last field is left out, and the numbers appear counted from
    // 0: device 12 is labelled 011.
    in.alarmDevices = {{1, "Sirene & Blitz", "1"}, {2, "unbenutzt", ""}, {12, "Hupe", "1"}};
    // The controls with last field 2, 6 and 10 become Control, Exting.Con and Door Ctrl points;
    // those with 9 and 7 give no point. Manual alarm 0 gives no point either.
    in.controls = {{1, "Lüftung", "2"},
                   {2, "Löschen <A>", "6"},
                   {3, "Tür", "10"},
                   {4, "Kind 9", "9"},
                   {5, "Kind 7", "7"}};
    in.manualAlarms = {{0, "leer"}, {3, "Hausalarm \"Nord\""}};
    const auto points = Points(BuildXmlExport(in, &lang));
    // Element text escapes & < > but keeps double quotes. The second labels come from the German
    // library, for example string 229 "Linienrechner".
    const std::vector<std::string> expected = {
        R"(<point objid="I-012-007-000-42200" lang1="" lang2=""><description1/>)",
        R"(<point objid="I-012-007-000-42501" lang1="1-012-07-Loop Computer 01" lang2="1-012-07-Linienrechner 01"><description1>1-Linienrechner 01</description1>)",
        R"(<point objid="I-012-007-000-42503" lang1="1-012-07-Loop Computer 03" lang2="1-012-07-Linienrechner 03"><description1>1-Linienrechner 03</description1>)",
        R"(<point objid="I-012-007-000-425010" lang1="1-012-07-Loop Computer 10" lang2="1-012-07-Linienrechner 10"><description1>1-Linienrechner 10</description1>)",
        R"(<point objid="I-012-007-000-425011" lang1="1-012-07-Loop Computer 11" lang2="1-012-07-Linienrechner 11"><description1>1-Linienrechner 11</description1>)",
        R"(<point objid="I-012-007-000-425012" lang1="1-012-07-Loop Computer 12" lang2="1-012-07-Linienrechner 12"><description1>1-Linienrechner 12</description1>)",
        R"(<point objid="O-012-007-000-00000" lang1="1-012-07-Alarm Dev  000" lang2="1-012-07-Alarmierung 000"><description1>Sirene &amp; Blitz</description1>)",
        R"(<point objid="O-012-007-000-00011" lang1="1-012-07-Alarm Dev  011" lang2="1-012-07-Alarmierung 011"><description1>Hupe</description1>)",
        R"(<point objid="O-012-007-000-00257" lang1="1-012-07-Control  000" lang2="1-012-07-Steuerung 000"><description1>Lüftung</description1>)",
        R"(<point objid="O-012-007-000-001147" lang1="1-012-07-Exting.Con  001" lang2="1-012-07-Löschsteuerung 001"><description1>Löschen &lt;A&gt;</description1>)",
        R"(<point objid="O-012-007-000-001403" lang1="1-012-07-Door Ctrl.  002" lang2="1-012-07-Türsteuerung 002"><description1>Tür</description1>)",
        R"(<point objid="O-012-007-000-00259" lang1="1-012-07-Man. Activation  003" lang2="1-012-07-Man. Auslösung 003"><description1>Hausalarm "Nord"</description1>)",
    };
    EXPECT_EQ(points, expected);
}

// Of 3102 entries only the first 3000 are read. One of them has group 0, which gives 2999 device
// points plus the panel point.
TEST(ExportXml, DevicesSkipGroupZeroAndStopAt3000) {
    const auto lang = German();
    XmlExportInput in = AllOff();
    in.groupBase = 1;
    in.detectors = {{0, 1, "ohne Gruppe"}, {7, 3, "Flur"}};
    for (int i = 0; i < 3100; ++i) in.detectors.push_back({1, i % 128 + 1, "x"});
    in.elementCount = 5000;
    // Only group 007 element 003 gets a code; every other device keeps an empty devtype attribute.
    in.deviceCode = [](const std::string& g, const std::string& e) {
        return g == "007" && e == "003" ? "04" : "";
    };
    const auto points = Points(BuildXmlExport(in, &lang));
    ASSERT_EQ(points.size(), 1u + 2999u)
        << "panel point + entries 1 to 3000 without the group-0 one";
    EXPECT_EQ(
        points[1],
        R"(<point objid="I-012-007-007-003" lang1="Zone-007-Dev 003" lang2="Zone-007-Element 003" devtype="04"><description1>Flur</description1>)");
    EXPECT_NE(points[2].find("devtype=\"\""), std::string::npos);
    // With two entries read, the group-0 one is skipped and the other remains, so one device point
    // plus the panel point.
    in.elementCount = 2;
    EXPECT_EQ(Points(BuildXmlExport(in, &lang)).size(), 2u) << "n bounds the entries read";
}

TEST(ExportXml, EveryDetectorOfTheExamplesBecomesADevicePoint) {
    // Elements of types outside the type classes stand in groups too: the volmar3000
    // example has such elements, so the type-class total is smaller than its list.
    const auto lang = German();
    bool uncountedSeen = false;
    for (const char* name : {"volmar1000.big", "volmar3000.big", "maximal.big"}) {
        const auto r =
            OpenProgrammingFile(std::filesystem::path(MERLUX_SOURCE_DIR) / "examples" / name);
        ASSERT_TRUE(r.Ok()) << name;
        const Installation& m = *r.installation;
        XmlExportInput in = XmlInputFromInstallation(m);
        in.zones = in.outputs = in.loopComputers = false;
        size_t devices = 0;
        // Device points are the only ones whose lang1 starts with "Zone-", as in the device point
        // expected above.
        for (const auto& p : Points(BuildXmlExport(in, &lang))) {
            devices += p.find("lang1=\"Zone-") != std::string::npos;
        }
        size_t withGroup = 0;
        for (const auto& d : m.detectorList) withGroup += d.group != 0;
        EXPECT_EQ(devices, std::min<size_t>(withGroup, 3000)) << name;
        EXPECT_EQ(DetectorPointCount(m), static_cast<int>(withGroup)) << name;
        // The flag collects over all three examples, so one example with fewer counted elements
        // than grouped detectors is enough.
        uncountedSeen |= m.elementTotal < static_cast<int>(withGroup);
    }
    EXPECT_TRUE(uncountedSeen) << "no example with uncounted types in groups";
}

// The zone number is group plus base minus 1: 7 + 1 - 1 = 7 and 1 + 256 - 1 = 256. Group 0 gives
// no zone.
TEST(ExportXml, ZonesFollowTheGroupBase) {
    const auto lang = German();
    XmlExportInput in = AllOff();
    in.zones = true;
    in.groups = {{0, "leer"}, {7, "Keller"}};
    in.groupBase = 1;
    EXPECT_EQ(
        Points(BuildXmlExport(in, &lang), "zone"),
        std::vector<std::string>{
            R"(<zone objid="Z-012-007-007" lang1="Zone-012-007-Zone 007" lang2="Meldergruppe-012-007-Meldergruppe007"><description1>Keller</description1>)"});
    in.groups = {{1, "Erste"}};
    in.groupBase = 256;
    EXPECT_EQ(
        Points(BuildXmlExport(in, &lang), "zone"),
        std::vector<std::string>{
            R"(<zone objid="Z-012-007-256" lang1="Zone-012-007-Zone 256" lang2="Meldergruppe-012-007-Meldergruppe256"><description1>Erste</description1>)"});
}

TEST(ExportXml, LanguageStringSplit) {
    struct Case {
        const char* text;
        const char* first;
        const char* second;
    };
    // As the cases show, the first part is the text before the first '%'. The second part starts
    // three characters after that '%' and runs to the next '%' or the end. So "%xyzB" gives "B",
    // while "A%12" and "A%123" have nothing left.
    const Case cases[] = {
        {"Meldergruppe", "Meldergruppe", ""},
        {"Zone%1s|Melder", "Zone", "Melder"},
        {"MG%1s|-Element%rest", "MG", "-Element"},
        {"A%", "A", ""},
        {"A%12", "A", ""},
        {"A%123", "A", ""},
        {"%xyzB", "", "B"},
        {"Ä%1s|Ö%", "Ä", "Ö"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitLangText(c.text, LangPart::First), c.first) << c.text;
        EXPECT_EQ(SplitLangText(c.text, LangPart::Second), c.second) << c.text;
    }
    EXPECT_EQ(ExportLangText(8, LangPart::First, nullptr), "") << "no library: empty label";
    // Strings longer than 254 characters come back cut to 254, and an id that is not in the table
    // gives an empty string.
    const ExportLanguage longOne({{5, std::string(300, 'z')}});
    EXPECT_EQ(longOne.String(5).size(), 254u);
    EXPECT_EQ(longOne.String(6), "");
}

TEST(ExportXml, MissingLibraryWritesNothing) {
    const auto dir = testing::FreshDir("xmlmissing");
    XmlExportInput in = AllOff();
    in.languageCode = "1053";
    // The library path is passed directly, and no file exists there. The error must name the file,
    // and no output document may be created.
    const auto r = WriteXmlExport(in, dir / "Lang_1053.dll", dir / "out.xml");
    EXPECT_FALSE(r.Ok());
    EXPECT_NE(r.error.find("Lang_1053.dll"), std::string::npos) << r.error;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.xml"));
    std::filesystem::remove_all(dir);
}

TEST(ExportPeStringTable, ReadsTheLibraryAndSurvivesEveryTruncation) {
    const auto bytes = GermanLibrary();
    const auto table = ReadPeStringTable(bytes);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->at(207), "Man. Auslösung");
    EXPECT_EQ(table->at(229), "Linienrechner");
    EXPECT_EQ(table->count(230), 0u);
    // Every prefix in steps of 7 bytes is fed to the reader. The result is ignored; only returning
    // without a crash counts. Bytes that are all 'M' must be rejected.
    for (size_t n = 0; n < bytes.size(); n += 7) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        (void)ReadPeStringTable(cut);
    }
    EXPECT_FALSE(ReadPeStringTable(std::vector<uint8_t>(100, 'M')));
}

// The label libraries the build makes: every string the export uses is there and splits
// into clean parts.
TEST(ExportXml, BuiltLabelLibrariesGiveEveryLabel) {
    // For each language code the build's library must exist and load. Every id the export uses
    // must give a non-empty first part free of '%' and '|', and the second part of 217 must start
    // with '-'.
    for (int code : kXmlCountryLanguageCodes) {
        const std::string name = ExportLanguageFileName(std::to_string(code));
        const std::filesystem::path path = std::filesystem::path(MERLUX_LANG_DIR) / name;
        ASSERT_TRUE(std::filesystem::exists(path)) << path << " not built";
        const auto lang = ExportLanguage::Load(path);
        ASSERT_TRUE(lang) << name;
        for (int k : {8, 207, 209, 214, 215, 216, 217, 218, 228, 229}) {
            const std::string first = ExportLangText(k, LangPart::First, &*lang);
            EXPECT_FALSE(first.empty()) << name << " " << k;
            EXPECT_EQ(first.find_first_of("%|"), std::string::npos) << name << " " << k;
        }
        const std::string second = ExportLangText(217, LangPart::Second, &*lang);
        EXPECT_EQ(second.rfind("-", 0), 0u) << name << ": " << second;
    }
}

TEST(ExportXmlWriter, EscapesAndDropsWhatXmlCannotCarry) {
    // Text escapes &, < and > but leaves double quotes. Attributes also escape quotes and turn
    // newline and tab into character references.
    EXPECT_EQ(XmlWriter::EscapeText("a&b<c>d\"e"), "a&amp;b&lt;c&gt;d\"e");
    EXPECT_EQ(XmlWriter::EscapeAttribute("\"x\"\n\t"), "&quot;x&quot;&#10;&#9;");
    // The literal is split after \x1F so that b is not read as another hex digit. The explicit
    // length of 4 keeps all four bytes, and the two control characters must be dropped.
    EXPECT_EQ(XmlWriter::EscapeText(std::string("a\x01\x1F"
                                                "b",
                                                4)),
              "ab");
}

}  // namespace
}  // namespace merlux
