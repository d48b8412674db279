// Population: the dispatcher, the shared routines, and the farm, house, barn and coop.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "enhance/link.h"
#include "game/world/interact.h"
#include "tests/world/pop_fixture.h"

namespace {

using Spawns = std::vector<PopSpawn>;

// Each listed map has no handler. After the dispatcher runs, the stack pointer is back where it
// was, and A and X both hold twice the map id (118 for map 59, 400 for map 200). No WRAM byte
// outside $1E00 to $1F00 has changed.
TEST_F(PopTest, MapsWithoutHandlerChangeNothing) {
    for (u8 map : {59, 62, 74, 76, 92, 95, 96, 200}) {
        actor_clear_all(wram, &cpu);
        wr8(w_map_id, map);
        // The snapshot is taken after actor_clear_all, so only the dispatcher's own writes are
        // compared against it.
        std::vector<u8> before(wram, wram + MACH_WRAM_SIZE);
        const u16 s = cpu.s;
        pop_run_for_map(wram, &cpu);
        EXPECT_EQ(cpu.s, s);
        EXPECT_EQ(cpu.a, 2 * map);
        EXPECT_EQ(cpu.x, 2 * map);
        for (u32 i = 0; i < MACH_WRAM_SIZE; ++i) {
            // Bytes $1E00 to $1F00, both ends included, may change; every other byte must match
            // the snapshot, and ASSERT stops at the first mismatch.
            if (i < 0x1E00 || i > 0x1F00) {
                ASSERT_EQ(wram[i], before[i]) << "map " << int(map) << " byte " << i;
            }
        }
    }
}

// With E7.9 set, maps 49, 52 and 56 each give the one spawn {0, 20, 1}. The table checks then show
// that entries 0 and 3, 61 and 75, and 21 and 23 hold the same handler.
TEST_F(PopTest, SeasonsAndSizesShareTheirHandler) {
    set_e(7, 9);
    for (u8 map : {49, 52, 56}) {
        enter(map);
        EXPECT_EQ(spawns(), (Spawns{{0, 20, 1}})) << int(map);
    }
    EXPECT_EQ(POP_HANDLER_TABLE[0], POP_HANDLER_TABLE[3]);
    EXPECT_EQ(POP_HANDLER_TABLE[61], POP_HANDLER_TABLE[75]);
    EXPECT_EQ(POP_HANDLER_TABLE[21], POP_HANDLER_TABLE[23]);
}

// The cases pin pop_date_before(2, 20, 15) to the same season and day with an hour below 15: 14:59
// is true, 15:00 false, day 21 false, and season 1 day 20 false as well. pop_is_day_start is true
// only at 6:00 with minutes and frames both 0.
TEST_F(PopTest, DatePredicates) {
    struct Case {
        u8 season, day, hour, minutes, frames;
        bool before, day_start;
    };
    const Case cases[] = {
        {2, 20, 14, 14, 59, true, false},  // fall 20, 14:59
        {2, 20, 15, 0, 0, false, false},
        {2, 21, 10, 0, 0, false, false},
        {1, 20, 10, 0, 0, false, false},
        {2, 20, 6, 0, 0, true, true},
        {2, 20, 6, 0, 1, true, false},     // the clock's frame counter has moved on
        {2, 20, 6, 1, 0, true, false},
    };
    for (const Case& c : cases) {
        date(0, c.season, c.day, c.hour, c.minutes, c.frames);
        EXPECT_EQ(pop_date_before(wram, 2, 20, 15), c.before) << int(c.hour) << ":" << int(c.minutes);
        EXPECT_EQ(pop_is_day_start(wram), c.day_start) << int(c.hour) << ":" << int(c.minutes);
    }
    // Year 1, season 1, day 1, 6:00: the summer check holds for (1, 1) but not for (2, 1), and it
    // fails once the frame counter reads 1.
    date(1, 1, 1, 6);
    EXPECT_TRUE(pop_is_summer_day_start(wram, 1, 1));
    EXPECT_FALSE(pop_is_summer_day_start(wram, 2, 1));
    wr8(w_clock_frames, 1);
    EXPECT_FALSE(pop_is_summer_day_start(wram, 1, 1));
}

// The setters leave the new word in A, so event word 7 at 0x0100 ORed with 3 reads 0x0103. Address
// $1F6E is event word 10, since ORing 0x0010 there sets E10.4, and $1F6A below is event word 8.
TEST_F(PopTest, FlagSettersLeaveTheNewWord) {
    wr16(w_event_word(7), 0x0100);
    pop_flag68_or(wram, &cpu, 0x0003);
    EXPECT_EQ(cpu.a, 0x0103);
    pop_flag5e_bit15(wram, &cpu, true);
    EXPECT_EQ(rd16(w_event_word(2)), 0x8000);
    // Clearing bit 15 leaves A at 0 because bit 15 was the only bit set in word 2.
    pop_flag5e_bit15(wram, &cpu, false);
    EXPECT_EQ(cpu.a, 0);
    pop_flag_or(wram, &cpu, 0x1F6E, 0x0010);
    EXPECT_TRUE(e(10, 4));

    // E8.12 is preset and the story day counter set to 3, so the spawn and the cleared counter are
    // checked on a flag that was already on.
    wr16(w_event_word(8), 0x1000);
    wr8(w_story_days, 3);
    actor_clear_all(wram, &cpu);
    pop_flag_and_spawn(wram, &cpu, 0x1F6A, 0x1000, 25);  // already set: the counter is cleared all the same
    EXPECT_EQ(rd8(w_story_days), 0);
    EXPECT_EQ(cpu.a & 0xFF, 0);
    EXPECT_EQ(spawns(), (Spawns{{0, 25, 0}}));
}

// pop_body_60(7) restarts the day at hour 7 with minute step and frames 0. It refills stamina from
// its maximum (20 becomes 150) and sets the player flags to exactly 1 from 0x4A82. It zeroes the
// action, facing, direction, both animation words, the idle timer, the clock state and the carried
// item.
TEST_F(PopTest, SceneResetOfThePlayer) {
    wr8(w_stamina_max, 150);
    wr8(w_stamina, 20);
    wr16(w_player_flags, 0x4A82);
    wr16(w_player_action, 12);
    wr16(w_player_facing, 3);
    wr16(w_player_dir, 3);
    wr16(w_player_anim, 44);
    wr16(w_player_anim_state, 0xFFFF);
    wr8(w_player_idle_timer, 90);
    wr8(w_clock_state, 1);
    wr8(w_item_carried, 21);
    date(0, 1, 4, 13, 7, 30);
    pop_body_60(wram, &cpu, 7);
    EXPECT_EQ(rd8(w_hour), 7);
    EXPECT_EQ(rd8(w_minute_step), 0);
    EXPECT_EQ(rd8(w_clock_frames), 0);
    EXPECT_EQ(rd8(w_stamina), 150);
    EXPECT_EQ(rd16(w_player_flags), 1);
    EXPECT_EQ(rd16(w_player_action), 0);
    EXPECT_EQ(rd16(w_player_facing), 0);
    EXPECT_EQ(rd16(w_player_dir), 0);
    EXPECT_EQ(rd16(w_player_anim), 0);
    EXPECT_EQ(rd16(w_player_anim_state), 0);
    EXPECT_EQ(rd8(w_player_idle_timer), 0);
    EXPECT_EQ(rd8(w_clock_state), 0);
    EXPECT_EQ(rd8(w_item_carried), 0);
}

// ---- The farm ----

TEST_F(PopTest, FarmCandidateVisitOncePerCandidate) {
    // Year 0, spring day 3, 6:00, with candidate 1 at 200 hearts (w_hearts + 2, the second 16-bit
    // entry). Candidate k spawns actor 25 + k, so 26 comes here, and the story day counter drops
    // from 2 to 0.
    story_begun();
    date(0, 0, 3, 6);
    wr16(w_hearts + 2, 200);
    wr8(w_story_days, 2);
    enter(0);
    EXPECT_EQ(spawns(), (Spawns{{0, 26, 0}}));
    EXPECT_TRUE(e(8, 14));
    EXPECT_EQ(rd8(w_story_days), 0);
    enter(0);  // the same morning: candidate 1 has been; no other candidate may come
    // Candidate 2 reaches 250 hearts the same morning, yet no actor 27 appears and E9.0 stays
    // clear.
    wr16(w_hearts + 4, 250);
    enter(0);
    for (const PopSpawn& s : spawns()) EXPECT_NE(s[1], 27);
    EXPECT_FALSE(e(9, 0));
}

TEST_F(PopTest, FarmCandidatesInOrderAndTheirDays) {
    struct Case {
        u16 hearts[5];
        u8 day;
        u16 state;
        Spawns expect;
    };
    // Candidates are checked in order 0 to 4, and the first with 200 or more hearts wins (index 2
    // in the first case, though index 4 has 300); 199 is too few. Candidate 4 visits on day 7 but
    // not on day 8, and state flag bit 3 blocks it on day 25.
    const Case cases[] = {
        {{150, 150, 200, 0, 300}, 13, 0, {{0, 27, 0}}},  // the first high one in order
        {{200, 200, 200, 200, 200}, 28, 0, {{0, 25, 0}}},
        {{0, 0, 0, 0, 201}, 7, 0, {{0, 29, 0}}},
        {{0, 0, 0, 0, 201}, 8, 0, {}},                   // not a visiting day
        {{0, 0, 0, 0, 201}, 25, 0x0008, {}},             // S.3
        {{199, 199, 199, 199, 199}, 2, 0, {}},
    };
    for (const Case& c : cases) {
        // Words 8 and 9 are cleared each round so that a visit recorded by an earlier case, as
        // E8.14 is in the test above, cannot stop the next one.
        wr16(w_event_word(8), 0);
        wr16(w_event_word(9), 0);
        story_begun();
        wr16(w_state_flags, c.state);
        date(0, 0, c.day, 6);
        for (u32 k = 0; k < 5; ++k) wr16(w_hearts + 2 * k, c.hearts[k]);
        enter(1);
        Spawns visits;  // the story chain's chance event may come on other mornings
        for (const PopSpawn& s : spawns())
            if (s[1] >= 25 && s[1] <= 29) visits.push_back(s);
        EXPECT_EQ(visits, c.expect) << "day " << int(c.day);
    }
}

// E6.2, E6.3, E10.2 and E10.3, with children of 60 and 59 days, bring spawn {0, 10, 2} and the two
// family spawns {19, 68, 2} and {20, 69, 1}.
TEST_F(PopTest, FarmFamilyAndTheFirstStoryRules) {
    set_e(6, 2);
    set_e(6, 3);
    set_e(10, 2);
    wr16(w_child_days, 60);
    wr16(w_child_days + 2, 59);
    set_e(10, 3);
    enter(2);
    EXPECT_EQ(spawns(), (Spawns{{0, 10, 2}, {19, 68, 2}, {20, 69, 1}}));

    // Setting E7.0 changes the first spawn to {0, 12, 0}, sets E7.5 and makes 3 the naming target.
    set_e(7, 0);
    enter(2);
    EXPECT_EQ(spawns()[0], (PopSpawn{0, 12, 0}));
    EXPECT_TRUE(e(7, 5));
    EXPECT_EQ(rd8(w_name_target), 3);

    set_e(10, 1);  // the wife is away
    // A nonzero pet map count is reset to 0, and the pet is placed at (120, 424).
    wr8(w_pet_maps, 5);
    enter(2);
    EXPECT_EQ(spawns(), (Spawns{{0, 12, 1}, {20, 69, 1}}));
    EXPECT_EQ(rd16(w_pet_x), 120);
    EXPECT_EQ(rd16(w_pet_y), 424);
    EXPECT_EQ(rd8(w_pet_maps), 0);
}

// Year 0, fall day 9, 6:00, with E11.1 and E6.6 set: at frame 0 the festival spawn {6, 36, 0}
// comes and E6.6 stays set.
TEST_F(PopTest, FarmFestivalMorningOnlyInItsFirstFrame) {
    story_begun();
    set_e(11, 1);
    set_e(6, 6);
    wr8(w_weather_tomorrow, 7);
    date(0, 2, 9, 6);
    enter(0);
    EXPECT_EQ(spawns(), (Spawns{{6, 36, 0}}));
    EXPECT_TRUE(e(6, 6));

    wr8(w_clock_frames, 1);  // rules 6 to 8 are passed over: rule 9
    enter(0);
    EXPECT_EQ(spawns(), (Spawns{{9, 0, 44}}));
    EXPECT_FALSE(e(6, 6));
    EXPECT_EQ(rd8(w_interaction), 71);
    EXPECT_TRUE(rd16(w_player_flags) & INTERACT_RUNNING);

    // With tomorrow's weather 0, frame 0 again and E6.6 now clear, the festival spawn returns with
    // 2 in its last field instead of 0.
    wr8(w_weather_tomorrow, 0);
    wr8(w_clock_frames, 0);
    enter(0);
    EXPECT_EQ(spawns(), (Spawns{{6, 36, 2}}));
}

// Money is written as 24 bits. At 3000 or more, E7.10 is set and the first spawn is actor 19; at
// 2999 and at 0, neither happens.
TEST_F(PopTest, FarmMoneyTestAt3000) {
    story_begun();
    set_e(5, 8);
    date(1, 0, 9, 6);
    for (u32 money : {3000u, 1000000u, 2999u, 0u}) {
        // Word 7 is reset to 0x00A1 each round, so E7.10 starts clear and a paid round cannot
        // carry into an unpaid one.
        wr16(w_event_word(7), 0x00A1);
        wr24(w_money, money);
        enter(0);
        const bool paid = money >= 3000;
        EXPECT_EQ(e(7, 10), paid) << money;
        EXPECT_EQ(!spawns().empty() && spawns()[0][1] == 19, paid) << money;
    }
}

// Each case starts from the same cleared state (year 0, spring day 1, 9:00, story begun), applies
// its own setup and expects the exact spawn list on map 3.
TEST_F(PopTest, FarmLaterStoryRules) {
    struct Case {
        void (*setup)(PopTest&);
        Spawns expect;
    };
    const Case cases[] = {
        {[](PopTest& t) { t.set_e(0, 1); }, {{7, 0, 32}}},
        {[](PopTest& t) { t.set_e(6, 7); t.wr8(w_story_step_days, 1); }, {{0, 0, 46}}},
        {[](PopTest& t) { t.set_e(6, 8); }, {{9, 0, 54}, {10, 0, 55}}},
        {[](PopTest& t) { t.wr8(w_pet_stage, 21); }, {{11, 0, 29}}},
        {[](PopTest& t) { t.set_e(8, 10); }, {{0, 41, 0}}},
        {[](PopTest& t) {
             // Year 1, spring day 9, 6:00, with weekday count 6, E5.6, E7.10 and state bit 9 set,
             // gives spawn {0, 22, 0}.
             t.date(1, 0, 9, 6);
             t.wr8(w_weekday_count, 6);
             t.set_e(5, 6);
             t.set_e(7, 10);
             t.set_s(9);
         },
         {{0, 22, 0}}},
        {[](PopTest& t) {
             t.date(0, 2, 14, 10);
             t.set_e(5, 7);
             t.set_e(7, 13);
         },
         {{0, 24, 0}}},
    };
    for (const Case& c : cases) {
        // All 16 event words, the state flags, the pet stage and the story step days are zeroed,
        // so no case sees the flags left by the one before.
        for (u32 k = 0; k < 16; ++k) wr16(w_event_word(k), 0);
        wr16(w_state_flags, 0);
        wr8(w_pet_stage, 0);
        wr8(w_story_step_days, 0);
        date(0, 0, 1, 9);
        story_begun();
        c.setup(*this);
        enter(3);
        // &c - cases is the index of the failing case.
        EXPECT_EQ(spawns(), c.expect) << &c - cases;
    }
    EXPECT_TRUE(e(8, 7));  // the fall visit's bit
}

// ---- The house, the barn and the coop ----

TEST_F(PopTest, HouseSizeRedirectsTheLoad) {
    // With E5.6 and E5.7 set, the house load is sent from map 21 to map 23. With word 5 holding
    // only 0x0040 (bit 6 without bit 7), it goes to map 22.
    set_e(7, 0);
    set_e(5, 6);
    set_e(5, 7);
    wr8(w_next_map, 21);
    enter(21);
    EXPECT_EQ(rd8(w_next_map), 23);
    wr16(w_event_word(5), 0x0040);
    enter(21);
    EXPECT_EQ(rd8(w_next_map), 22);
}

// On year 2, summer day 30, 6:00, the house spawns {0, 46, 0} and resets ending step 9 to 0.
TEST_F(PopTest, HouseStartsTheEndingUnlessShown) {
    set_e(7, 0);
    date(2, 1, 30, 6);
    wr8(w_ending_step, 9);
    enter(22);
    EXPECT_EQ(spawns(), (Spawns{{0, 46, 0}}));
    EXPECT_EQ(rd8(w_ending_step), 0);

    // With ending_shown set, nothing spawns; the field is put back to 0 after the check.
    enh_link.ending_shown = 1;
    enter(22);
    EXPECT_TRUE(spawns().empty());
    enh_link.ending_shown = 0;
}

// With 180 hearts at entry 3 (w_hearts + 6) and E6.3 on fall day 5, the house spawns {0, 34, 0}
// and sets E10.0, E10.1 and E2.12.
TEST_F(PopTest, HouseWifeStaysOrLeaves) {
    set_e(7, 0);
    set_e(6, 3);
    wr16(w_hearts + 6, 180);
    date(0, 2, 5, 6);
    enter(21);
    EXPECT_EQ(spawns(), (Spawns{{0, 34, 0}}));
    EXPECT_TRUE(e(10, 0) && e(10, 1) && e(2, 12));

    enter(21);  // away now: E2.12 kept set, no wife
    EXPECT_TRUE(spawns().empty());
    EXPECT_TRUE(e(2, 12));

    // Writing 0x0004 clears E10.0 and E10.1. At 220 hearts the family spawns come, and E2.12 is
    // cleared.
    wr16(w_event_word(10), 0x0004);  // home again, a child of 60 days
    wr16(w_child_days, 60);
    wr16(w_hearts + 6, 220);
    enter(21);
    EXPECT_EQ(spawns(), (Spawns{{19, 67, 3}, {20, 69, 0}}));
    EXPECT_FALSE(e(2, 12));
}

// E10.4 and E2.13 with a 60-day child spawn {0, 31, 1} and set naming target 5; one more day makes
// the target 6.
TEST_F(PopTest, HouseEventsOfWordTen) {
    set_e(7, 0);
    set_e(10, 4);
    set_e(2, 13);
    wr16(w_child_days, 60);
    enter(21);
    EXPECT_EQ(spawns(), (Spawns{{0, 31, 1}}));
    EXPECT_EQ(rd8(w_name_target), 5);
    wr16(w_child_days, 61);
    enter(21);
    EXPECT_EQ(rd8(w_name_target), 6);

    wr16(w_event_word(10), 0x0040);
    wr8(w_dead_cow, 2);
    const u8 name[4] = {0x31, 0x32, 0x33, 0x34};
    // The name bytes go to $7EC1C6 + 16 × 2 + 12 = $7EC1F2, matching dead cow 2. Each of the four
    // bytes is copied into its own 16-bit glyph word.
    for (u32 i = 0; i < 4; ++i) wr8(0x7EC1C6 + 16 * 2 + 12 + i, name[i]);
    wr16(w_animal_name_glyphs + 6, 0xAB00);
    enter(21);
    EXPECT_EQ(spawns(), (Spawns{{0, 32, 0}}));
    // The handler clears E10.6, the bit it acted on, and spawns {0, 32, 0}.
    EXPECT_FALSE(e(10, 6));
    // The first and third glyph words get their byte with a zero high byte.
    EXPECT_EQ(rd16(w_animal_name_glyphs), 0x0031);
    EXPECT_EQ(rd16(w_animal_name_glyphs + 4), 0x0033);
    EXPECT_EQ(rd16(w_animal_name_glyphs + 6), 0xAB34);  // only the low byte of the fourth
}

TEST_F(PopTest, HouseDayEvents) {
    struct Case {
        u8 year, season, day, hour;
        u16 e3, e7;
        Spawns expect;
    };
    // E7 value 1 is E7.0. The {0, 10, n} spawns come only at 6:00: n is 3 on spring day 1 with
    // E3.5, 0 on day 9 of year 0, 4 on year 1 summer day 1 and 5 on year 2 summer day 29. At 7:00
    // nothing comes, and at 12:00 year 1 spring day 1 and winter day 24 give actors 40 and 15.
    const Case cases[] = {
        {0, 0, 1, 6, 0x0020, 1, {{0, 10, 3}}},
        {0, 0, 9, 6, 0, 0, {{0, 10, 0}}},
        {1, 1, 1, 6, 0, 1, {{0, 10, 4}}},
        {1, 1, 1, 7, 0, 1, {}},
        {2, 1, 29, 6, 0, 1, {{0, 10, 5}}},
        {1, 0, 1, 12, 0, 1, {{0, 40, 0}}},
        {1, 3, 24, 12, 0, 1, {{0, 15, 0}}},
    };
    for (const Case& c : cases) {
        date(c.year, c.season, c.day, c.hour);
        wr16(w_event_word(3), c.e3);
        wr16(w_event_word(7), c.e7);
        enter(21);
        EXPECT_EQ(spawns(), c.expect) << &c - cases;
    }
}

// With no flags set, maps 39 and 40 spawn nothing. In the barn, E5.3 with player action 9 spawns
// {21, 0, 37}, starts interaction 69 at step 0 and zeroes the action. E8.14 then gives the coop
// spawn {21, 0, 127}.
TEST_F(PopTest, BarnAndCoop) {
    enter(39);
    enter(40);
    EXPECT_TRUE(spawns().empty());
    set_e(5, 3);
    wr16(w_player_action, 9);
    enter(39);
    EXPECT_EQ(spawns(), (Spawns{{21, 0, 37}}));
    EXPECT_EQ(rd8(w_interaction), 69);
    EXPECT_EQ(rd8(w_interaction_step), 0);
    EXPECT_TRUE(rd16(w_player_flags) & INTERACT_RUNNING);
    EXPECT_EQ(rd16(w_player_action), 0);
    set_e(8, 14);
    enter(40);
    EXPECT_EQ(spawns(), (Spawns{{21, 0, 127}}));
}

}  // namespace
