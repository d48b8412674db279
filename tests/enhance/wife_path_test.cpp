// The wife's path search on synthetic maps and her walk along a path, with the jump over a fence.
#include <gtest/gtest.h>

#include <vector>

#include "tests/enhance/wife_fixture.h"

namespace {

using WifePath = WifeTest;

std::vector<std::pair<i32, i32>> path_cells() {
    std::vector<std::pair<i32, i32>> cells;
    for (i32 i = 0; i < wife_state.path_len; ++i) cells.emplace_back(wife_state.path[i].x, wife_state.path[i].y);
    return cells;
}

using Cells = std::vector<std::pair<i32, i32>>;

TEST_F(WifePath, BreadthFirstTriesDownUpRightLeftAndStopsBesideOrOnTheGoal) {
    // Diagonal goal: down before right fixes the route through (5, 6).
    ASSERT_TRUE(wife_find_path(wram, 5, 5, 6, 6, true));
    EXPECT_EQ(path_cells(), (Cells{{5, 6}, {6, 6}}));
    EXPECT_EQ(w.target_x, 6);
    EXPECT_EQ(w.target_y, 6);
    // Left goal, not exact: ends on the cell beside it.
    ASSERT_TRUE(wife_find_path(wram, 5, 5, 2, 5, false));
    EXPECT_EQ(path_cells(), (Cells{{4, 5}, {3, 5}}));
    // Already beside it: a path of no steps.
    ASSERT_TRUE(wife_find_path(wram, 5, 5, 5, 4, false));
    EXPECT_EQ(w.path_len, 0);
    // An exact goal on a wall is still reached; a start boxed in by walls is not.
    tile(7, 5, WALL);
    ASSERT_TRUE(wife_find_path(wram, 5, 5, 7, 5, true));
    EXPECT_EQ(path_cells(), (Cells{{6, 5}, {7, 5}}));
    for (auto [x, y] : {std::pair{20, 21}, {20, 19}, {21, 20}, {19, 20}}) tile(x, y, WALL);
    EXPECT_FALSE(wife_find_path(wram, 20, 20, 30, 30, true));
}

TEST_F(WifePath, WallsExitsAndTheMapEdgeAreWalkedAround) {
    for (i32 y = 1; y <= 62; ++y) tile(10, y, y == 9 ? EXIT : WALL);  // an exit is no gap
    tile(10, 12, 0);
    ASSERT_TRUE(wife_find_path(wram, 8, 8, 12, 8, true));
    EXPECT_EQ(w.path_len, 12);  // 6 steps to the gap at (10, 12), 6 from it
    for (auto [x, y] : path_cells()) {
        EXPECT_NE(tile_at(x, y), WALL) << x << "," << y;
        EXPECT_NE(tile_at(x, y), EXIT) << x << "," << y;
    }
    // Width class 1: columns past 14 are not walkable, whatever the grid holds.
    wr8(w_map_width_class, 1);
    EXPECT_TRUE(wife_tile_passable(wram, 14, 5));
    EXPECT_FALSE(wife_tile_passable(wram, 15, 5));
    EXPECT_FALSE(wife_tile_passable(wram, 0, 5));
    EXPECT_FALSE(wife_tile_passable(wram, 5, 63));
}

TEST_F(WifePath, OnTheFarmSheJumpsALowFenceElsewhereItBlocks) {
    for (i32 y = 1; y <= 62; ++y) tile(10, y, y % 2 ? FENCE : 166);
    ASSERT_TRUE(wife_find_path(wram, 8, 5, 12, 5, true));
    EXPECT_EQ(path_cells(), (Cells{{9, 5}, {11, 5}, {12, 5}}));
    // Nothing to land on beyond the fence: no jump.
    for (i32 y = 1; y <= 62; ++y) tile(11, y, WALL);
    EXPECT_FALSE(wife_find_path(wram, 8, 5, 12, 5, true));
    for (i32 y = 1; y <= 62; ++y) tile(11, y, 0);
    wr8(w_map_id, 39);  // the barn
    EXPECT_FALSE(wife_find_path(wram, 8, 5, 12, 5, true));
}

TEST_F(WifePath, NinetySixStepsAreFoundNinetySevenAreNot) {
    walls();
    for (i32 x = 1; x <= 62; ++x) tile(x, 1, 0);
    for (i32 y = 1; y <= 40; ++y) tile(62, y, 0);
    ASSERT_TRUE(wife_find_path(wram, 1, 1, 62, 36, true));  // 61 across, 35 down
    EXPECT_EQ(w.path_len, 96);
    EXPECT_EQ(path_cells().back(), (std::pair{62, 36}));
    w.path_len = 5;
    EXPECT_FALSE(wife_find_path(wram, 1, 1, 62, 37, true));
    EXPECT_EQ(w.path_len, 5);  // a failed search leaves the old path alone
}

TEST_F(WifePath, TheCropSearchEndsAtTheFirstCellBesideADryCrop) {
    tile(12, 5, 31);  // watered: not wanted
    tile(9, 9, 33);   // watered
    tile(5, 9, 40);   // dry, but further than the one below
    tile(8, 7, 112);  // not a crop code
    tile(7, 8, 110);  // dry: (7, 7), the first cell two steps away, looks down at it
    ASSERT_TRUE(wife_find_path(wram, 7, 5, -1, -1, false));
    EXPECT_EQ(w.target_x, 7);
    EXPECT_EQ(w.target_y, 8);
    EXPECT_EQ(path_cells(), (Cells{{7, 6}, {7, 7}}));
    for (u32 i = 0; i < 4096; ++i) wr8(w_map_tiles + i, 0);
    EXPECT_FALSE(wife_find_path(wram, 7, 5, -1, -1, false));
}

TEST_F(WifePath, SheWalksAPixelAFrameAndJumpsTwoWithTheArc) {
    wife_spawn_actor(wram, 0, 152, 88);
    w.pos_x = 152;  // centre of (9, 5)
    w.pos_y = 88;
    for (i32 y = 1; y <= 62; ++y) tile(10, y, FENCE);
    ASSERT_TRUE(wife_find_path(wram, 9, 5, 13, 5, true));  // (11, 5) by a jump, then (12, 5), (13, 5)
    std::vector<i32> xs, lifts;
    bool done = false;
    for (i32 frame = 0; frame < 100 && !done; ++frame) {
        done = wife_step_path(wram, 0);
        xs.push_back(w.pos_x);
        lifts.push_back(w.pos_y - actor16(ACTOR_Y));
        EXPECT_EQ(actor16(ACTOR_X), w.pos_x);
    }
    ASSERT_TRUE(done);
    ASSERT_EQ(xs.size(), 16u + 32u);  // 32 pixels at 2 a frame, then 32 at 1
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(xs[i], 154 + 2 * static_cast<i32>(i)) << i;
    for (size_t i = 16; i < xs.size(); ++i) EXPECT_EQ(xs[i], 184 + 1 + static_cast<i32>(i - 16)) << i;
    EXPECT_EQ(lifts[7], 20);  // the top of the arc, 16 pixels from both ends
    EXPECT_EQ(lifts[0], 30 * 2 * 80 / (32 * 32));
    EXPECT_EQ(lifts[15], 0);  // landed
    for (size_t i = 16; i < lifts.size(); ++i) EXPECT_EQ(lifts[i], 0);
    EXPECT_EQ(w.facing, 2);
    EXPECT_EQ(actor16(ACTOR_ANIM), WIFE_SPRITES[4]);
    EXPECT_EQ(rd8(WIFE_ACTOR + ACTOR_SPRITE_FLAGS) & 0x40, 0x40);  // right is the mirrored side view
    EXPECT_TRUE(wife_step_path(wram, 0));  // nothing more to walk
}

}  // namespace
