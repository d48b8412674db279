// Collision probes: cells under one point and under the two front corners, the actors ahead and the
// player ahead, through the real tile-property reader over a synthetic tile table.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "enhance/link.h"
#include "game/world/coll.h"
#include "tests/world/world_fixture.h"

namespace {

constexpr u8 CODE_SOLID = 1, CODE_LEFT = 2, CODE_RIGHT = 3, CODE_TOP = 4, CODE_BOTTOM = 5, CODE_MIXED = 6,
             CODE_EXIT = 200, CODE_CROP = 31;

class CollTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        tile_props(CODE_SOLID, COLL_SOLID);
        tile_props(CODE_LEFT, COLL_LEFT_HALF);
        tile_props(CODE_RIGHT, COLL_RIGHT_HALF);
        tile_props(CODE_TOP, COLL_TOP_HALF);
        tile_props(CODE_BOTTOM, COLL_BOTTOM_HALF);
        tile_props(CODE_MIXED, COLL_RIGHT_HALF | COLL_TOP_HALF);
        tile_props(CODE_CROP, COLL_SOLID);
        tile_props(CODE_EXIT, 0);
    }
    // The cell at column c, row r (64 to a row).
    void cell(u32 c, u32 r, u8 code) { wr8(w_map_tiles + 64 * r + c, code); }
    void box(u16 x, u16 y, u16 reach_x, u16 reach_y, u16 reach = 0) {
        wr16(w_probe_x, x);
        wr16(w_probe_y, y);
        wr16(w_probe_reach, reach);
        wr16(w_probe_reach_x, reach_x);
        wr16(w_probe_reach_y, reach_y);
    }
    u16 tile_at(u16 n, u16 x, u16 y) {
        cpu.a = n;
        cpu.x = x;
        cpu.y = y;
        coll_tile_at(wram, &cpu);
        return cpu.a;
    }
    void probe(RcRoutine routine, u16 dir) {
        cpu.a = dir;
        routine(wram, &cpu);
    }
};

TEST_F(CollTest, OnePointInWholeAndHalfCells) {
    cell(2, 0, CODE_LEFT);  // x 32-47: the left half (32-39) is solid
    box(0, 0, 1, 0);
    EXPECT_EQ(tile_at(0, 40, 4), 0);
    EXPECT_EQ(tile_at(0, 39, 4), 1);
    EXPECT_EQ(rd16(COLL_EXTENT), 8);  // no reach along y: the half counts
    EXPECT_EQ(rd16(COLL_CELL_X), 32);
    EXPECT_EQ(rd16(w_probe_code_1), CODE_LEFT);
    EXPECT_EQ(rd8(COLL_CELL_PROPS), COLL_LEFT_HALF);
    box(0, 0, 0, 1);
    EXPECT_EQ(tile_at(1, 39, 4), 1);
    EXPECT_EQ(rd16(COLL_EXTENT), 16);
    EXPECT_EQ(rd16(w_probe_code_2), CODE_LEFT);

    // The lowest property bit decides: the right half, whatever the top half says.
    cell(0, 1, CODE_MIXED);
    EXPECT_EQ(tile_at(0, 4, 16 + 3), 0);
    EXPECT_EQ(tile_at(0, 12, 16 + 12), 1);

    // An exit tile without property bits blocks only while the player's exits block.
    cell(4, 0, CODE_EXIT);
    EXPECT_EQ(tile_at(0, 64 + 5, 5), 0);
    wr16(w_player_flags, 0x0010);
    EXPECT_EQ(tile_at(0, 64 + 5, 5), 1);

    // Switched off: nothing is solid and the code reads 0.
    cell(0, 0, CODE_SOLID);
    wr16(w_event_word(1), 0x0008);
    EXPECT_EQ(tile_at(0, 5, 5), 0);
    EXPECT_EQ(rd16(w_probe_code_1), 0);
}

struct TileProbeCase {
    const char* name;
    u16 dir;
    u16 x, y, reach_x, reach_y;
    std::vector<std::pair<u32, u8>> cells;  // (64 x row + column, code)
    u16 bits;
    u16 push_back;
};

