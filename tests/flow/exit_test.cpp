// Map exits: the probe points, the destination by season and day, the opening rules, the walk out
// with its tile sequence, the change requested with the farm kept and the hour charged, and the
// special tiles of maps 16-19.
#include <gtest/gtest.h>

#include "game/engine/wram_map.h"
#include "game/flow/area.h"
#include "game/flow/exits.h"
#include "game/flow/flow.h"
#include "game/world/actor.h"
#include "tests/game/engine_fixture.h"
#include "tests/support/tile_rom.h"

namespace {

// Tile codes 192 + k lead through exit record k + 1.
constexpr u16 TILE_EXIT = 192, TILE_PLAIN = 10;
// Exit records are 8 bytes apart, so index 1 (the record for tile 192) starts at TROM_EXITS + 8.
constexpr u8 EXIT_K = 1;
constexpr u8 SEQUENCE = 3;
constexpr u32 SEQUENCE_AT = TROM_RECORDS;

class ExitTest : public EngineTest {
protected:
    // Tiles 192 to 207 are mapped to exit records 1 to 16. Sequence 3 gets a single step followed
    // by its end. `place` runs after the base setup, because it writes work RAM.
    void SetUp() override {
        trom_default(rom);
        for (u8 k = 0; k < 16; ++k) trom_info(rom, TROM_INFO, static_cast<u8>(TILE_EXIT + k), {static_cast<u8>(k + 1), 0, 0, 0});
        trom_seq(rom, SEQUENCE, SEQUENCE_AT);
        trom_seq_end(rom, trom_seq_step(rom, SEQUENCE_AT, 1, 0, 0, 200));
        EngineTest::SetUp();
        place();
    }
    // On map 5 at 10:00 of a summer Wednesday, both probe points on tile 192.
    void place() {
        wr8(w_map_id, 5);
        wr24(w_tile_table_ptr, TROM_INFO);
        wr8(w_hour, 10);
        wr8(w_weekday_count, 3);
        wr8(w_season, 1);
        wr8(w_day, 5);
        wr8(w_stamina_max, 100);
        wr8(w_stamina, 10);
        stand(TILE_EXIT, TILE_EXIT);
    }
    void stand(u16 first, u16 second) {
        wr16(w_probe_tiles, first);
        wr16(w_probe_tiles + 2, second);
    }
    // Exit record k + 1 (for tile 192 + k), restarting the machine over the changed ROM.
    void record(u8 map, u8 sequence, u8 flags, u8 k = 0) {
        // Every record's entry point is 328, 440; an exit that opens copies these into w_entry_x
        // and w_entry_y.
        trom_exit(rom, static_cast<u8>(k + 1), map, sequence, flags, 328, 440);
    }
    // The ROM has changed since the machine started, so it starts again. The 0x30 in P sets the
    // 65816's M and X bits, which selects 8-bit accumulator and index registers. Then the standard
    // placement is written again.
    void restart() {
        start_machine();
        cpu.s = 0x1F00;
        cpu.p = 0x30;
        place();
    }
    void task() { exit_task(wram, &cpu); }
    u8 step() const { return rd8(w_exit_step); }
    bool pending() const { return rd16(w_state_flags) & STATE_AREA_PENDING; }
};

// Tile 197 is another mapped exit code, so the two probe points need not share a code. Tile 208 is
// past the sixteen mapped codes, and that blocks the exit. An exit that starts sets step 1 and
// player flag 0x0080, and resets the action from 7 to 0.
TEST_F(ExitTest, BothProbePointsMustStandOnExitTilesAndNothingMayHoldThem) {
    record(20, 0, 0);
    restart();
    struct Case {
        const char* what;
        u16 first, second, player_flags, word3, word9;
        bool starts;
    };
    const Case cases[] = {
        {"both on the exit", TILE_EXIT, TILE_EXIT + 5, 0, 0, 0, true},
        {"second on a plain tile", TILE_EXIT, TILE_PLAIN, 0, 0, 0, false},
        {"first on a plain tile", TILE_PLAIN, TILE_EXIT, 0, 0, 0, false},
        {"first on a special tile", 208, TILE_EXIT, 0, 0, 0, false},
        {"player busy", TILE_EXIT, TILE_EXIT, 0x0010, 0, 0, false},
        {"word 3 bit 1", TILE_EXIT, TILE_EXIT, 0, 0x0002, 0, false},
        {"word 3 bit 2", TILE_EXIT, TILE_EXIT, 0, 0x0004, 0, false},
        {"word 9 bit 0, not map 28", TILE_EXIT, TILE_EXIT, 0, 0, 0x0001, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wr8(w_exit_step, 0);
        stand(c.first, c.second);
        wr16(w_player_flags, c.player_flags);
        wr16(w_player_action, 7);
        wr16(w_event_word(3), c.word3);
        wr16(w_event_word(9), c.word9);
        task();
        EXPECT_EQ(step(), c.starts ? 1 : 0);
        EXPECT_EQ(rd16(w_player_flags) & 0x0080, c.starts ? 0x0080 : 0);
        EXPECT_EQ(rd16(w_player_action), c.starts ? 0 : 7);
    }
    // Word 9 bit 0 closes the exits whose record names map 28.
    record(28, 0, 0);
    restart();
    wr16(w_event_word(9), 0x0001);
    task();
    EXPECT_EQ(step(), 0);
}

// With EXIT_ADD_SEASON alone, the season is added to the record's map: map 4 in season 2 gives map
// 6.
TEST_F(ExitTest, DestinationBySeasonAndDay) {
    struct Case {
        u8 map, flags, season, day, to;
    };
    const Case cases[] = {
        {4, EXIT_ADD_SEASON, 2, 5, 6},
        {4, EXIT_DAY_RULES, 0, 1, EXIT_MAP_SPRING_DAY_1},
        {4, EXIT_DAY_RULES | EXIT_ADD_SEASON, 3, 24, EXIT_MAP_WINTER_DAY_24},
        {4, EXIT_DAY_RULES | EXIT_ADD_SEASON, 1, 11, 9},
        {4, EXIT_DAY_RULES, 2, 12, 8},
        {4, EXIT_DAY_RULES, 1, 13, 4},
        {4, 0, 0, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.flags) << " season " << int(c.season) << " day " << int(c.day));
        record(c.map, 0, c.flags);
        // Byte 1 of record 1 is set to 0xFF, so a destination that read it would come out wrong.
        romb_put8(rom, TROM_EXITS + 8 * (EXIT_K) + 1, 0xFF);  // the unread byte
        restart();
        wr8(w_season, c.season);
        wr8(w_day, c.day);
        task();
        EXPECT_EQ(rd8(w_next_map), c.to);
        EXPECT_EQ(step(), 1);
    }
}

// The destination map is written whether or not the exit opens. A refused exit keeps step 0 and
// the player flags, sets both probe tiles to 0 and leaves the clock state and entry point alone.
// An open one adds flag 0x0080, clears the clock state and copies 328, 440.
TEST_F(ExitTest, OpeningRulesRefuseAndForgetTheExit) {
    struct Case {
        const char* what;
        u8 flags, hour, weekday, season, day, map;
        u16 state;
        bool open;
    };
    const Case cases[] = {
        {"evening rule at 16:xx", EXIT_SHUT_EVENING, 16, 3, 1, 5, 5, 0, true},
        {"evening rule at 17:xx", EXIT_SHUT_EVENING, 17, 3, 1, 5, 5, 0, false},
        {"daytime rule at 16:xx", EXIT_SHUT_DAYTIME, 16, 3, 1, 5, 5, 0, false},
        {"daytime rule at 17:xx", EXIT_SHUT_DAYTIME, 17, 3, 1, 5, 5, 0, true},
        {"both hour rules, morning", EXIT_SHUT_EVENING | EXIT_SHUT_DAYTIME, 6, 3, 1, 5, 5, 0, false},
        {"both hour rules, night", EXIT_SHUT_EVENING | EXIT_SHUT_DAYTIME, 22, 3, 1, 5, 5, 0, false},
        {"weekdays on a Friday", EXIT_SHUT_WEEKDAYS, 10, 5, 1, 5, 5, 0, false},
        {"weekdays on a Saturday", EXIT_SHUT_WEEKDAYS, 10, 6, 1, 5, 5, 0, true},
        {"Saturday rule", EXIT_SHUT_SATURDAY, 10, 6, 1, 5, 5, 0, false},
        {"Saturday rule on winter day 10", EXIT_SHUT_SATURDAY, 10, 2, 3, 10, 5, 0, false},
        {"Saturday rule on spring day 10", EXIT_SHUT_SATURDAY, 10, 2, 0, 10, 5, 0, true},
        {"Sunday rule", EXIT_SHUT_SUNDAY, 10, 0, 1, 5, 5, 0, false},
        {"Sunday rule on a Monday", EXIT_SHUT_SUNDAY, 10, 1, 1, 5, 5, 0, true},
        {"festival rule", EXIT_SHUT_FESTIVAL, 10, 3, 1, 5, 5, 0x0010, false},
        {"festival rule, no festival", EXIT_SHUT_FESTIVAL, 10, 3, 1, 5, 5, 0x0000, true},
        {"map 11", 0, 10, 3, 1, 5, 11, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record(20, 0, c.flags);
        restart();
        wr8(w_hour, c.hour);
        wr8(w_weekday_count, c.weekday);
        wr8(w_season, c.season);
        wr8(w_day, c.day);
        wr8(w_map_id, c.map);
        wr16(w_state_flags, c.state);
        wr16(w_player_flags, 0x0001);
        wr8(w_clock_state, 1);
        task();
        EXPECT_EQ(rd8(w_next_map), 20);
        EXPECT_EQ(step(), c.open ? 1 : 0);
        EXPECT_EQ(rd16(w_player_flags), c.open ? 0x0081 : 0x0001);
        EXPECT_EQ(rd16(w_probe_tiles), c.open ? TILE_EXIT : 0);
        EXPECT_EQ(rd16(w_probe_tiles + 2), c.open ? TILE_EXIT : 0);
        EXPECT_EQ(rd8(w_clock_state), c.open ? 0 : 1);
        EXPECT_EQ(rd16(w_entry_x), c.open ? 328 : 0);
        EXPECT_EQ(rd16(w_entry_y), c.open ? 440 : 0);
    }
}

// Map 2's tile 700 is set to 77 to follow the farm being kept. The step stays at 1 while
// w_tile_seq_ptr is non-zero, and clearing the pointer by hand ends the sequence.
TEST_F(ExitTest, TheSequencePlaysThenTwelveFramesOfWalkingThenTheChangeOnTheFarm) {
    record(20, SEQUENCE, 0);
    restart();
    wr8(w_map_id, 2);
    wr16(w_player_facing, 0x0105);
    wr8(w_map_tiles + 700, 77);
    task();
    ASSERT_EQ(step(), 1);
    EXPECT_NE(rd16(w_tile_seq_ptr), 0);
    for (int i = 0; i < 3; ++i) task();  // the sequence plays on: the step waits
    EXPECT_EQ(step(), 1);
    wr16(w_tile_seq_ptr, 0);
    // Each of the twelve walking frames moves the step up by one, from 2 to 13, sets action 1 and
    // sets the facing and direction to 3, but requests no change yet.
    for (u8 s = 2; s <= 13; ++s) {
        task();
        ASSERT_EQ(step(), s);
        EXPECT_EQ(rd16(w_player_action), 1);
        EXPECT_EQ(rd16(w_player_facing), 3);
        EXPECT_EQ(rd16(w_player_dir), 3);
        EXPECT_FALSE(pending());
    }
    // Until the change is requested, the farm store does not yet hold map 2's tile.
    EXPECT_NE(rd8(w_farm_store + 700), 77);
    task();
    EXPECT_TRUE(pending());
    EXPECT_EQ(rd8(w_farm_store + 700), 77);  // the farm kept as it was left
    EXPECT_EQ(rd8(w_hour), 10);
    // Off the exit tiles, the step stays where it is.
    wr8(w_exit_step, 6);
    stand(TILE_PLAIN, TILE_PLAIN);
    task();
    EXPECT_EQ(step(), 6);
}

// Step 13 goes straight to the change. Maps 12 and 13 each charge an hour; map 15 at 18:00 and map
// 16 do not. On map 13, moving from 11:00 to 12:00 also runs the noon event, which sets stamina to
// 30.
TEST_F(ExitTest, LeavingMaps12To15CostsAnHourOncePerExit) {
    struct Case {
        u8 map, hour, after;
        bool noon;
    };
    const Case cases[] = {{13, 11, 12, true}, {12, 15, 16, false}, {15, 18, 18, false}, {16, 11, 11, false}};
    record(20, 0, 0);
    restart();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "map " << int(c.map) << " hour " << int(c.hour));
        wr8(w_map_id, c.map);
        wr8(w_hour, c.hour);
        wr8(w_stamina, 10);
        wr16(w_state_flags, 0);
        wr8(w_exit_step, 13);
        stand(TILE_EXIT, TILE_EXIT);
        task();
        EXPECT_TRUE(pending());
        EXPECT_EQ(rd8(w_hour), c.after);
        EXPECT_EQ(rd8(w_stamina), c.noon ? 30 : 10);  // the noon event's stamina
        // The change is held back and the player stays on the tiles: asked for again, no further hour.
        for (int i = 0; i < 5; ++i) task();
        EXPECT_TRUE(pending());
        EXPECT_EQ(rd8(w_hour), c.after);
    }
}

