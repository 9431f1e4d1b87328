// Paced repaints: a burst of requests repaints once at once and once more when the interval
// ends; a quiet interval repaints nothing, and the next request shows at once.
#include <gtest/gtest.h>

#include "app/widgets/RepaintPacer.h"

namespace merlux {
namespace {

TEST(RepaintPacer, BurstShowsAtOnceAndOnceMoreAtTheIntervalsEnd) {
    int shown = 0;
    RepaintPacer pacer([&] { ++shown; });
    for (int i = 0; i < 200; ++i) pacer.Request();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(pacer.IntervalRunning());
    EXPECT_TRUE(pacer.Waiting());
    pacer.Tick();  // the interval ends
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(pacer.IntervalRunning());
    // Quiet through the next interval: no repaint, and the next request shows at once.
    pacer.Tick();
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(pacer.IntervalRunning());
    pacer.Request();
    EXPECT_EQ(shown, 3);
    // A reset (the link closed) drops the waiting request.
    pacer.Request();
    pacer.Reset();
    pacer.Tick();
    EXPECT_EQ(shown, 3);
    EXPECT_FALSE(pacer.IntervalRunning());
}

}  // namespace
}  // namespace merlux
