// Places, lines and elements: record walk, addresses, type counters and look-ups.
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "model/Decoders.h"

namespace merlux {
namespace {

using nlohmann::json;
using namespace nlohmann::literals;
using namespace merlux::testing;

// Fixture for the element tests; its SetUp switches to numbered texts, so a bracketed expectation
// such as "[312]" is the number of the text the decoder chose rather than a translated word.
class ElementsTest : public merlux::testing::LangTextsTest {
  protected:
    void SetUp() override { UseNumberedTexts(); }
};

// Only places 1, 3 and 4 are described, but the image still holds all its places; the line kinds
// and module types decide the names checked below.
TEST_F(ElementsTest, PlacesAndLines) {
    const Installation m = LoadDescribed(R"({"places": [
        {"place": 1, "type": 1, "lines": [{"kind": 1, "elements": [{"type": 2}]}, {"kind": 2}, {"kind": 3}, {"kind": 0}]},
        {"place": 3, "type": 2, "lines": [{"kind": 1}, {"kind": 0}, {"kind": 3}, {"kind": 9}]},
        {"place": 4, "type": 7}]})"_json);
    // With no panelType in the description the image reads twelve places, so the undescribed ones
    // appear as empty entries.
    ASSERT_EQ(m.places.size(), 12u);
    EXPECT_EQ(m.places[0].moduleName, "[312]");
    EXPECT_EQ(m.places[3].moduleName, "");  // type 7 has no name
    EXPECT_EQ(m.LineAt(1).count, 1);
    // Line kinds 1 and 2 share text 318, and kind 3 gets text 319.
    EXPECT_EQ(m.LineAt(1).kindName, "[318]");
    EXPECT_EQ(m.LineAt(2).kindName, "[318]");
    EXPECT_EQ(m.LineAt(3).kindName, "[319]");
    for (int l = 9; l <= 12; ++l) EXPECT_EQ(m.LineAt(l).kind, 4) << l;  // module type 2
    EXPECT_EQ(m.LineAt(12).kindName, "[320]");
    // Kind 5 has no list text, so the name comes back empty instead of failing.
    EXPECT_EQ(LineKindListName(5), "");
    EXPECT_EQ(LineKindTreeName(1), "[333]");
    EXPECT_EQ(LineKindTreeName(2), "[334]");
}

TEST_F(ElementsTest, EmptyLinesTakeNoRecordsAndVolmar1000ReadsFourPlaces) {
    const char* places = R"({"panelType": %d, "places": [
        {"place": 1, "lines": [{"elements": [{"type": 1, "text": "A"}]}, {}, {"elements": [{"type": 2, "text": "B"}]}]},
        {"place": 5, "lines": [{"elements": [{"type": 3, "text": "C"}]}]}]})";
    for (int panelType : {1, 0}) {
        SCOPED_TRACE(panelType);
        // 512 bytes hold the template plus the single-digit panel type.
        char text[512];
        std::snprintf(text, sizeof text, places, panelType);
        const Installation m = LoadDescribed(json::parse(text));
        ASSERT_EQ(m.elements.size(), panelType == 1 ? 3u : 2u);
        EXPECT_EQ(m.elements[1].line, 3);
        EXPECT_EQ(m.elements[1].sequence, 1);  // line 2 consumed no record
        // Element text comes back padded past the described text, so only its first character is
        // compared.
        EXPECT_EQ(m.elements[1].text.substr(0, 1), "B");
        EXPECT_EQ(m.ElementAt(3, 1)->type, 2);
        EXPECT_EQ(m.ElementAt(2, 1), nullptr);
        EXPECT_EQ(m.ElementsOfLine(17).size(), panelType == 1 ? 1u : 0u);
    }
}

// Each case sets the group base and one element's group and number, then checks the formatted
// address, the numeric group and the count of ungrouped elements.
TEST_F(ElementsTest, Addresses) {
    struct Case {
        int groupBase, group, number;
        const char* addr;
        long groupNumber;
    };
    // The address group is group + base - 1 in three digits, so base 101 and group 1 give 101.
    // Base 1000 and group 255 give 1254, which grows to four digits. Number 0 with group 0 reads
    // 000.
    const Case cases[] = {
        {1, 5, 12, "005/012", 5}, {1, 150, 3, "150/003", 150},
        {1, 0, 0, "000/000", 0},  {101, 1, 7, "101/007", 101},
        {1, 0, 9, "000/009", 0},  {1000, 255, 128, "1254/128", 1254},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.addr);
        json d =
            json::parse(R"({"places": [{"place": 1, "lines": [{"elements": [{"type": 2}]}]}]})");
        d["groupBase"] = c.groupBase;
        d["places"][0]["lines"][0]["elements"][0]["group"] = c.group;
        d["places"][0]["lines"][0]["elements"][0]["number"] = c.number;
        const Installation m = LoadDescribed(d);
        EXPECT_EQ(m.elements[0].addr, c.addr);
        EXPECT_EQ(m.elements[0].groupNumber, c.groupNumber);
        // Only the 000/000 address counts as ungrouped. Group 0 with number 9 is not counted.
        EXPECT_EQ(m.ungrouped, std::string(c.addr) == "000/000" ? 1 : 0);
    }
}

