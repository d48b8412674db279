// The layer's per-frame work: the cheats and their edges, fast text, the longer days, the frozen
// clock against the game's own clock, the quicker sowing, the published switches and the reset.
#include <gtest/gtest.h>

#include <cstring>

#include "base/hooks.h"
#include "enhance/cheats.h"
#include "enhance/enh.h"
#include "enhance/link.h"
#include "game/engine/palette.h"
#include "game/farm/clock.h"
#include "game/farm/farm.h"
#include "tests/farm/farm_fixture.h"
#include "tests/game/engine_fixture.h"

namespace {

class EnhFrame : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        enh_settings = &settings;
        in_game();
    }
    void in_game() {
        wr8(w_day, 5);
        wr8(w_season, 1);
        wr8(w_year, 0);
        wr8(w_stamina_max, 100);
    }
    void frame() { enh_frame(wram); }
    Settings settings{};
};

TEST_F(EnhFrame, CheatsRaiseWhatIsBelowTheirValueOnlyInAGame) {
    settings.Money = settings.Stamina = settings.Stock = settings.Bags = 1;
    struct Case {
        u32 money, money_after;
        u8 stamina, stamina_after;
        u16 lumber, lumber_after;
    };
    const Case cases[] = {
        {0, 999999, 0, 100, 0, 999},
        {999999, 999999, 99, 100, 998, 999},
        {1000000, 999999, 100, 100, 999, 999},   // larger sums come down too
        {0xFFFFFF, 999999, 150, 150, 5000, 5000},  // stamina above the maximum and stock above 999 stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        wr24(w_money, c.money);
        wr8(w_stamina, c.stamina);
        wr16(w_lumber, c.lumber);
        wr16(w_fodder, c.lumber);
        frame();
        EXPECT_EQ(rd24(w_money), c.money_after);
        EXPECT_EQ(rd8(w_stamina), c.stamina_after);
        EXPECT_EQ(rd16(w_lumber), c.lumber_after);
        EXPECT_EQ(rd16(w_fodder), c.lumber_after);
    }
    // Five seed bags, cow feed, chicken feed: an empty bag stays empty, 99 and above stay.
    const u8 bags[7] = {0, 1, 98, 99, 150, 50, 0};
    const u8 want[7] = {0, 99, 99, 99, 150, 99, 0};
    for (u32 k = 0; k < 7; ++k) wr8(w_seed_bags + k, bags[k]);
    frame();
    for (u32 k = 0; k < 7; ++k) EXPECT_EQ(rd8(w_seed_bags + k), want[k]) << k;

    // No game in progress (no stamina maximum): nothing is touched.
    wr8(w_stamina_max, 0);
    wr24(w_money, 5);
    wr8(w_seed_bags, 3);
    frame();
    EXPECT_EQ(rd24(w_money), 5u);
    EXPECT_EQ(rd8(w_seed_bags), 3);
}

TEST_F(EnhFrame, TheWeatherCheatChangesOnlyTheForecastsItMay) {
    struct Case {
        i32 setting;
        u8 season, tomorrow, want;
    };
    const Case cases[] = {
        {1, 0, 1, 0}, {1, 0, 3, 0}, {1, 0, 5, 0},
        {2, 0, 0, 1}, {2, 3, 0, 2},  // rain, or snow in winter
        {3, 0, 3, 0}, {3, 0, 5, 0}, {3, 0, 1, 1}, {3, 3, 2, 2},
        {1, 0, 4, 4}, {2, 0, 4, 4},  // a fair day is never changed
        {1, 0, 6, 6}, {2, 3, 11, 11},  // nor a festival
        {0, 0, 1, 1}, {7, 0, 1, 1},  // off, and a value out of range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << " season " << int(c.season) << " code "
                                        << int(c.tomorrow));
        settings.Weather = c.setting;
        wr8(w_season, c.season);
        wr8(w_weather_tomorrow, c.tomorrow);
        frame();
        EXPECT_EQ(rd8(w_weather_tomorrow), c.want);
    }
}

