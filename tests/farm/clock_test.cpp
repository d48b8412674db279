// The clock: ticks, steps and hours over a day, the hour events, the five-o'clock visit, the music
// stop and the time-of-day palette.
#include <gtest/gtest.h>

#include <vector>

#include "game/engine/palette.h"
#include "game/engine/wram_map.h"
#include "game/farm/clock.h"
#include "game/flow/text.h"
#include "tests/farm/farm_fixture.h"

namespace {

constexpr u32 CHANNEL_5 = w_pal_anim_ptr + 3 * 5;
constexpr u16 EVENT_MSG_OPEN = 0x4000;

class ClockTest : public FarmTest {
protected:
    void SetUp() override {
        // Time-of-day palettes 10 + bracket on every map.
        for (u8 map = 0; map < 8; ++map)
            for (u8 b = 0; b < 5; ++b) romb_put8(rom, PAL_TOD_TABLE + 6u * map + b, 10 + b);
        FarmTest::SetUp();
        cpu.pb = 0x80;
        wr8(w_clock_state, CLOCK_RUNS);
        wr8(w_pal_tod_current, 10);
        wr8(w_stamina_max, 200);
        wr8(w_stamina, 100);
        wr16(w_player_flags, 0x0001);
        wr8(w_music_request, 0xFF);  // silence asked for: the music stop needs no sound program
        at(6, 0, 0);
    }
    void at(u8 hour, u8 step, u8 ticks) {
        wr8(w_hour, hour);
        wr8(w_minute_step, step);
        wr8(w_clock_frames, ticks);
    }
    void tick() { clock_tick(wram, &cpu); }
};

TEST_F(ClockTest, ADayRunsFrom6To18AndStopsThere) {
    wr8(w_map_id, 4);  // off the farm: no visit at 17:00
    wr8(w_music_current, 7);
    std::vector<std::pair<u32, u8>> hours, palette_restarts;
    u32 noon_gains = 0;
    for (u32 f = 1; f <= 10800 + 1800; ++f) {
        const u8 hour = rd8(w_hour);
        const u8 stamina = rd8(w_stamina);
        wr24(CHANNEL_5, 0x80C000);
        tick();
        if (rd8(w_hour) != hour) hours.push_back({f, rd8(w_hour)});
        if (rd24(CHANNEL_5) == 0) palette_restarts.push_back({f, rd8(w_hour)});
        if (rd8(w_stamina) != stamina) ++noon_gains;
        if (f < 10800) {
            ASSERT_EQ(rd8(w_music_current), 7) << f;
        }
        if (f == 10800 + 900) {
            EXPECT_EQ(rd8(w_minute_step), 0);  // the steps keep wrapping after 18:00
            EXPECT_EQ(rd8(w_clock_frames), 0);
        }
    }
    std::vector<std::pair<u32, u8>> want_hours;
    for (u8 h = 7; h <= 18; ++h) want_hours.push_back({900u * (h - 6), h});
    EXPECT_EQ(hours, want_hours);
    // The palette changes with the bracket (7, 15, 17, 18) and restarts its animation on that frame.
    const std::vector<std::pair<u32, u8>> want_restarts = {{900, 7}, {8100, 15}, {9900, 17}, {10800, 18}};
    EXPECT_EQ(palette_restarts, want_restarts);
    EXPECT_EQ(rd8(w_pal_tod_current), 14);
    EXPECT_EQ(noon_gains, 1u);
    EXPECT_EQ(rd8(w_stamina), 120);
    EXPECT_EQ(rd16(w_player_flags), 0x0405);  // the noon scene is pending
    EXPECT_LE(rd8(w_player_scene_kind), 2);
    EXPECT_EQ(rd8(w_music_current), 0xFF);
    EXPECT_EQ(rd8(w_music_request), 0xFF);
    EXPECT_EQ(event(0), 0);
    EXPECT_EQ(cpu.s, 0x1F00);
}

TEST_F(ClockTest, TheMusicPlaysOnPast18WhenTheStoryKeepsIt) {
    set_event(2, CLOCK_KEEP_MUSIC);
    wr8(w_music_current, 7);
    at(17, 14, 59);
    tick();
    EXPECT_EQ(rd8(w_hour), 18);
    EXPECT_EQ(rd8(w_music_current), 7);
}

TEST_F(ClockTest, StoppedClockAndPendingDay) {
    wr8(w_clock_state, 0);
    at(9, 3, 20);
    tick();
    EXPECT_EQ(rd8(w_clock_frames), 20);

    // Both bits: the new day runs instead, and time does not advance in this frame.
    wr8(w_clock_state, CLOCK_RUNS | CLOCK_DAY_PENDING);
    wr8(w_day, 4);
    tick();
    EXPECT_EQ(rd8(w_day), 5);
    EXPECT_EQ(rd8(w_hour), 6);
    EXPECT_EQ(rd8(w_minute_step), 0);
    EXPECT_EQ(rd8(w_clock_frames), 0);
    EXPECT_EQ(rd8(w_clock_state), 0);
}

TEST_F(ClockTest, NoonGivesStaminaAndTheSceneOnlyToAFreePlayer) {
    struct Case {
        u8 hour;
        u16 flags, action;
        bool gain, scene;
    };
    const Case cases[] = {
        {12, 0x0001, 0, true, true},   {12, 0x0001, 14, true, true},  {12, 0x0001, 20, true, true},
        {12, 0x0011, 0, true, false},  {12, 0x0021, 0, true, false},  {12, 0x0401, 0, true, false},
        {12, 0x0801, 0, true, false},  {12, 0x0001, 15, true, false}, {12, 0x0001, 19, true, false},
        {12, 0x0001, 23, true, false}, {12, 0x0001, 24, true, false}, {11, 0x0001, 0, false, false},
        {13, 0x0001, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hour " << int(c.hour) << " flags " << c.flags << " action "
                                        << c.action);
        wr8(w_stamina, 100);
        wr8(w_hour, c.hour);
        wr16(w_player_flags, c.flags);
        wr16(w_player_action, c.action);
        wr8(w_player_scene_kind, 0xEE);
        clock_event_noon(wram, &cpu);
        EXPECT_EQ(rd8(w_stamina), c.gain ? 120 : 100);
        EXPECT_EQ(rd16(w_player_flags), c.scene ? (c.flags | 0x0404) : c.flags);
        if (c.scene)
            EXPECT_LE(rd8(w_player_scene_kind), 2);
        else
            EXPECT_EQ(rd8(w_player_scene_kind), 0xEE);
    }
}

TEST_F(ClockTest, TheFiveOClockVisitHoldsTheClockUntilItsNotice) {
    for (const u32 shipped : {0u, 1u}) {
        SCOPED_TRACE(shipped);
        wr24(w_shipped_today, shipped);
        set_event(0, 0);
        wr8(w_map_id, 2);
        wr8(w_mode, 1);
        at(16, 14, 59);
        tick();
        EXPECT_EQ(rd8(w_hour), 17);
        EXPECT_EQ(event(0), CLOCK_VISIT_HOLD);
        EXPECT_EQ(rd8(w_mode), 0);

        // Held: no tick, no palette step, until the visitor has arrived and no interaction runs.
        wr8(w_pal_tod_current, 99);
        wr8(w_msg_window_pos, 5);
        wr8(w_msg_flags, 9);
        for (int f = 0; f < 3; ++f) tick();
        set_event(0, CLOCK_VISIT_HOLD | CLOCK_VISIT_ARRIVED);
        wr16(w_player_flags, 0x0041);
        tick();
        EXPECT_EQ(rd8(w_clock_frames), 0);
        EXPECT_EQ(rd8(w_pal_tod_current), 99);
        EXPECT_EQ(rd8(w_mode), 0);

        wr16(w_player_flags, 0x0001);
        tick();
        EXPECT_EQ(rd8(w_mode), 2);
        EXPECT_EQ(rd8(w_msg_flags), TEXT_OPEN);  // the word store of the mode cleared the old flags
        EXPECT_EQ(rd8(w_msg_window_pos), 2);      // placed by the player's place on the screen
        EXPECT_EQ(rd16(w_msg_id), shipped ? CLOCK_MSG_SHIPPED : CLOCK_MSG_NOTHING_SHIPPED);
        EXPECT_EQ(event(0), CLOCK_VISIT_ARRIVED | EVENT_MSG_OPEN);
        EXPECT_EQ(rd8(w_clock_frames), 0);
        tick();  // the open notice holds the clock
        EXPECT_EQ(rd8(w_clock_frames), 0);
        wr16(w_state_flags, 0x0020);  // a map whose clock runs: closing the notice restarts it
        text_message_end(wram, &cpu);
        tick();
        EXPECT_EQ(rd8(w_clock_frames), 1);
    }
}

TEST_F(ClockTest, NoVisitOffTheFarm) {
    wr8(w_map_id, 4);
    wr8(w_mode, 1);
    at(16, 14, 59);
    tick();
    tick();
    EXPECT_EQ(rd8(w_hour), 17);
    EXPECT_EQ(event(0), 0);
    EXPECT_EQ(rd8(w_mode), 1);
    EXPECT_EQ(rd8(w_clock_frames), 1);
}

}  // namespace