// Thirteen elements of mixed types go on one line. Counters exist for some types only, so
// elementTotal covers just the counted ones.
TEST_F(ElementsTest, TypeCountersLeaveOutUncountedTypes) {
    json elements = json::array();
    for (int t : {1, 1, 24, 7, 15, 20, 22, 23, 21, 0, 99, 14, 19})
        elements.push_back({{"type", t}});
    json d;
    d["places"] = json::array({{{"place", 1}, {"lines", json::array({{{"elements", elements}}})}}});
    const Installation m = LoadDescribed(d);
    EXPECT_EQ(m.elements.size(), 13u);
    EXPECT_EQ(m.typeCounts[0], 2);   // WM
    EXPECT_EQ(m.typeCounts[17], 1);  // MS
    EXPECT_EQ(m.typeCounts[12], 1);  // E o. K
    EXPECT_EQ(m.typeCounts[16], 1);  // ADK ZL
    // The total of 5 is the two type-1 elements, the type-24 one and the two in slots 12 and 16.
    // The other eight elements, including types 0 and 99, add nothing.
    EXPECT_EQ(m.elementTotal, 5);
    EXPECT_EQ(m.elements[3].TypeName(), "[342]");  // ADS: named, not counted
    EXPECT_EQ(m.elements[8].TypeName(), "");       // 21: no name
    // Type 99 is unknown, so it has no short name either.
    EXPECT_EQ(m.elements[10].ShortName(), "");
}

// The static type table: short names and codes by type, text numbers for parameters A and B, and
// the class-to-type mapping with its tooltip and filter text.
TEST_F(ElementsTest, TypeTableAndParameterNames) {
    EXPECT_EQ(ShortTypeName(8), "EANÜ");
    EXPECT_EQ(ShortTypeName(24), "MS");
    EXPECT_EQ(FindElementType(24)->code2, "01");
    EXPECT_EQ(FindElementType(9)->device, "EAÜ/ÜA");
    // Type 21 has no table entry, which matches its empty TypeName above.
    EXPECT_EQ(FindElementType(21), nullptr);
    EXPECT_EQ(ElementTypeName(16), "[351]");
    EXPECT_EQ(ParamAName(0), "[359]");
    // Parameter A names run from 0 to 42 and parameter B names from 0 to 31; any higher index
    // gives an empty string.
    EXPECT_EQ(ParamAName(42), "[401]");
    EXPECT_EQ(ParamAName(43), "");
    EXPECT_EQ(ParamBName(31), "[433]");
    EXPECT_EQ(ParamBName(32), "");
    EXPECT_EQ(TypeOfClass(13), 14);
    EXPECT_EQ(ClassTooltip(18), "Multisensor anzeigen");
    EXPECT_EQ(ClassFilterText(18), 358);
    // Class 14 has no filter text, so the result is 0.
    EXPECT_EQ(ClassFilterText(14), 0);
}

// Two elements share address 5/3 (types 2 and 1); the look-ups must report the first, type 2.
TEST_F(ElementsTest, LookUpsByAddressFindTheFirstMatch) {
    const Installation m = LoadDescribed(R"({"places": [
        {"place": 1, "lines": [{"elements": [{"type": 2, "group": 5, "number": 3},
                                             {"type": 24, "group": 5, "number": 4}]},
                               {"elements": [{"type": 1, "group": 5, "number": 3}]}]}]})"_json);
    // With the last argument true, the short forms "5" and "3" find 005/003. With false, only the
    // three-digit form written out matches.
    EXPECT_EQ(ShortTypeByAddress(m, "5", "3", true), "OM");
    EXPECT_EQ(ShortTypeByAddress(m, "5", "3", false), "");
    EXPECT_EQ(ShortTypeByAddress(m, "005", "003", false), "OM");
    // XmlCodeByAddress returns the matched type's code2, "01" for type 24, as in the table test.
    EXPECT_EQ(XmlCodeByAddress(m, "5", "4", true), "01");
    EXPECT_TRUE(IsMultisensor(m, "5", "4"));
    EXPECT_FALSE(IsMultisensor(m, "5", "3"));
    // An address no element has gives an empty string.
    EXPECT_EQ(ShortTypeByAddress(m, "6", "1", true), "");
}

}  // namespace
}  // namespace merlux