TEST_F(EnhFrame, FastTextWorksWithoutAGame) {
    settings.FastText = 1;
    wr8(w_day, 0);
    const u8 cases[][2] = {{0, 4}, {3, 4}, {4, 4}, {9, 9}};
    for (const auto& c : cases) {
        wr8(w_text_delay, c[0]);
        frame();
        EXPECT_EQ(rd8(w_text_delay), c[1]) << int(c[0]);
    }
    settings.FastText = 0;  // read afresh every frame
    wr8(w_text_delay, 1);
    frame();
    EXPECT_EQ(rd8(w_text_delay), 1);
}

TEST_F(EnhFrame, QuickerSowingShortensEveryOtherFrameOfTheSowingPose) {
    settings.OneSeedAtATime = 1;
    const u32 timer = w_sprite_records + 36 * 3 + 18;
    struct Case {
        u16 action;
        u8 tool;
        u16 pose, sprite;
        u8 timer, want;  // after four frames
    };
    const Case cases[] = {
        {10, 5, 116, 3, 20, 18},   // a seed bag, a sowing pose: lowered on the 2nd and 4th frame
        {10, 12, 119, 3, 20, 18},
        {10, 5, 116, 3, 2, 1},     // lowered only from 2 up: 2, then 1
        {10, 5, 116, 3, 254, 254}, // 254 and above are left alone
        {10, 4, 116, 3, 20, 20},   // not a seed bag
        {10, 5, 120, 3, 20, 20},   // not a sowing pose
        {9, 5, 116, 3, 20, 20},    // not using a tool
        {10, 5, 116, 40, 20, 20},  // no such sprite record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " " << int(c.tool) << " " << c.pose << " " << c.sprite);
        sowing_parity = 0;
        wr16(w_player_action, c.action);
        wr8(w_tool_hand, c.tool);
        wr16(w_player_anim, c.pose);
        wr16(w_action_sprite, c.sprite);
        wr8(timer, c.timer);
        for (int i = 0; i < 4; ++i) frame();
        EXPECT_EQ(rd8(timer), c.want);
    }
}

TEST_F(EnhFrame, TheSwitchesArePublishedEveryFrameAndTheResetKeepsTheBag) {
    settings.WalkThroughCrops = 1;
    frame();
    EXPECT_EQ(enh_link.walk_through_crops_on, 1u);
    EXPECT_EQ(enh_link.one_seed_on, 0u);
    settings.WalkThroughCrops = 0;
    settings.OneSeedAtATime = 1;
    frame();
    EXPECT_EQ(enh_link.walk_through_crops_on, 0u);
    EXPECT_EQ(enh_link.one_seed_on, 1u);

    enh_link.crop_bag[0] = 7;
    enh_link.seeds_used[1] = 3;
    enh_link.ending_shown = 1;
    clock_cheat_state.frozen_valid = 1;
    wsm_cull_left = -40;
    enh_reset();
    EXPECT_EQ(enh_link.ending_shown, 0u);
    EXPECT_EQ(clock_cheat_state.frozen_valid, 0);
    EXPECT_EQ(wsm_cull_left, WSM_CULL_LEFT_START);
    EXPECT_EQ(enh_link.crop_bag[0], 7);
    EXPECT_EQ(enh_link.seeds_used[1], 3);
}

TEST_F(EnhFrame, ALoadedStateDropsTheBagItemHandedOverButKeepsTheDiaryBlocks) {
    enh_link.bag_item_handed = 1;
    enh_link.crop_bag[2] = 9;
    enh_link.help_until_day = 40;
    enh_state_restored();
    EXPECT_EQ(enh_link.bag_item_handed, 0u);
    EXPECT_EQ(enh_link.crop_bag[2], 9);
    EXPECT_EQ(enh_link.help_until_day, 40);
}

