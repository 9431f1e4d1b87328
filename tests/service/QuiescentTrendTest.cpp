// Quiescent values: the value texts by kind, the trend buffer's bound, and polling paced by
// the answers with exactly one stop request.
#include <gtest/gtest.h>

#include "DisplayTelegrams.h"
#include "draw/RecordingCanvas.h"
#include "service/QuiescentTrend.h"
#include "service/TrendChart.h"

namespace merlux::service::test {
namespace {

// For kind 0x00, values up to 100 show as they are, and values above 100 show as value − 256 (101
// → −155, 255 → −1). Kind 0x02 appends " C" and signs only the label (250 → −6). Kind 0x01 keeps
// both texts raw. Kinds 0x10 and 0x12 sign only the label. Kind 0x03 is unknown and gives empty
// texts.
TEST(QuiescentValue, TextsByKind) {
    struct Case {
        int value, kind;
        bool known;
        const char* tooltip;
        const char* label;
    } cases[] = {
        {100, 0x00, true, "R: 100", "R: 100"},  {101, 0x00, true, "R: -155", "R: -155"},
        {0, 0x00, true, "R: 0", "R: 0"},        {255, 0x00, true, "R: -1", "R: -1"},
        {23, 0x02, true, "R: 23 C", "R: 23 C"}, {250, 0x02, true, "R: 250 C", "R: -6 C"},
        {250, 0x01, true, "R: 250", "R: 250"},  {250, 0x10, true, "R: 250", "R: -6"},
        {250, 0x12, true, "R: 250", "R: -6"},   {40, 0x03, false, "", ""},
    };
    for (const Case& c : cases) {
        const TrendTexts t = TrendTextsFor(c.value, c.kind, "R: ");
        EXPECT_EQ(t.known, c.known) << c.value << "/" << c.kind;
        EXPECT_EQ(t.tooltip, c.tooltip) << c.value << "/" << c.kind;
        EXPECT_EQ(t.label, c.label) << c.value << "/" << c.kind;
    }
}

// The buffer starts as {0}. SetValue returns false and stores nothing outside 0..100. After 177
// more values it holds 179. The 180th value drops the initial 0, which leaves the first accepted
// value, 100, at the front.
TEST(TrendBuffer, HoldsAtMost179ValuesAndDropsTheOldest) {
    TrendBuffer b(kTrendInnerWidth, kTrendStepUnits);
    EXPECT_EQ(b.Values(), std::vector<float>{0.0f}) << "starts with one 0";
    EXPECT_TRUE(b.SetValue(100));
    EXPECT_FALSE(b.SetValue(101)) << "above the range: not drawn";
    EXPECT_FALSE(b.SetValue(-1));
    EXPECT_EQ(b.Values().size(), 2u);
    for (int i = 0; i < 177; ++i) b.SetValue(i % 50);
    ASSERT_EQ(b.Values().size(), 179u);
    EXPECT_EQ(b.Values().front(), 0.0f);
    b.SetValue(77);  // the 180th value, the first 0 counted
    EXPECT_EQ(b.Values().size(), 179u);
    EXPECT_EQ(b.Values().front(), 100.0f) << "the oldest went";
    EXPECT_EQ(b.Values().back(), 77.0f);
}

TEST(QuiescentPoll, AnswersPaceTheRequestsAndCloseStopsOnce) {
    std::vector<link::CommandTelegram> sent;
    std::vector<bool> wanted;
    QuiescentPoll poll([&](const link::CommandTelegram& c) { sent.push_back(c); },
                       [&](bool on) { wanted.push_back(on); });
    // Open queues exactly one start request at the queue's end: code 0x6F in byte 6, group in byte
    // 7, element in byte 8, and 0x01 in byte 9. It also reports that the answers are wanted.
    poll.Open(12, 5);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes[6], 0x6F);
    EXPECT_EQ(sent[0].bytes[7], 12);
    EXPECT_EQ(sent[0].bytes[8], 5);
    EXPECT_EQ(sent[0].bytes[9], 0x01);
    EXPECT_EQ(sent[0].place, link::QueuePlace::End);

    // An answer for another element is neither returned nor used to pace. The request for 12/5
    // stays outstanding, so nothing new is sent.
    EXPECT_FALSE(poll.Take(Telegram(0x10, 0x6F, {3, 9, 42, 0x00}, 0x0F)))
        << "another element's answer is not drawn";
    EXPECT_EQ(sent.size(), 1u) << "and asks nothing: the request for 12/5 is still out";
    // The matching answer is returned and triggers the next request at once, even when its kind
    // has no text.
    const std::optional<QuiescentAnswer> a =
        poll.Take(Telegram(0x10, 0x6F, {12, 5, 42, 0x07}, 0x0F));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->value, 42);
    EXPECT_EQ(a->kind, 7);
    ASSERT_EQ(sent.size(), 2u) << "an unknown kind still asks again";
    EXPECT_EQ(sent[1].bytes[7], 12);

