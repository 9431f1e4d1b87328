// Detector groups: the raw and decoded tables, free numbers, and the detector list.
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "model/Decoders.h"

namespace merlux {
namespace {

using nlohmann::json;
using namespace nlohmann::literals;
using namespace merlux::testing;

// Fixture for the group tests; numbered texts make decoded kinds and options read as "[n]".
class GroupsTest : public merlux::testing::LangTextsTest {
  protected:
    void SetUp() override { UseNumberedTexts(); }
};

// With no group records, all 255 group numbers are free, running from the base 40 to 40+254 = 294.
TEST_F(GroupsTest, NoGroups) {
    const Installation m = LoadDescribed(json{{"groupBase", 40}});
    EXPECT_EQ(m.usedGroups, 0);
    ASSERT_EQ(m.freeGroups.size(), 255u);
    EXPECT_EQ(m.freeGroups.front(), 40);
    EXPECT_EQ(m.freeGroups.back(), 294);
    // An unused row shows "0" in its numeric columns and an empty column 2. Its text column keeps
    // the 40 zero bytes as read.
    const GroupRow& row = m.Group(17);
    EXPECT_EQ(row.columns[0], "0");
    EXPECT_EQ(row.columns[1], "0");
    EXPECT_EQ(row.columns[5], "0");
    EXPECT_EQ(row.columns[2], "");
    EXPECT_EQ(row.columns[9], std::string(40, '\0'));
}

// Columns 2 and 6 show 0 as "-" and 1 as "+"; any other byte is shown as its eight bits. Kind 0, 1
// and 2 map to texts 324 to 326, and option 1 and 2 to texts 327 and 328. Other kinds and options
// show their digits.
TEST_F(GroupsTest, DecodedColumns) {
    const Installation m = LoadDescribed(R"({"groups": [
        {"index": 1, "elements": 4, "flags": 0, "kind": 0, "value4": 0, "value5": 3, "flags2": 1, "option": 0, "value8": 0, "text": "Küche"},
        {"index": 7, "elements": 0, "flags": 1, "kind": 1, "value4": 9, "value5": 0, "flags2": 0, "option": 1, "value8": 2},
        {"index": 120, "flags": 12, "kind": 2, "option": 2, "flags2": 255},
        {"index": 121, "kind": 3, "option": 17}]})"_json);
    // Four records are used, leaving 255 - 4 = 251 free numbers.
    EXPECT_EQ(m.usedGroups, 4);
    EXPECT_EQ(m.freeGroups.size(), 251u);
    using Cols = std::array<std::string, 10>;
    // Index 1 with the default base 1 shows as 001. The zero values in columns 4, 7 and 8 show
    // "-", and the text is padded with spaces to 40 bytes.
    EXPECT_EQ(m.Group(1).columns, (Cols{"001", "4", "-", "[324]", "-", "3", "+", "-", "-",
                                        "Küche" + std::string(35, ' ')}));
    EXPECT_EQ(m.Group(7).columns[0], "007");
    EXPECT_EQ(m.Group(7).columns[2], "+");
    EXPECT_EQ(m.Group(7).columns[3], "[325]");
    EXPECT_EQ(m.Group(7).columns[4], "9");
    EXPECT_EQ(m.Group(7).columns[7], "[327]");
    EXPECT_EQ(m.Group(7).columns[8], "2");
    EXPECT_EQ(m.Group(120).columns[0], "120");
    EXPECT_EQ(m.Group(120).columns[2], "00001100");  // the flag byte's own bits
    EXPECT_EQ(m.Group(120).columns[6], "11111111");
    EXPECT_EQ(m.Group(120).columns[3], "[326]");
    EXPECT_EQ(m.Group(120).columns[7], "[328]");
    EXPECT_EQ(m.Group(121).columns[3], "3");
    EXPECT_EQ(m.Group(121).columns[7], "17");
    // raw keeps the nine record bytes undecoded, in record order.
    EXPECT_EQ(m.Group(7).raw, (std::array<int, 9>{7, 0, 1, 1, 9, 0, 0, 1, 2}));
}

// With base 101, index i shows as 100+i. A record whose group field names another index moves its
// fields there.
TEST_F(GroupsTest, GroupBaseAndARecordNamingAnotherIndex) {
    const Installation m = LoadDescribed(R"({"groupBase": 101, "groups": [
        {"index": 1, "text": "eins"},
        {"index": 3, "group": 9, "elements": 5, "text": "drei"}]})"_json);
    EXPECT_EQ(m.Group(1).columns[0], "101");
    // Record 3 names index 9: its fields go to row 9, its text stays in row 3.
    EXPECT_EQ(m.Group(3).columns[0], "0");
    EXPECT_EQ(m.Group(3).columns[9].substr(0, 4), "drei");
    EXPECT_EQ(m.Group(9).columns[0], "109");
    EXPECT_EQ(m.Group(9).columns[1], "5");
    EXPECT_EQ(m.Group(9).columns[9], std::string(40, '\0'));
    EXPECT_EQ(m.usedGroups, 2);
    // Index 2 is free and shows as 102, followed by 103.
    EXPECT_EQ(m.freeGroups[0], 102);
    EXPECT_EQ(m.freeGroups[1], 103);  // index 3 is free: its record named 9
    ASSERT_NE(GroupByNumber(m, 109), nullptr);
    EXPECT_EQ(GroupByNumber(m, 109)->index, 9);
    // 100 is below the base, and 356 is past the last number 101+254 = 355, so both give nullptr.
    EXPECT_EQ(GroupByNumber(m, 100), nullptr);
    EXPECT_EQ(GroupByNumber(m, 356), nullptr);
}

// Group 1 announces 5 elements but only number 2 exists, and group 3 announces none, so 3/1 is
// never listed.
TEST_F(GroupsTest, DetectorListInGroupAndElementOrder) {
    // Group 2's count (2) stops its rows after two; numbers without an element are skipped;
    // a second element with the same address is left out; elements of no group never appear.
    const Installation m = LoadDescribed(R"({
        "places": [{"place": 1, "lines": [{"elements": [
            {"type": 2, "group": 2, "number": 5, "text": "2/5"},
            {"type": 2, "group": 1, "number": 2, "text": "1/2"},
            {"type": 2, "group": 2, "number": 1, "text": "2/1"},
            {"type": 2, "group": 2, "number": 3, "text": "2/3"},
            {"type": 2, "group": 1, "number": 2, "text": "1/2 again"},
            {"type": 2, "group": 0, "number": 0, "text": "none"},
            {"type": 2, "group": 3, "number": 1, "text": "3/1"}]}]}],
        "groups": [{"index": 1, "elements": 5}, {"index": 2, "elements": 2}, {"index": 3, "elements": 0}]
    })"_json);
    std::vector<std::tuple<int, int, std::string>> rows;
    for (const DetectorRow& r : m.detectorList)
        rows.emplace_back(r.group, r.element, r.text.substr(0, 3));
    using Row = std::tuple<int, int, std::string>;
    EXPECT_EQ(rows, (std::vector<Row>{{1, 2, "1/2"}, {2, 1, "2/1"}, {2, 3, "2/3"}}));
    EXPECT_TRUE(m.detectorList[0].quiescent.empty());
}

}  // namespace
}  // namespace merlux