// The clock cheats against the game's own clock task, one game frame after the layer's work.
class EnhClock : public FarmTest {
protected:
    void SetUp() override {
        for (u8 map = 0; map < 8; ++map)
            for (u8 b = 0; b < 5; ++b) romb_put8(rom, PAL_TOD_TABLE + 6u * map + b, 10 + b);
        FarmTest::SetUp();
        cpu.pb = 0x80;
        enh_settings = &settings;
        wr8(w_day, 5);
        wr8(w_season, 1);
        wr8(w_stamina_max, 200);
        wr8(w_stamina, 100);
        wr8(w_map_id, 4);  // off the farm: no five-o'clock visit
        wr8(w_clock_state, CLOCK_RUNS);
        wr8(w_music_request, 0xFF);
        wr16(w_player_flags, 0x0001);
    }
    void at(u8 hour, u8 step, u8 ticks) {
        wr8(w_hour, hour);
        wr8(w_minute_step, step);
        wr8(w_clock_frames, ticks);
        wr8(w_pal_tod_current, hour < 7 ? 10 : hour < 15 ? 11 : hour < 17 ? 12 : hour == 17 ? 13 : 14);
    }
    // Game ticks of the clock (4-minute steps x 60 + frames) after n frames.
    u32 ticks() const { return (rd8(w_hour) * 15u + rd8(w_minute_step)) * 60u + rd8(w_clock_frames); }
    void frames(u32 n) {
        for (u32 i = 0; i < n; ++i) {
            enh_frame(wram);
            clock_tick(wram, &cpu);
        }
    }
    Settings settings{};
};

TEST_F(EnhClock, LongerDaysKeepOnlyPartOfTheTicks) {
    const u32 kept_of_120[5] = {120, 80, 60, 40, 30};
    for (i32 n = 0; n <= 4; ++n) {
        SCOPED_TRACE(n);
        clock_cheat_state = ClockCheatState{};
        settings.DayLength = n;
        at(8, 0, 0);
        const u32 start = ticks();
        frames(120);
        EXPECT_NEAR(static_cast<double>(ticks() - start), kept_of_120[n], 1.0);
    }
    // A stopped clock keeps no count: starting it again counts afresh.
    settings.DayLength = 2;
    wr8(w_clock_state, 0);
    frames(1);
    EXPECT_EQ(clock_cheat_state.cycle_valid, 0);
}

TEST_F(EnhClock, AFrozenClockStandsStillForAWholeHourWithNoHourEvents) {
    settings.FreezeClock = 1;
    for (const u8 start_ticks : {u8{30}, u8{59}}) {
        SCOPED_TRACE(int(start_ticks));
        clock_cheat_state = ClockCheatState{};
        at(11, 14, start_ticks);  // 11:56, one step before noon
        wr8(w_stamina, 100);
        const u8 palette = rd8(w_pal_tod_current);
        frames(1000);
        EXPECT_EQ(rd8(w_hour), 11);
        EXPECT_EQ(rd8(w_minute_step), 14);
        EXPECT_EQ(rd8(w_stamina), 100) << "the noon event never fired";
        EXPECT_EQ(rd8(w_pal_tod_current), palette);
        EXPECT_EQ(rd16(w_player_flags), 0x0001) << "no noon scene pending";
    }
    // With the clock stopped a while (the player indoors) the time is captured afresh: what is held
    // is the time at which the clock last started.
    wr8(w_clock_state, 0);
    at(13, 5, 0);
    frames(3);
    wr8(w_clock_state, CLOCK_RUNS);
    frames(1000);
    EXPECT_EQ(rd8(w_hour), 13);
    EXPECT_EQ(rd8(w_minute_step), 5);
    // A new day starts a new capture.
    wr8(w_day, 6);
    at(6, 0, 0);
    frames(10);
    EXPECT_EQ(rd8(w_hour), 6);
    EXPECT_EQ(rd8(w_minute_step), 0);
}

}  // namespace