    // Close sends a single stop request (byte 9 0xFF) for the element that was open. The second
    // Close sends nothing. The wanted callback ends with false, and later answers are ignored.
    poll.Close();
    poll.Close();
    ASSERT_EQ(sent.size(), 3u) << "exactly one stop request";
    EXPECT_EQ(sent[2].bytes[9], 0xFF);
    EXPECT_EQ(sent[2].bytes[7], 12);
    EXPECT_EQ(wanted, (std::vector<bool>{true, false}));
    EXPECT_FALSE(poll.Take(Telegram(0x10, 0x6F, {12, 5, 42, 0x00}, 0x0F)));
    EXPECT_EQ(sent.size(), 3u) << "a late answer after closing asks nothing";
}

// A multi-sensor answers each request twice (temperature, then smoke value): the pair is one
// turn, whether the caller said so or the answers showed it.
TEST(QuiescentPoll, AMultiSensorsPairIsOneTurn) {
    // Counts include the request from Open. When told, a temperature answer waits and the smoke
    // value after it asks, giving 1,2,2,3. When not told, the first temperature asks again (2).
    // The smoke value then shows the pair and does not ask (2), and from then on only smoke values
    // ask. A detector that only ever answers temperature asks after each answer.
    struct Case {
        bool told;
        std::vector<int> kinds;  // answers of element 1/7, in order
        std::vector<int> asked;  // requests sent after each answer (cumulative, open included)
    } cases[] = {
        {true, {0x02, 0x00, 0x02, 0x00}, {1, 2, 2, 3}},
        // Not told: the first temperature asks again, the smoke value after it shows the pair.
        {false, {0x02, 0x00, 0x02, 0x00, 0x02, 0x00}, {2, 2, 2, 3, 3, 4}},
        // A plain temperature detector is asked again after each answer.
        {false, {0x02, 0x02, 0x02}, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        int sent = 0;
        // The wanted callback may be null.
        QuiescentPoll poll([&](const link::CommandTelegram&) { ++sent; }, nullptr);
        poll.Open(1, 7, c.told);
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            EXPECT_TRUE(poll.Take(QuiescentAnswer{1, 7, 20, c.kinds[i]}));
            EXPECT_EQ(sent, c.asked[i]) << "told " << c.told << ", answer " << i;
        }
    }
}

}  // namespace
}  // namespace merlux::service::test

namespace merlux::service::test {
namespace {

// A 1000 × 1000 inner area keeps the expected coordinates round.
ChartStyle TrendStyle() {
    ChartStyle s;
    s.backColor = 0x000000;
    s.gridColor = 0x0000FF;
    s.innerWidth = 1000;
    s.innerHeight = 1000;
    return s;
}

// The grid comes first: 7 horizontal and 6 vertical lines. Three values give two segments, each 30
// units wide, ending at x = 1000. y is 1000 − value × 10, so 50 lies at 500. Only a rise gets a
// number, placed at the segment's start x, 140 above the new value (500 − 140), in red.
TEST(TrendChart, GridThenSegmentsEndingAtTheRightEdge) {
    draw::RecordingCanvas c;
    DrawTrendChart(c, TrendStyle(), {0.0f, 50.0f, 50.0f});
    const auto lines = c.OfKind(draw::OpKind::Line);
    // Horizontal grid at 1000, 850, ..., 100 (7 lines), vertical at 149, 299, ..., 899 (6).
    ASSERT_EQ(lines.size(), 7u + 6u + 2u);
    EXPECT_EQ(lines[0].From, (draw::Point{0, 1000}));
    EXPECT_EQ(lines[7].From, (draw::Point{149, 0}));
    const auto& rise = lines[13];
    EXPECT_EQ(rise.From, (draw::Point{940, 1000}));
    EXPECT_EQ(rise.To, (draw::Point{970, 500}));
    const auto& flat = lines[14];
    EXPECT_EQ(flat.From, (draw::Point{970, 500}));
    EXPECT_EQ(flat.To, (draw::Point{1000, 500})) << "the newest value sits at the right edge";
    EXPECT_EQ(c.Texts(), std::vector<std::string>{"50"}) << "a flat segment has no number";
    const auto label = c.FindText("50");
    EXPECT_EQ(label->From, (draw::Point{940, 1000 - 500 - 140})) << "above a rise";
    EXPECT_EQ(label->TextColour, (draw::Rgb{255, 0, 0}));
}

// For a fall (80 → 20), the number sits at the segment's start x (970) at the new value's height
// (800), so it lands below the line.
TEST(TrendChart, AFallWritesItsNumberBelow) {
    draw::RecordingCanvas c;
    DrawTrendChart(c, TrendStyle(), {80.0f, 20.0f});
    EXPECT_EQ(c.FindText("20")->From, (draw::Point{970, 800}));
}

// The key must be two three-digit fields separated by a slash. The group index is the shown group
// − base + 1: 012 with base 1 → 12, and 101 with base 100 → 2. Short or empty keys fail.
TEST(QuiescentValue, ElementFromTheAddressKey) {
    int g = 0, e = 0;
    EXPECT_TRUE(ElementFromKey("012/005", 1, g, e));
    EXPECT_EQ(g, 12);
    EXPECT_EQ(e, 5);
    EXPECT_TRUE(ElementFromKey("101/003", 100, g, e));
    EXPECT_EQ(g, 2) << "shown 101 with group base 100 is index 2";
    EXPECT_FALSE(ElementFromKey("12/5", 1, g, e));
    EXPECT_FALSE(ElementFromKey("", 1, g, e));
}

}  // namespace
}  // namespace merlux::service::test
