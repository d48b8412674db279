// Frame pacing on a simulated clock.
#include <string>

#include <gtest/gtest.h>

#include "host/frame_hook.h"
#include "host/pacing.h"
#include "host/runtime.h"
#include "host/settings/settings.h"
#include "tests/support/fixtures.h"

namespace {

u64 fake_now = 0;
u64 fake_slept = 0;
u64 clock_now() {
    return fake_now;
}
void clock_sleep(u64 ns) {
    fake_now += ns;
    fake_slept += ns;
}

class Pacing : public ::testing::Test {
protected:
    void SetUp() override {
        test_reset_process_state();
        fake_now = 1'000'000'000;
        fake_slept = 0;
        pace_clock = PaceClock{clock_now, clock_sleep};
    }
    void TearDown() override { test_reset_process_state(); }
};

TEST(PaceRate, TheDisplayRateCountsOnlyNearTheConsoles) {
    const struct {
        double hz;
        u8 ok;
        u64 period;
    } cases[] = {
        {59.94, 1, 16'683'350}, {60.0, 1, 16'666'666}, {58.5, 1, 17'094'017}, {61.5, 1, 16'260'162},
        {75.0, 0, 16'639'267},  {58.4, 0, 16'639'267}, {0.0, 0, 16'639'267},
    };
    for (const auto& c : cases) {
        const PaceRate r = pace_rate_for_display(c.hz);
        EXPECT_EQ(r.display_ok, c.ok) << c.hz;
        EXPECT_EQ(r.period_ns, c.period) << c.hz;
        EXPECT_DOUBLE_EQ(r.rate, c.ok ? c.hz : 60.0988) << c.hz;
    }
}

TEST_F(Pacing, TheClockKeepsAnAbsoluteDeadline) {
    pace_frame(1);  // the first frame starts the clock from now
    const u64 start = fake_now - HOST_CONSOLE_PERIOD_NS;
    for (int i = 0; i < 9; ++i) {
        fake_now += 3'000'000;  // work shorter than a frame
        pace_frame(1);
    }
    EXPECT_EQ(fake_now, start + 10 * HOST_CONSOLE_PERIOD_NS);
    EXPECT_EQ(pace_game_frames, 10u);
    EXPECT_EQ(pace_late_frames, 0u);
}

TEST_F(Pacing, LateMeansMoreThanHalfAPeriodPastTheDeadline) {
    pace_frame(1);                  // sleeps until the deadline
    fake_now += 8'000'000;          // this frame ends 8 ms after its deadline
    pace_frame(1);
    EXPECT_EQ(pace_late_frames, 0u);
    fake_now += 9'000'000;          // 9 ms after
    pace_frame(1);
    EXPECT_EQ(pace_late_frames, 1u);
    fake_now += 9'000'000;
    pace_frame(0);  // menu passes are never late, nor counted
    EXPECT_EQ(pace_late_frames, 1u);
    EXPECT_EQ(pace_game_frames, 3u);
}

TEST_F(Pacing, AStallRestartsTheClockFromNowWithoutABurst) {
    pace_frame(1);
    fake_now += 100'000'000;
    fake_slept = 0;
    pace_frame(1);
    EXPECT_EQ(fake_slept, HOST_CONSOLE_PERIOD_NS);  // paced from now: a full frame, no catching up
    EXPECT_EQ(pace_deadline_ns, fake_now);
}

TEST_F(Pacing, FastForwardDividesThePeriod) {
    host_settings.FastForward = 3;
    pace_set_fast_forward(1);
    pace_frame(1);
    const u64 t0 = fake_now;
    pace_frame(1);
    EXPECT_EQ(fake_now - t0, 5'546'422u);
    EXPECT_EQ(pace_last_ns, 0u);
    // At most one picture every 16 ms.
    EXPECT_TRUE(pace_present_begin(fake_now));
    EXPECT_FALSE(pace_present_begin(fake_now + 15'999'999));
    EXPECT_TRUE(pace_present_begin(fake_now + 16'000'000));
}

TEST_F(Pacing, ASlowDisplayDropsVsyncForTheClock) {
    host_vsync_active = 1;
    for (int i = 0; i <= 120; ++i) {
        pace_frame(1);
        EXPECT_EQ(fake_slept, 0u);  // vsync waits in the present, pacing does not sleep
        fake_now += 20'000'000;     // 50 frames a second
    }
    EXPECT_EQ(host_vsync_active, 0);
    fake_now += 1'000'000;
    pace_frame(1);
    EXPECT_GT(fake_slept, 0u);  // the clock paces from now on
}

TEST_F(Pacing, APresentThatDoesNotWaitDropsVsyncToo) {
    host_vsync_active = 1;
    for (int i = 0; i <= 120; ++i) {
        pace_frame(1);
        fake_now += 1'000'000;  // a thousand frames a second: the present did not wait
    }
    EXPECT_EQ(host_vsync_active, 0);
    host_vsync_active = 1;
    for (int i = 0; i <= 120; ++i) {
        pace_frame(1);
        fake_now += 16'600'000;  // the display's pace keeps vsync
    }
    EXPECT_EQ(host_vsync_active, 1);
}

TEST_F(Pacing, TheStatisticsLine) {
    char line[512];
    pace_stats_line(line, sizeof line, fake_now);
    EXPECT_STREQ(line, "");
    pace_frame(1);
    fake_now += 2'000'000;
    ASSERT_TRUE(pace_present_begin(fake_now));
    pace_present_end(fake_now, fake_now + 1'000'000);
    fake_now += 1'000'000;
    pace_frame(1);
    pace_stats_line(line, sizeof line, pace_first_ns + 2'000'000'000);
    EXPECT_STREQ(line,
                 "2 frames in 2.0 s (1.00 a second, fast forward and menus left out); work 1.00 ms a frame (at "
                 "most 2.0), showing it 0.50 ms; 0 frames late; vsync off\n");
}

}  // namespace
