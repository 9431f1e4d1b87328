// Control links, outputs, element outputs and the control and alarm device tables.
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "model/Decoders.h"

namespace merlux {
namespace {

using nlohmann::json;
using namespace nlohmann::literals;
using namespace merlux::testing;

// Each test runs with numbered language texts switched on in SetUp, and the bracketed values in
// the expectations come from that mode.
class ControlsTest : public merlux::testing::LangTextsTest {
  protected:
    void SetUp() override { UseNumberedTexts(); }
};

TEST_F(ControlsTest, DelayTable) {
    // The table steps 5 seconds per index up to 36 (36 × 5 = 180 sec.). It then steps one minute
    // per index from 37 to 48 (4 to 15 min.), and five minutes per index from 49 (57 gives 20 + 8
    // × 5 = 60 min.). Indexes 58 and above give an empty text.
    const std::pair<int, const char*> cases[] = {
        {0, "0 sec."},   {1, "5 sec."},   {36, "180 sec."}, {37, "4 min."}, {48, "15 min."},
        {49, "20 min."}, {50, "25 min."}, {57, "60 min."},  {58, ""},       {255, ""}};
    for (const auto& [index, text] : cases) EXPECT_EQ(DelayText(index), text) << index;
}

TEST_F(ControlsTest, ControlLinks) {
    // Five link records, each placed at index number - 1. Record 5 has kind 0.
    const Installation m =
        LoadDescribed(R"({"groupBase": 1, "controlBase": 0, "alarmBase": 10, "links": [
        {"number": 1, "kind": 9, "detail": 2, "delay": 37, "delay2": 255, "source": 1, "source2": 0, "targetKind": 0, "target": 4, "mode": 1, "extra": 3},
        {"number": 2, "kind": 13, "source": 1, "targetKind": 1, "target": 2, "mode": 2},
        {"number": 3, "kind": 14, "source": 5, "targetKind": 2, "target": 7, "mode": 3, "detail": 120, "delay": 58},
        {"number": 5, "kind": 0, "source": 9},
        {"number": 2000, "kind": 31, "extra": 5, "targetKind": 10}]})"_json);
    // Only the four records with a nonzero kind are counted. The table holds 2000 slots, record
    // 2000 being the last.
    EXPECT_EQ(m.linkCount, 4);
    ASSERT_EQ(m.links.size(), 2000u);
    EXPECT_FALSE(m.links[4].InUse());  // byte 0 = 0: free, whatever else it holds
    using Cols = std::array<std::string, 10>;
    const ControlLink& l1 = m.links[0];
    EXPECT_EQ(l1.raw[4], 1);  // kind 9: group base 1 + 1 - 1
    EXPECT_EQ(l1.raw[7], 4);  // control base 0 + 4
    // Column 3 is DelayText(37), and column 6 is empty as DelayText(255) is for delay2.
    EXPECT_EQ(l1.columns,
              (Cols{"3", "[448]", "[472]", "4 min.", "[581]", "1", "", "[571]", "4", "[583]"}));
    const ControlLink& l2 = m.links[1];
    EXPECT_EQ(l2.raw[4], 1);   // kind 13: control base 0 + 1
    EXPECT_EQ(l2.raw[7], 12);  // alarm device: alarm base 10 + 2
    EXPECT_EQ(l2.columns[9], "[584]");
    const ControlLink& l3 = m.links[2];
    EXPECT_EQ(l3.raw[4], 15);      // kind 14: alarm base 10 + 5
    EXPECT_EQ(l3.raw[7], 7);       // byte 6 = 2: the value
    EXPECT_EQ(l3.columns[2], "");  // detail 120 beyond the table
    EXPECT_EQ(l3.columns[3], "");  // delay index 58
    EXPECT_EQ(l3.columns[7], "[573]");
    EXPECT_EQ(l3.columns[9], "");
    const ControlLink& last = m.links[1999];
    EXPECT_EQ(last.columns[0], "");  // link 2000 never shows byte 9
    EXPECT_EQ(last.columns[1], "");  // kind 31 has no name
    EXPECT_EQ(last.columns[7], "");  // byte 6 = 10 beyond the table
}