TEST_F(CollTest, FrontCornersAndPushBack) {
    const std::vector<TileProbeCase> cases = {
        // Right into right-half cells (column 4, x 64-79) without reach along y: offset 8, the
        // first point at cell x + 10 gives 10 - 8 + 1.
        {"right into right halves", 2, 64 + 3, 40, 1, 0, {{2 * 64 + 4, CODE_RIGHT}}, 3, 3},
        // Down into a bottom half (row 3, y 48-63) without reach along x: the point at cell y + 9.
        {"down into a bottom half", 0, 40, 48 + 9 - 6 - 1, 0, 1, {{3 * 64 + 2, CODE_BOTTOM}}, 3, 2},
        // Sideways into the same kind of cell: the reach along x keeps the offset 0.
        {"right into a bottom half", 2, 64 + 3, 48 + 14, 1, 0, {{3 * 64 + 4, CODE_BOTTOM}, {4 * 64 + 4, CODE_BOTTOM}}, 2, 11},
        // Only the first point blocked: its offset (8) measures, though the second point's free
        // cell (column 3) set the offset back to 0.
        {"down, first point only", 0, 44, 48 + 9 - 6 - 1, 0, 1, {{3 * 64 + 2, CODE_BOTTOM}}, 2, 2},
        // Up and left measure to the far edge of the blocking part.
        {"up into a top half", 1, 40, 16 + 3 + 6 + 1, 0, 1, {{64 + 2, CODE_TOP}}, 3, 5},
        {"left into solid", 3, 64 + 6 + 2 + 5, 40, 2, 0, {{2 * 64 + 4, CODE_SOLID}}, 3, 11},
        {"free way", 0, 40, 40, 0, 1, {}, 0, 0},
    };
    for (const TileProbeCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (u32 i = 0; i < 4096; ++i) wr8(w_map_tiles + i, 0);
        for (const auto& [at, code] : c.cells) wr8(w_map_tiles + at, code);
        box(c.x, c.y, c.reach_x, c.reach_y);
        cpu.x = cpu.y = 0xEEEE;
        probe(coll_probe_tile_ahead, c.dir);
        EXPECT_EQ(cpu.a, c.bits);
        EXPECT_EQ(rd16(COLL_BITS), c.bits);
        EXPECT_EQ(c.dir < 2 ? cpu.y : cpu.x, c.push_back);
    }
}

TEST_F(CollTest, WalkingThroughCropsIsThePlayersOnFarmMaps) {
    cell(2, 2, CODE_CROP);  // a solid cell holding a crop
    wr16(w_player_x, 40);
    wr16(w_player_y, 32);
    box(40, 32, 0, 1);  // the corners at y 39, in row 2
    enh_link.walk_through_crops_on = 1;
    struct {
        u8 map;
        bool own_box, on;
        u16 bits;
    } cases[] = {{2, true, true, 0}, {4, true, true, 3}, {2, false, true, 3}, {2, true, false, 3}};
    for (const auto& c : cases) {
        wr8(w_map_id, c.map);
        wr16(w_probe_x, c.own_box ? 40 : 41);
        enh_link.walk_through_crops_on = c.on;
        probe(coll_probe_tile_ahead, 0);
        EXPECT_EQ(cpu.a, c.bits) << int(c.map) << c.own_box << c.on;
    }
}

TEST_F(CollTest, ActorsAheadAreMarkedAndTheFirstSolidOneBlocks) {
    // The point ahead when moving down: (100, 100 + 4 + 16).
    box(100, 100, 0, 4, 16);
    const u16 px = 100, py = 120;
    struct Placed {
        u32 slot;
        u8 in_use;
        u16 x, y;
    };
    struct Case {
        const char* name;
        std::vector<Placed> actors;
        u16 a;
        std::vector<u32> marked;
    } cases[] = {
        {"12 pixels on both axes", {{5, 1, px + 12, py - 12}}, 1, {5}},
        {"13 pixels away", {{5, 1, px + 13, py}}, 0, {}},
        {"two solid actors", {{3, 1, px, py}, {7, 1, px + 1, py}}, 1, {3}},
        {"not solid first", {{3, 3, px, py}, {7, 1, px, py}}, 1, {3, 7}},
        {"not solid only", {{3, 3, px, py}}, 0, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (u32 s = 0; s < ACTOR_SLOT_COUNT; ++s) {
            set8(s, ACTOR_IN_USE_FIELD, 0);
            set8(s, ACTOR_CONTACT, 1);
        }
        for (const Placed& p : c.actors) {
            set8(p.slot, ACTOR_IN_USE_FIELD, p.in_use);
            set16(p.slot, ACTOR_X, p.x);
            set16(p.slot, ACTOR_Y, p.y);
        }
        select(20);
        probe(coll_probe_actors_ahead, 0);
        EXPECT_EQ(cpu.a, c.a);
        EXPECT_EQ(cpu.x, 0);
        EXPECT_EQ(cpu.y, c.a ? 0 : 4);
        EXPECT_EQ(current(), rec(20));
        for (u32 s = 0; s < ACTOR_SLOT_COUNT; ++s) {
            const bool marked = std::find(c.marked.begin(), c.marked.end(), s) != c.marked.end();
            EXPECT_EQ(a8(s, ACTOR_CONTACT), marked ? 1 : 0) << s;
        }
    }

    // Switched off: nothing blocks and the old marks stay.
    wr16(w_event_word(3), COLL_ACTORS_OFF);
    probe(coll_probe_actors_ahead, 0);
    EXPECT_EQ(cpu.a, 0);
    EXPECT_EQ(cpu.y, 4);
    EXPECT_EQ(a8(3, ACTOR_CONTACT), 1);
}

TEST_F(CollTest, BoxAheadFindsThePlayerWithoutTheExtraReach) {
    box(200, 200, 1, 0, 16);
    wr16(w_player_y, 200);
    for (u16 x : {189, 201, 213, 214}) {
        wr16(w_player_x, x);
        probe(coll_box_ahead, 2);  // the point is (201, 200)
        const bool met = x >= 189 && x <= 213;
        EXPECT_EQ(cpu.a, met ? 1 : 0) << x;
        EXPECT_EQ(cpu.x, met ? 0 : 1) << x;
    }
}

}  // namespace
