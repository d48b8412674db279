// The new day: the order of its calls, the calendar, the day's resets and pay-out, the weather
// marks, and the story flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/engine/wram_map.h"
#include "game/farm/clock.h"
#include "game/farm/day.h"
#include "game/farm/weather.h"
#include "tests/farm/farm_fixture.h"

namespace {

// ---- The order of the calls, with recording bodies ----

std::vector<std::string> calls;
u8* rec_wram = nullptr;
u16 word2_from_area = 0;  // what the area change's population leaves in word 2

template <int I>
void record(u8* wram, CpuRegs* cpu);

// The order of NAMES must match the order of the FarTask fields in DayRoutines, because
// recorders() assigns record<I> to field I.
constexpr const char* NAMES[] = {
    "music_stop", "fade_out", "blank_on", "weather_today", "music_pick", "season", "field",
    "field_weather", "animals", "weather_tomorrow", "heart_pick", "marriage", "pay", "story",
    "diary", "area", "stamina", "rng", "year_row", "year_pass",
};

// Each entry is the pass name plus the program bank it was called with. A few passes also log
// their inputs: the day for the diary, A's low byte and N for stamina, A for year_row, and the M
// width for year_pass.
template <int I>
void record(u8* wram, CpuRegs* cpu) {
    std::string entry = NAMES[I];
    entry += "@" + std::to_string(cpu->pb);
    if (I == 14) entry += " day " + std::to_string(wram_rd8(wram, w_day));   // the date it saves
    if (I == 16) entry += " a " + std::to_string(cpu->a & 0xFF) + " n " + std::to_string(cpu->flag_n);
    if (I == 19) entry += (cpu->p & CPU_P_M) ? " m8" : " m16";
    if (I == 18) entry += " a " + std::to_string(cpu->a);
    // The area pass writes word2_from_area into event word 2. This stands in for what the area
    // change's population leaves there, so a case can steer the passes after it.
    if (I == 15) wram_wr16(wram, w_event_word(2), word2_from_area);
    calls.push_back(entry);
}

DayRoutines recorders() {
    DayRoutines r = DAY_ROUTINES;
    // The DayRoutines fields are walked as a plain array of FarTask, starting at music_stop. The
    // static_assert checks that there are exactly as many fields as bodies.
    FarTask* t = &r.music_stop;
    const RcRoutine bodies[] = {
        record<0>,  record<1>,  record<2>,  record<3>,  record<4>,  record<5>,  record<6>,
        record<7>,  record<8>,  record<9>,  record<10>, record<11>, record<12>, record<13>,
        record<14>, record<15>, record<16>, record<17>, record<18>, record<19>,
    };
    static_assert(sizeof(DayRoutines) == sizeof(bodies) / sizeof(bodies[0]) * sizeof(FarTask));
    // Only .routine is replaced. Each call therefore still switches to the bank set in
    // DAY_ROUTINES, and that bank is the number after the @.
    for (RcRoutine b : bodies) (t++)->routine = b;
    return r;
}

class NewDayTest : public FarmTest {
protected:
    void SetUp() override {
        FarmTest::SetUp();
        calls.clear();
        rec_wram = wram;
        word2_from_area = 0;
        cpu.pb = 0x82;
        wr8(w_stamina_max, 150);
    }
    // Bedtime: the day transition asked for, silence as the requested music (so that the music
    // stop needs no sound program).
    void bedtime(u8 clock_state) {
        wr8(w_clock_state, clock_state);
        wr8(w_music_request, 0xFF);
    }
    void date(u8 year, u8 season, u8 day, u8 weekday = 0) {
        wr8(w_year, year);
        wr8(w_season, season);
        wr8(w_day, day);
        wr8(w_weekday_count, weekday);
    }
};

TEST_F(NewDayTest, CallsItsPassesInOrder) {
    const std::vector<std::string> middle = {
        "music_stop@131", "fade_out@128",       "blank_on@128",     "weather_today@130",
        "music_pick@131", "season@130",         "field@130",        "field_weather@130",
        "animals@131",    "weather_tomorrow@130", "heart_pick@130", "marriage@130",
        "pay@131",        "story@130",
    };
    struct Case {
        const char* what;
        u8 clock_state, season, day;
        u16 joy, word2;
        std::vector<std::string> before, after;
    };
    // Year-end passes run before the shared middle only on season 3 day 30. The diary runs only
    // with clock state 6 and logs the advanced day (30 becomes 1, 5 becomes 6). In the third case
    // the rng pass is missing.
    const Case cases[] = {
        {"an ordinary night", 2, 1, 12, 0, 0, {},
         {"area@128", "stamina@129 a 20 n 0", "rng@128"}},
        {"the turn of the year with the diary", 6, 3, 30, 0, 0,
         {"year_row@130 a 4", "year_pass@130 m8"},
         {"diary@131 day 1", "area@128", "stamina@129 a 20 n 0", "rng@128"}},
        {"the date jump after the save; no morning scene", 6, 0, 5, 0x2030, 0x0004, {},
         {"diary@131 day 6", "area@128", "stamina@129 a 20 n 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        word2_from_area = c.word2;
        date(0, c.season, c.day);
        bedtime(c.clock_state);
        wr16(w_joy1_held, c.joy);
        day_run(wram, &cpu, recorders());
        std::vector<std::string> want = c.before;
        want.insert(want.end(), middle.begin(), middle.end());
        want.insert(want.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(calls, want);
        EXPECT_EQ(cpu.pb, 0x82);
        // Besides restoring the bank, day_run must leave the stack pointer at 0x1F00.
        EXPECT_EQ(cpu.s, 0x1F00);
    }
    // Each case writes year 0, but the third case's date jump runs after its diary pass saved day
    // 6. It leaves year 2, season 1, day 30.
    EXPECT_EQ(rd8(w_year), 2);
    EXPECT_EQ(rd8(w_season), 1);
    EXPECT_EQ(rd8(w_day), 30);
}

// ---- The real routines ----

TEST_F(NewDayTest, CalendarAdvances) {
    struct Case {
        u8 year, season, day, weekday;
        u8 want_year, want_season, want_day, want_weekday;
    };
    // Day 29 moves to 30 in the same season. Day 30 starts the next season. Season 3 day 30 starts
    // season 0 of the next year. The weekday count goes from 6 back to 0.
    const Case cases[] = {
        {0, 0, 12, 3, 0, 0, 13, 4}, {0, 0, 29, 6, 0, 0, 30, 0}, {0, 1, 30, 2, 0, 2, 1, 3},
        {0, 2, 30, 5, 0, 3, 1, 6},  {1, 3, 30, 6, 2, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.year) << " " << int(c.season) << " " << int(c.day));
        date(c.year, c.season, c.day, c.weekday);
        bedtime(2);
        day_begin_new_day(wram, &cpu);
        EXPECT_EQ(rd8(w_year), c.want_year);
        EXPECT_EQ(rd8(w_season), c.want_season);
        EXPECT_EQ(rd8(w_day), c.want_day);
        EXPECT_EQ(rd8(w_weekday_count), c.want_weekday);
    }
}

TEST_F(NewDayTest, WakesThePlayerAndSettlesTheDay) {
    date(0, 0, 3);
    bedtime(3);  // no diary save: it would take DP $72 for its slot pointer
    wr8(w_hour, 18);
    wr16(w_minute_step, 0x2A07);
    wr8(w_stamina, 3);
    wr8(w_tiredness, 3);
    wr16(w_player_flags, 0xFFFF);
    wr16(w_player_action, 11);
    wr16(w_player_facing, 2);
    wr16(w_player_dir, 3);
    wr16(w_player_anim, 77);
    wr16(w_player_anim_state, 0xFFFF);
    wr8(w_player_idle_timer, 9);
    wr8(w_item_carried, 12);
    wr24(w_shipped_today, 0x012345);
    wr8(w_troughs_filled, 1);
    wr8(w_feeders_filled, 2);
    wr16(w_cows_fed, 0x0FFF);
    wr16(w_feeders_full, 0x1FFF);
    // Bit 14 is set in all sixteen event words, so the check below can show which words the new
    // day clears and which it keeps.
    for (u32 k = 0; k < 16; ++k) set_event(k, 0x4000);
    day_begin_new_day(wram, &cpu);

    EXPECT_EQ(rd8(w_hour), 6);
    EXPECT_EQ(rd16(w_minute_step), 0);
    EXPECT_EQ(rd8(w_clock_state), 0);
    EXPECT_EQ(rd8(w_map_id), 21);         // woken in the house,
    EXPECT_EQ(rd8(w_inidisp) & 0x8F, 0x0F);  // faded in again
    EXPECT_EQ(rd8(w_stamina), 150);           // full, and the morning gain goes through the rules
    EXPECT_EQ(rd8(w_tiredness), 0);
    EXPECT_EQ(rd16(w_player_flags), 0x4005);  // under control, the morning scene pending, entered
    EXPECT_LE(rd8(w_player_scene_kind), 2);
    EXPECT_EQ(rd16(w_player_action), 0);
    EXPECT_EQ(rd16(w_player_facing), 0);
    EXPECT_EQ(rd16(w_player_dir), 0);
    EXPECT_EQ(rd16(w_player_anim), 0);
    EXPECT_EQ(rd16(w_player_anim_state), 0);
    EXPECT_EQ(rd8(w_player_idle_timer), 1);  // one standing frame of the player in the area load
    EXPECT_EQ(rd8(w_item_carried), 0);
    // The pay-out adds the day's shipments to money, which starts at 0, and then zeroes the
    // shipped total.
    EXPECT_EQ(rd24(w_money), 0x012345u);      // paid out
    EXPECT_EQ(rd24(w_shipped_today), 0u);
    EXPECT_EQ(rd8(w_troughs_filled), 0);
    EXPECT_EQ(rd8(w_feeders_filled), 0);
    EXPECT_EQ(rd16(w_cows_fed), 0);
    EXPECT_EQ(rd16(w_feeders_full), 0);
    for (u32 k = 0; k < 16; ++k) {
        // Words 0–4 and 13–15 are cleared, and word 0 then gets the fade-in bit 0x8000. Words 5–12
        // keep 0x4000, and word 7 also gains bit 0.
        const bool cleared = k <= 4 || k >= 13;
        const u16 lit = k == 0 ? 0x8000 : 0;  // the fade-in's lit bit
        EXPECT_EQ(event(k), cleared ? lit : (k == 7 ? 0x4001 : 0x4000)) << k;
    }
    EXPECT_EQ(rd16(w_entry_x), 136);
    EXPECT_EQ(rd16(w_entry_y), 120);
    EXPECT_EQ(rd8(w_next_map), 21);
}

TEST_F(NewDayTest, WeatherMarksReadYesterdayAndToday) {
    struct Case {
        u16 yesterday;
        u8 code, season;
        u16 word5, word11, word3;
    };
    // Word 5 bit 5: yesterday's hurricane; bit 4: today's fair day; word 11 bit 1: today's storm;
    // word 3 bit 0 (set after the daily clear): today's hurricane.
    const Case cases[] = {
        {0x0010, 0, 0, 0x0020, 0, 0},
        {0, 3, 1, 0, 0, 0x0001},
        {0, 4, 3, 0x0012, 0, 0},
        {0, 5, 1, 0x0001, 0x0002, 0},
        {0x0010, 5, 1, 0x0021, 0x0002, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yesterday << " code " << int(c.code));
        date(0, c.season, 10);
        bedtime(2);
        wr16(w_state_flags, c.yesterday);
        wr8(w_weather_tomorrow, c.code);
        // Old marks are set in words 5 and 11 before the day runs. Case 1 ending with word 11 at 0
        // and word 5 without bit 4 shows they are cleared before the new marks are written.
        set_event(5, 0x0030);
        set_event(11, 0x0002);
        day_begin_new_day(wram, &cpu);
        EXPECT_EQ(event(5), c.word5);
        EXPECT_EQ(event(11), c.word11);
        EXPECT_EQ(event(3), c.word3);
    }
}

// ---- The story flags ----

TEST_F(NewDayTest, StoryFlagsStepOnByTheTable) {
    struct Case {
        const char* what;
        u16 before[16];
        u8 step_days, story_days, hand, bag, tools0, tools2;
        u16 state_flags;
        u16 after[16];
        u8 want_step_days, want_story_days, want_hand, want_bag, want_tools0, want_tools2;
        u16 lumber;
    };
    // Each case gives all sixteen event words before and after, along with the step and story day
    // counters, the tool hand and bag, the two tools-owned bytes and the expected build lumber.
    const Case cases[] = {
        {"immediate steps", {0, 0, 0, 0, 0, 0, 0x0020, 0x8800, 0x0400, 0, 0x8000}, 0, 0, 5, 6, 0xFF, 0,
         0, {0, 0, 0, 0, 0, 0, 0x0040, 0x1000, 0x0800, 0, 0}, 0, 0, 5, 6, 0xFF, 0x05, 0},
        {"word 8 bit 10 waits while bit 11 is set", {0, 0, 0, 0, 0, 0, 0, 0, 0x0C00}, 0, 0, 0, 0, 0, 0,
         0, {0, 0, 0, 0, 0, 0, 0, 0, 0x0C00}, 0, 0, 0, 0, 0, 0, 0},
        {"four-day counter, third day", {0, 0, 0, 0, 0, 0, 0x0080}, 2, 0, 0, 0, 0, 0, 0,
         {0, 0, 0, 0, 0, 0, 0x0080}, 3, 0, 0, 0, 0, 0, 0},
        {"four-day counter, fourth day", {0, 0, 0, 0, 0, 0, 0x0080}, 3, 0, 0, 0, 0, 0, 0,
         {0, 0, 0, 0, 0, 0x0040, 0x0100}, 4, 0, 0, 0, 0, 0, 500},
        {"four-day counter, fourth day again", {0, 0, 0, 0, 0, 0x0040, 0x0080}, 3, 0, 0, 0, 0, 0, 0,
         {0, 0, 0, 0, 0, 0x00C0, 0x0100}, 4, 0, 0, 0, 0, 0, 500},
        {"hoe: first the marks", {0, 0, 0, 0, 0, 0, 0, 0, 0x0080}, 0, 0, 2, 2, 0x03, 0, 0,
         {0, 0, 0, 0, 0, 0, 0, 0, 0x0102}, 0, 0, 2, 2, 0x03, 0, 0},
        {"hoe: then replaced", {0, 0, 0, 0, 0, 0, 0, 0, 0x0180}, 0, 0, 2, 2, 0x03, 0, 0,
         {0, 0, 0, 0, 0, 0, 0, 0, 0x0100}, 0, 0, 0, 0, 0x01, 0x02, 0},
        {"delayed: counted", {0, 0, 0, 0, 0, 0, 0, 0, 0x1000}, 0, 0, 0, 0, 0, 0, 0,
         {0, 0, 0, 0, 0, 0, 0, 0, 0x1000}, 0, 1, 0, 0, 0, 0, 0},
        {"delayed: two due, the first advances", {0, 0, 0, 0, 0, 0, 0, 0, 0x5000, 0x0001}, 0, 2, 0, 0, 0,
         0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0x6000, 0x0001}, 0, 5, 0, 0, 0, 0, 0},
        {"delayed: successor already there", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0030}, 0, 2, 0, 0, 0, 0, 0,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0030}, 0, 2, 0, 0, 0, 0, 0},
        {"delayed: word 9 bit 2", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0004}, 0, 2, 0, 0, 0, 0, 0,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0008}, 0, 3, 0, 0, 0, 0, 0},
        {"today's hurricane", {}, 0, 0, 0, 0, 0, 0, 0x0010, {0, 0, 0, 0x0001}, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (u32 k = 0; k < 16; ++k) set_event(k, c.before[k]);
        wr8(w_story_step_days, c.step_days);
        wr8(w_story_days, c.story_days);
        wr8(w_tool_hand, c.hand);
        wr8(w_tool_bag, c.bag);
        wr8(w_tools_owned, c.tools0);
        wr8(w_tools_owned + 2, c.tools2);
        wr16(w_state_flags, c.state_flags);
        wr16(w_build_lumber, 0);
        // The cases do not call restart(), so every field they check is set from the case first.
        day_update_story_flags(wram, &cpu);
        for (u32 k = 0; k < 16; ++k) EXPECT_EQ(event(k), c.after[k]) << "word " << k;
        EXPECT_EQ(rd8(w_story_step_days), c.want_step_days);
        EXPECT_EQ(rd8(w_story_days), c.want_story_days);
        EXPECT_EQ(rd8(w_tool_hand), c.want_hand);
        EXPECT_EQ(rd8(w_tool_bag), c.want_bag);
        EXPECT_EQ(rd8(w_tools_owned), c.want_tools0);
        EXPECT_EQ(rd8(w_tools_owned + 2), c.want_tools2);
        EXPECT_EQ(rd16(w_build_lumber), c.lumber);
    }
}

}  // namespace