TEST_F(ControlsTest, NoOutputsWhenTheFirstRecordHasNoNumber) {
    // Two outputs are described, then the first record's number byte is zeroed. The loader yields
    // no outputs at all, though the second record is still whole.
    auto bytes = Build(R"({"outputs": [{"type": 0, "number": 4}, {"type": 0, "number": 5}]})"_json);
    bytes[offsets::kOutputs + 1] = 0;
    EXPECT_TRUE(Load(bytes).outputs.empty());
}

TEST_F(ControlsTest, OutputNames) {
    // Type 0 numbers 1 to 16 map to texts. Numbers 17 to 128 fall on relay boards (number - 1) /
    // 16: 17 and 32 give 1, 33 gives 2, and 128 gives 127 / 16 = 7; 129 is out of range. The
    // trailing space belongs to the board name. Type 4 covers numbers 1 to 240, with 240 giving
    // place 12, and type 6 has no name.
    const std::tuple<int, int, std::string> cases[] = {{0, 1, "[883]"},
                                                       {0, 3, "[883]"},
                                                       {0, 4, "[867]"},
                                                       {0, 16, "[879]"},
                                                       {0, 17, "Relaispl. 1 "},
                                                       {0, 32, "Relaispl. 1 "},
                                                       {0, 33, "Relaispl. 2 "},
                                                       {0, 128, "Relaispl. 7 "},
                                                       {0, 129, ""},
                                                       {1, 9, "[880]"},
                                                       {2, 3, "Ausgang Platz 3"},
                                                       {3, 1, "[891]"},
                                                       {4, 1, "Ausgang Platz 1"},
                                                       {4, 240, "Ausgang Platz 12"},
                                                       {4, 241, ""},
                                                       {5, 2, "[904]"},
                                                       {6, 1, ""}};
    for (const auto& [r1, r2, name] : cases) EXPECT_EQ(OutputName(r1, r2), name) << r1 << "/" << r2;
}

TEST_F(ControlsTest, OutputViewAndElementOutputs) {
    // Three places of four lines each, and seven outputs: six of type 2 and one of type 0.
    const Installation m = LoadDescribed(R"({"controlBase": 100, "alarmBase": 0,
        "places": [{"place": 1, "lines": [{"kind": 0}, {"kind": 0}, {"kind": 0}, {"kind": 0}]},
                   {"place": 2, "lines": [{"kind": 1}, {"kind": 2}, {"kind": 1}, {"kind": 2}]},
                   {"place": 3, "lines": [{"kind": 3}, {"kind": 3}, {"kind": 3}, {"kind": 3}]}],
        "outputs": [
          {"type": 2, "number": 1, "r3": 70, "sourceKind": 1, "source": 3},
          {"type": 2, "number": 2, "r3": 70, "sourceKind": 2, "source": 4},
          {"type": 2, "number": 1, "r3": 200, "sourceKind": 9, "source": 4},
          {"type": 2, "number": 2, "r3": 200, "sourceKind": 0, "source": 0},
          {"type": 2, "number": 3, "r3": 150, "sourceKind": 6, "source": 1},
          {"type": 2, "number": 1, "r3": 0},
          {"type": 0, "number": 4, "sourceKind": 1, "source": 3, "mode": 2, "pulse": 3, "option8": 1,
           "option9": 1, "r11": 7, "r13": 0, "option14": 2, "option15": 0}]})"_json);
    ASSERT_EQ(m.outputs.size(), 7u);
    using View = std::array<std::string, 13>;
    EXPECT_EQ(m.outputs[0].view, (View{"[843]", "AS 2", "7", "[848]", "3", "[858]", "[865]",
                                       "0,5/0,5", "[862]", "", "[862]", "", "[862]"}));
    EXPECT_EQ(m.outputs[0].name, "Ausgang Platz 1");
    EXPECT_EQ(m.outputs[1].view[1], "AS 1-2");
    EXPECT_EQ(m.outputs[1].view[2], "70");
    EXPECT_EQ(m.outputs[1].view[4], "104");  // control base 100 + 4
    EXPECT_EQ(m.outputs[2].view[1], "AS 4");
    EXPECT_EQ(m.outputs[2].view[2], "10");
    EXPECT_EQ(m.outputs[2].view[4], "104");  // kind 9 counts from the control base too
    EXPECT_EQ(m.outputs[3].view[1], "AS 3-4");
    EXPECT_EQ(m.outputs[3].view[2], "73");
    EXPECT_EQ(m.outputs[3].view[4], "");
    EXPECT_EQ(m.outputs[3].view[5], "");  // no source: no mode and options
    EXPECT_EQ(m.outputs[5].view[2], "");  // R3 = 0: no position
    EXPECT_EQ(m.outputs[6].view, (View{"[841]", "4", "", "[848]", "3", "[860]", "[866]", "1,0/0,5",
                                       "[863]", "7", "[864]", "", "[862]"}));

    using EO = std::array<std::string, 6>;
    // One element output per type 2 record, in record order, and none for the type 0 record.
    ASSERT_EQ(m.elementOutputs.size(), 6u);
    EXPECT_EQ(m.elementOutputs[0], (EO{"[881]", "[848]", "3", "7", "1", "2"}));
    EXPECT_EQ(m.elementOutputs[1], (EO{"[881]", "[849]", "104", "70", "2", "1"}));
    EXPECT_EQ(m.elementOutputs[2], (EO{"[881]", "[856]", "4", "10", "1", "4"}));  // kind 9: bare R5
    EXPECT_EQ(m.elementOutputs[3], (EO{"[881]", "[847]", "0", "73", "2", "3"}));
    EXPECT_EQ(m.elementOutputs[4], (EO{"[881]", "[853]", "1", "", "3", "1"}));  // kind 3 line
    EXPECT_EQ(m.elementOutputs[5], (EO{"[881]", "[847]", "0", "0", "1", "1"}));
}

