// Population: the ending's step machine, the villagers' maps and the maps with rules of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "tests/world/pop_fixture.h"

namespace {

using Spawns = std::vector<PopSpawn>;

// ---- The ending (maps 61 and 75) ----

class PopEndingTest : public PopTest {
public:
    // Enters the ending's map at step `step`: the scene spawned and the step stored.
    PopSpawn play(u8 step, u8 map = 61) {
        // The step is stored, then the ending's map is entered. At most one actor appears and the
        // hour is left at 6. {99, 99, 99} marks a step that spawned nothing.
        wr8(w_ending_step, step);
        enter(map);
        const Spawns s = spawns();
        EXPECT_LE(s.size(), 1u);
        EXPECT_EQ(rd8(w_hour), 6);
        return s.empty() ? PopSpawn{99, 99, 99} : s[0];
    }
};

TEST_F(PopEndingTest, EmptyFarmGoesStraightToTheLastRow) {
    wr16(w_happiness, 50);
    // With only happiness 50, step 0 plays group 47 and jumps to step 20.
    EXPECT_EQ(play(0), (PopSpawn{0, 47, 0}));
    EXPECT_EQ(rd8(w_ending_step), 20);
    wr16(w_hearts + 4, 320);
    wr16(w_hearts + 8, 310);
    // Step 20 plays group 70, keeps the larger hearts word (320 over 310) in w_best_hearts, and
    // sets bit 15 of event word 2.
    EXPECT_EQ(play(20, 75), (PopSpawn{0, 70, 0}));
    EXPECT_EQ(rd8(w_ending_step), 21);
    EXPECT_EQ(rd16(w_best_hearts), 320);
    EXPECT_TRUE(e(2, 15));
}

TEST_F(PopEndingTest, ChainRowsByAchievement) {
    struct Case {
        void (*setup)(PopTest&);
        u8 step;
        PopSpawn scene;
        u8 next;
    };
    // Each case gives a setup, the starting step, the scene expected and the step stored after it.
    // A row whose test fails moves on to a later row, as step 3 ends at scene 51 and step 5.
    const Case cases[] = {
        {[](PopTest& t) { t.wr8(w_cow_count, 7); }, 0, {0, 48, 0}, 2},
        {[](PopTest& t) { t.wr8(w_cow_count, 3); }, 1, {0, 49, 0}, 3},
        {[](PopTest& t) { t.wr8(w_best_cow_happiness, 192); }, 3, {0, 51, 0}, 5},  // row 3 fails
        {[](PopTest& t) { t.wr16(w_kind_counts + 4, 200); }, 5, {0, 55, 0}, 8},
        {[](PopTest& t) { t.wr16(w_kind_counts + 6, 200); }, 8, {0, 54, 0}, 9},
        {[](PopTest& t) { t.wr16(w_happiness, 800); }, 10, {0, 57, 0}, 11},
        {[](PopTest& t) { t.set_e(6, 1); }, 11, {0, 59, 0}, 34},
        {[](PopTest& t) { t.set_e(6, 4); }, 11, {0, 62, 0}, 16},
        {[](PopTest& t) {  // the sum carries each addition into the next: 65535 + 1500 + 1
             // 65535 + 1500 keeps 1499 in 16 bits, and the carry adds 1 to make 1500. The next
             // case, with 1499 and nothing else, falls through to group 70 and step 21.
             t.wr16(w_happiness, 200);
             t.wr16(w_hearts, 65535);
             t.wr16(w_hearts + 2, 1500);
         },
         16, {0, 63, 0}, 17},
        {[](PopTest& t) {
             t.wr16(w_happiness, 200);
             t.wr16(w_hearts, 1499);
         },
         16, {0, 70, 0}, 21},
        {[](PopTest& t) { t.set_e(10, 2); }, 17, {0, 64, 0}, 18},
    };
    for (const Case& c : cases) {
        // Every counter the rows read is cleared first, so no case sees the one before it.
        for (u32 k = 0; k < 16; ++k) wr16(w_event_word(k), 0);
        for (u32 k = 0; k < 5; ++k) wr16(w_hearts + 2 * k, 0);
        for (u32 k = 0; k < 4; ++k) wr16(w_kind_counts + 2 * k, 0);
        wr16(w_happiness, 0);
        wr8(w_cow_count, 0);
        wr8(w_chicken_count, 0);
        wr8(w_best_cow_happiness, 0);
        c.setup(*this);
        // The case's index is printed on failure.
        EXPECT_EQ(play(c.step), c.scene) << &c - cases;
        EXPECT_EQ(rd8(w_ending_step), c.next) << &c - cases;
    }
}

TEST_F(PopEndingTest, TheFullFarmRowAndItsMoney) {
    set_e(10, 3);
    wr16(w_happiness, 900);
    wr8(w_cow_count, 1);
    wr8(w_chicken_count, 1);
    wr8(w_stamina_meals, 10);
    wr16(w_dog_hugs, 100);
    set_e(2, 15);
    // With 1000 the row plays group 66, moves to step 20 and clears bit 15 of event word 2. With
    // 999 it plays group 70, moves to step 21 and the bit is set again.
    for (u32 money : {1000u, 999u}) {
        wr24(w_money, money);
        const PopSpawn scene = play(19);
        EXPECT_EQ(scene, money == 1000 ? (PopSpawn{0, 66, 0}) : (PopSpawn{0, 70, 0})) << money;
        EXPECT_EQ(rd8(w_ending_step), money == 1000 ? 20 : 21);
        EXPECT_EQ(e(2, 15), money != 1000);
    }
}

TEST_F(PopEndingTest, FixedSteps) {
    struct Case {
        u8 step;
        PopSpawn scene;
        u8 next;
    };
    const Case cases[] = {
        {21, {0, 70, 1}, 22}, {26, {0, 70, 6}, 27}, {27, {0, 70, 7}, 32}, {28, {0, 70, 8}, 29},
        {31, {0, 70, 11}, 32}, {33, {0, 58, 1}, 12}, {36, {0, 61, 1}, 15},
    };
    // Each of these steps plays a fixed scene of group 70, 58 or 61 and stores a fixed next step.
    // The bit set before each step ends clear only when the next step is 32.
    for (const Case& c : cases) {
        set_e(2, 15);
        EXPECT_EQ(play(c.step), c.scene) << int(c.step);
        EXPECT_EQ(rd8(w_ending_step), c.next) << int(c.step);
        EXPECT_EQ(e(2, 15), c.next != 32) << int(c.step);
    }
    EXPECT_EQ(play(32), (PopSpawn{0, 70, 12}));  // the rating's own scene
    EXPECT_EQ(rd8(w_ending_step), 37);
    // Step 37 spawns nothing and is left at 37.
    EXPECT_EQ(play(37), (PopSpawn{99, 99, 99}));
    EXPECT_EQ(rd8(w_ending_step), 37);
}

// ---- The villagers ----

TEST_F(PopTest, VillagerChainByMapAndDay) {
    struct Case {
        u8 map;
        u8 season, day, hour, weekday, weather;
        u16 state, e7, e13;
        Spawns expect;
    };
    // Each case sets the date, weekday count, tomorrow's weather, state flags and event words 7
    // and 13, then gives the single spawn expected. For example, map 27 on winter 10 gives group
    // 39 at hour 16 and group 1 at hour 17 with bit 1 of event word 13.
    const Case cases[] = {
        {28, 0, 5, 9, 2, 0, 0, 0x0000, 0, {{0, 11, 3}}},
        {32, 0, 5, 9, 2, 0, 0x0008, 0x0001, 0, {{0, 7, 4}}},
        {34, 0, 5, 9, 2, 3, 0, 0x0001, 0, {{0, 6, 3}}},
        {33, 0, 5, 9, 2, 0, 0x0200, 0x0001, 0, {{0, 8, 4}}},
        {29, 0, 5, 9, 2, 0, 0x0002, 0x0001, 0, {{0, 4, 2}}},
        {36, 0, 5, 9, 2, 8, 0, 0x0001, 0, {{0, 1, 7}}},  // a festival tomorrow: the plain day's actor
        {36, 0, 5, 9, 2, 0, 0, 0x0001, 0, {{0, 1, 7}}},
        {37, 0, 5, 9, 2, 0, 0, 0x0000, 0, {{0, 11, 5}}},
        {24, 0, 5, 9, 6, 0, 0, 0x0001, 0, {{0, 2, 1}}},
        {26, 0, 5, 9, 2, 0, 0, 0x0001, 0, {{0, 1, 1}}},
        {25, 3, 10, 16, 2, 0, 0, 0x0001, 0, {{0, 39, 3}}},
        {27, 3, 10, 16, 2, 0, 0, 0x0001, 0, {{0, 39, 2}}},  // winter 10 at 16:59
        {27, 3, 10, 17, 2, 0, 0, 0x0001, 0x0002, {{0, 1, 2}}},  // 17:00: the villager rules
        {27, 3, 24, 17, 2, 0, 0, 0x0001, 0x0002, {{0, 15, 2}}},
        {27, 0, 5, 9, 0, 0, 0, 0x0001, 0, {{0, 3, 1}}},
        {27, 0, 5, 9, 6, 0, 0, 0x0001, 0, {{0, 2, 2}}},
        {30, 0, 5, 9, 2, 0, 0, 0x0001, 0, {{0, 11, 7}}},
        {31, 0, 5, 9, 2, 0, 0, 0x0003, 0, {{0, 5, 0}}},
        {30, 3, 24, 9, 2, 0, 0, 0x0001, 0x0004, {{0, 15, 3}}},
    };
    for (const Case& c : cases) {
        date(0, c.season, c.day, c.hour);
        wr8(w_weekday_count, c.weekday);
        wr8(w_weather_tomorrow, c.weather);
        wr16(w_state_flags, c.state);
        wr16(w_event_word(7), c.e7);
        wr16(w_event_word(13), c.e13);
        enter(c.map);
        // The case's index is printed on failure.
        EXPECT_EQ(spawns(), c.expect) << "case " << &c - cases;
        if (c.map == 30 && c.expect[0][1] == 11) { EXPECT_TRUE(e(7, 1)); }  // the first visit is remembered
    }
}

TEST_F(PopTest, WifeAwayFromHome) {
    // With bits 0 of event word 7, 1 of event word 6 and 4 of event word 2 set, map 34 spawns
    // group 26. The later cases change event word 6 and bit 1 of event word 10 to move group 34
    // between maps 35, 26 and 31.
    set_e(7, 0);
    set_e(6, 1);
    set_e(2, 4);
    enter(34);
    EXPECT_EQ(spawns(), (Spawns{{0, 26, 1}}));
    set_e(10, 1);
    enter(35);
    EXPECT_EQ(spawns(), (Spawns{{0, 34, 6}}));
    wr16(w_event_word(6), 0x0001);
    enter(26);
    EXPECT_EQ(spawns(), (Spawns{{0, 34, 4}}));
    wr16(w_event_word(6), 0x0010);
    enter(31);
    EXPECT_EQ(spawns(), (Spawns{{0, 34, 12}}));
}

TEST_F(PopTest, OneActorMaps) {
    struct Case {
        u8 map, season, day;
        u16 e5, e7, e13;
        Spawns expect;
    };
    // Some cases expect no actor. Map 10 with bit 1 instead of bit 0 of event word 13 gets none,
    // map 58 in season 1 gets none, and map 42 with bit 13 of event word 7 but not bit 1 of event
    // word 5 gets none.
    const Case cases[] = {
        {8, 0, 5, 0, 0, 0, {{0, 14, 1}}},       {9, 0, 5, 0, 0, 0, {{0, 38, 1}}},
        {11, 0, 5, 0, 0, 0, {{0, 40, 3}}},      {44, 0, 5, 0, 0, 0, {{0, 20, 2}}},
        {47, 0, 5, 0, 0, 0, {{0, 30, 0}}},      {10, 3, 24, 0, 0, 0x0001, {{0, 15, 1}}},
        {10, 3, 24, 0, 0, 0x0002, {}},          {20, 3, 24, 0, 0, 0x0010, {{0, 15, 5}}},
        {57, 3, 24, 0, 0, 0x0008, {{0, 15, 4}}}, {58, 0, 1, 0, 0, 0, {{0, 40, 1}}},
        {58, 1, 1, 0, 0, 0, {}},                {49, 0, 5, 0, 0x0200, 0, {{0, 20, 1}}},
        {42, 0, 5, 0, 0, 0, {{0, 21, 0}}},      {42, 0, 5, 0x0002, 0x2000, 0, {{0, 1, 10}}},
        {42, 0, 5, 0, 0x2000, 0, {}},
    };
    for (const Case& c : cases) {
        date(0, c.season, c.day, 9);
        wr16(w_event_word(5), c.e5);
        wr16(w_event_word(7), c.e7);
        wr16(w_event_word(13), c.e13);
        enter(c.map);
        EXPECT_EQ(spawns(), c.expect) << "case " << &c - cases;
    }
}

// ---- Maps with rules of their own ----

TEST_F(PopTest, HidingPlacesAreDealtAsAPermutation) {
    date(0, 2, 20, 14);
    wr8(w_place_search, 7);
    // Twelve seeds each give map 5 its actor plus slot 21. In every round the eight place bytes
    // sort to 0, 0, 0, 1..5, so each value 1..5 is dealt exactly once.
    for (u32 round = 0; round < 12; ++round) {
        wr16(w_rng_state, static_cast<u16>(0x1234 + 977 * round));
        enter(5);
        EXPECT_EQ(spawns(), (Spawns{{0, 40, 2}, {21, 0, 126}}));
        std::array<u8, 8> places{};
        for (u32 i = 0; i < 8; ++i) places[i] = rd8(w_place_items + i);
        std::sort(places.begin(), places.end());
        EXPECT_EQ(places, (std::array<u8, 8>{0, 0, 0, 1, 2, 3, 4, 5}));
    }
    // The search value 7 written before the rounds is left at 0.
    EXPECT_EQ(rd8(w_place_search), 0);
    date(0, 2, 20, 15);  // from 15:00 the ordinary day
    set_e(7, 0);
    set_e(8, 14);
    wr8(w_weekday_count, 6);
    enter(4);
    EXPECT_EQ(spawns(), (Spawns{{0, 2, 0}}));
}

TEST_F(PopTest, Map4DatedEventsAndStormDays) {
    struct Case {
        u8 season, day, hour;
        u16 e3, state;
        Spawns expect;
    };
    const Case cases[] = {
        {0, 23, 14, 0, 0, {{0, 14, 0}}},   {2, 12, 14, 0, 0, {{0, 38, 0}}},
        {3, 10, 16, 0, 0, {{0, 39, 0}}},   {0, 5, 9, 0x0400, 0, {{0, 20, 3}}},
        {0, 5, 9, 0, 0x0200, {{21, 0, 126}}},  // S.9: only the hidden object
    };
    for (const Case& c : cases) {
        date(0, c.season, c.day, c.hour);
        set_e(7, 0);
        wr16(w_event_word(3), c.e3);
        wr16(w_state_flags, c.state);
        enter(6);
        EXPECT_EQ(spawns(), c.expect) << "case " << &c - cases;
    }
}

TEST_F(PopTest, MountainPathSpawnsTwoActors) {
    date(1, 2, 14, 9);
    wr8(w_weekday_count, 3);
    set_e(7, 2);
    enter(17);
    // Map 17 fills slots 0 and 9. Setting bit 9 of event word 8 drops the slot 9 actor.
    EXPECT_EQ(spawns(), (Spawns{{0, 1, 8}, {9, 33, 0}}));
    set_e(8, 9);
    enter(17);
    EXPECT_EQ(spawns(), (Spawns{{0, 1, 8}}));
    set_e(9, 2);
    set_e(2, 3);
    enter(18);
    EXPECT_EQ(spawns(), (Spawns{{9, 28, 2}}));
    wr16(w_event_word(7), 0);
    // With event word 7 cleared, map 19 spawns group 11 and sets bit 2 of it again.
    enter(19);
    EXPECT_EQ(spawns(), (Spawns{{0, 11, 9}}));
    EXPECT_TRUE(e(7, 2));
}

TEST_F(PopTest, TownSquareIntroductions) {
    set_e(1, 7);
    // Map 12 spawns group 10 beside slot 21, clears bit 7 of event word 1 and sets bit 4 of event
    // word 7.
    enter(12);
    EXPECT_EQ(spawns(), (Spawns{{0, 10, 1}, {21, 0, 21}}));
    EXPECT_FALSE(e(1, 7));
    EXPECT_TRUE(e(7, 4));
    enter(13);
    EXPECT_EQ(spawns(), (Spawns{{0, 11, 11}, {21, 0, 21}}));

    set_e(7, 0);
    date(1, 0, 5, 9);
    enter(14);
    EXPECT_EQ(spawns(), (Spawns{{0, 13, 0}, {21, 0, 21}}));
    // Map 14 stores 4 as the name target. Map 15 clears the pet-map byte at offset 1 from 9 to 0.
    EXPECT_EQ(rd8(w_name_target), 4);
    wr8(w_pet_maps + 1, 9);
    enter(15);
    EXPECT_EQ(spawns(), (Spawns{{0, 13, 1}, {21, 0, 21}}));
    EXPECT_EQ(rd8(w_pet_maps + 1), 0);
}

TEST_F(PopTest, Map41BringsThePetHome) {
    date(0, 2, 5, 9);
    wr16(w_player_y, 600);
    wr16(w_player_flags, 0x0801);
    wr16(w_player_facing, 2);
    set_e(9, 0);
    // The pet is placed in slot 16 at (224, 384). Entering map 41 also clears bit $0800 of the
    // player flags, sets pet map 2 and pet x 120, and leaves the player animation at 2.
    enter(41);
    EXPECT_EQ(spawns(), (Spawns{{0, 27, 1}, {16, 0, 31}}));
    EXPECT_EQ(a16(16, ACTOR_X), 224);
    EXPECT_EQ(a16(16, ACTOR_Y), 384);
    EXPECT_EQ(rd16(w_player_flags), 0x0001);
    EXPECT_EQ(rd8(w_pet_maps), 2);
    EXPECT_EQ(rd16(w_pet_x), 120);
    EXPECT_EQ(rd16(w_player_anim), 2);
}

TEST_F(PopTest, Map43FirstVisit) {
    date(0, 1, 25, 9);
    // The first visit spawns group 11 and sets bit 3 of event word 7. On the next day with state
    // bit 9 set, group 8 spawns and bit 3 is set again.
    enter(43);
    EXPECT_EQ(spawns(), (Spawns{{0, 11, 10}}));
    EXPECT_TRUE(e(7, 3));
    wr16(w_event_word(7), 0);
    date(0, 1, 26, 9);
    set_s(9);
    enter(43);
    EXPECT_EQ(spawns(), (Spawns{{0, 8, 7}}));
    EXPECT_TRUE(e(7, 3));
}

TEST_F(PopTest, Map38Family) {
    set_e(6, 4);
    set_e(10, 3);
    wr16(w_child_days + 2, 70);
    // The family fills slots 19 and 21 rather than slot 0.
    enter(38);
    EXPECT_EQ(spawns(), (Spawns{{19, 68, 4}, {21, 69, 5}}));
}

TEST_F(PopTest, Map60PlaysItsScenesUpTo29) {
    wr8(w_map60_scene, 7);
    wr8(w_tool_hand, 3);
    // Scene 7 spawns group 71 script 8. It also sets the tool bytes to $12003D, empties the hand
    // and sets the hour to 7.
    enter(60);
    EXPECT_EQ(spawns(), (Spawns{{0, 71, 8}}));
    EXPECT_EQ(rd24(w_tools_owned), 0x12003Du);
    EXPECT_EQ(rd8(w_tool_hand), 0);
    EXPECT_EQ(rd8(w_hour), 7);

    wr8(w_map60_scene, 28);
    enter(60);
    EXPECT_EQ(spawns(), (Spawns{{0, 71, 29}}));
    // Scene 28 plays script 29 and stores 29. Once at 29, entering spawns nothing and the value
    // stays 29.
    EXPECT_EQ(rd8(w_map60_scene), 29);
    enter(60);
    EXPECT_TRUE(spawns().empty());
    EXPECT_EQ(rd8(w_map60_scene), 29);
}

}  // namespace
