// The activity indicator's pacing: a burst of steps repaints once at once and once more
// with the latest step when the interval ends; a quiet link repaints nothing.
#include <gtest/gtest.h>

#include <vector>

#include "app/widgets/ActivityPacer.h"

namespace merlux {
namespace {

TEST(ActivityPacer, BurstShowsFirstAndLatestOnly) {
    std::vector<std::pair<int, int>> shown;
    ActivityPacer pacer([&](int tray, int bar) { shown.emplace_back(tray, bar); });
    for (int i = 0; i < 200; ++i) pacer.Step(i % 6, i % 10);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::make_pair(0, 0));
    EXPECT_TRUE(pacer.IntervalRunning());
    pacer.Tick();  // the interval ends
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], std::make_pair(199 % 6, 199 % 10));
    EXPECT_TRUE(pacer.IntervalRunning());
    // Quiet through the next interval: no repaint, and the next step shows at once.
    pacer.Tick();
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_FALSE(pacer.IntervalRunning());
    pacer.Step(3, 4);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2], std::make_pair(3, 4));
    // A reset (the link closed) drops the waiting step.
    pacer.Step(5, 5);
    pacer.Reset();
    pacer.Tick();
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_FALSE(pacer.IntervalRunning());
}

}  // namespace
}  // namespace merlux