TEST_F(ControlsTest, ControlAndAlarmTablesFromTheOutputs) {
    // Relay board 1 lies in records 3 to 5 as relays 17 to 19: d = 3 - 17 = -14, so record
    // 4 is relay 4 - 16 + 14 = 2.
    const Installation m = LoadDescribed(R"({"controlBase": 0, "alarmBase": 0,
        "controls": [{"index": 1, "text": "Lüftung AUS"}],
        "alarms": [{"index": 3, "text": "Hupen"}],
        "outputs": [
          {"type": 0, "number": 4, "sourceKind": 2, "source": 1},
          {"type": 1, "number": 1, "sourceKind": 1, "source": 3},
          {"type": 0, "number": 17, "sourceKind": 6, "source": 2},
          {"type": 0, "number": 18, "sourceKind": 9, "source": 1},
          {"type": 0, "number": 19, "sourceKind": 1, "source": 3},
          {"type": 0, "number": 5, "sourceKind": 3, "source": 4},
          {"type": 0, "number": 6, "sourceKind": 10, "source": 0}]})"_json);
    // Controls are named by outputs with source kinds 2, 6 and 9, alarms by source kind 1, and
    // kind 3 names none. A row lists its naming outputs in record order, and its kind is the
    // source kind of the last one. Control 1 is named by number 4 ([867], as in the output-name
    // test) and by relay 18 (board 1, relay 2), so its kind is 9.
    const ControlRow& c1 = m.controls[0];
    EXPECT_EQ(c1.number, 1);
    EXPECT_EQ(c1.text, "Lüftung AUS" + std::string(29, ' '));
    EXPECT_EQ(c1.kind, 9);  // the last output naming it
    EXPECT_EQ(c1.outputs, "[867],Relaispl. 1 ,Rel. 2");
    EXPECT_EQ(m.controls[1].KindText(), "6");
    // Control 2 is named only by relay 17, the first relay on board 1.
    EXPECT_EQ(m.controls[1].outputs, "Relaispl. 1 ,Rel. 1");
    EXPECT_EQ(m.controls[3].kind, 0);  // source kind 3 names no control
    // Alarm 3 is named by the type 1 output and by relay 19. A row with no naming output keeps
    // kind 0 and shows an empty kind text.
    const ControlRow& a3 = m.alarms[2];
    EXPECT_EQ(a3.number, 3);
    EXPECT_EQ(a3.kind, 1);
    EXPECT_EQ(a3.outputs, "[880],Relaispl. 1 ,Rel. 3");
    EXPECT_EQ(m.alarms[0].KindText(), "");
    // The table has rows for indexes that were never described, numbered from 1, so the 255th row
    // has number 255.
    EXPECT_EQ(m.alarms[254].number, 255);
}

}  // namespace
}  // namespace merlux