// Each case restarts the machine and runs 400 frames. The actor slot's in-use byte is cleared
// after every spawn, so a second spawn would be counted. Tile 249 in summer and tile 250 on map 15
// must do nothing.
TEST_F(ExitTest, SeasonalEventsOnTheSpecialTilesHappenOnce) {
    struct Case {
        u16 tile;
        u8 season, map, slot;
        u16 bit;
        bool happens;
    };
    const Case cases[] = {
        {249, 0, 16, 17, 0x2000, true},  {250, 2, 17, 19, 0x4000, true}, {251, 3, 19, 18, 0x8000, true},
        {249, 1, 16, 17, 0x2000, false}, {250, 2, 15, 19, 0x4000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tile " << c.tile << " season " << int(c.season) << " map " << int(c.map));
        restart();
        wr8(w_season, c.season);
        wr8(w_map_id, c.map);
        stand(230, c.tile);  // a special code first; the second probe point is enough
        const u32 in_use = actor_record(c.slot) + ACTOR_IN_USE_FIELD;
        int spawned = 0;
        for (int frame = 0; frame < 400; ++frame) {
            task();
            if (rd8(in_use) != 0) {
                ++spawned;
                wr8(in_use, 0);
            }
        }
        EXPECT_EQ(spawned, c.happens ? 1 : 0);
        EXPECT_EQ(rd16(w_event_word(1)) & c.bit, c.happens ? c.bit : 0);
    }
}

// On map 18, the action becomes 15 only when both probe points are on tile 248 and word 0 bit 9 is
// set. Holding an item, riding the pet, action 17 or state bits 1 or 3 block it; action 20 does
// not.
TEST_F(ExitTest, Tile248StartsThePlayersActionUnderItsConditions) {
    struct Case {
        const char* what;
        u16 first, second, word0, player_flags, action, state;
        bool starts;
    };
    const Case cases[] = {
        {"both on 248", 248, 248, 0x0200, 0, 0, 0, true},
        {"word 0 bit 9 clear", 248, 248, 0, 0, 0, 0, false},
        {"one on 248", 248, 230, 0x0200, 0, 0, 0, false},
        {"holding an item", 248, 248, 0x0200, 0x0002, 0, 0, false},
        {"on the pet", 248, 248, 0x0200, 0x0800, 0, 0, false},
        {"action 17", 248, 248, 0x0200, 0, 17, 0, false},
        {"action 20", 248, 248, 0x0200, 0, 20, 0, true},
        {"state bit 3", 248, 248, 0x0200, 0, 0, 0x0008, false},
        {"state bit 1", 248, 248, 0x0200, 0, 0, 0x0002, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wr8(w_map_id, 18);
        stand(c.first, c.second);
        wr16(w_event_word(0), c.word0);
        wr16(w_player_flags, c.player_flags);
        wr16(w_player_action, c.action);
        wr16(w_state_flags, c.state);
        task();
        EXPECT_EQ(rd16(w_player_action), c.starts ? 15 : c.action);
    }
}

}  // namespace
