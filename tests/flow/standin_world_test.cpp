// A day of play in the stand-in world on the real machine: the stand-in cartridge with its world,
// the game's reset, a new game into the house, and then the frame loop with pad input, the picture
// drawn and the sound unit running every frame. A watchdog ends a run that takes too many frames.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/world/actor.h"
#include "tests/flow/standin_fixture.h"

namespace {

class StandinWorldTest : public StandinTest {
protected:
    u32 field_count(u8 code) const {
        u32 n = 0;
        for (u32 i = 0; i < 64 * 64; ++i) n += rd8(w_map_tiles + i) == code;
        return n;
    }
    u32 field_find(u8 code) const {
        for (u32 i = 0; i < 64 * 64; ++i)
            if (rd8(w_map_tiles + i) == code) return i;
        return 0xFFFF;
    }
};

// The house's picture as it was looked at: the floor, the walls, the door and the player.
constexpr u32 HOUSE_PICTURE = 0x23ADE28Bu;

TEST_F(StandinWorldTest, ANewGameStartsInTheHouseAndWalksOutToTheFarm) {
    ASSERT_TRUE(new_game());
    EXPECT_EQ(rd8(w_map_id), 21);
    EXPECT_EQ(rd16(w_player_x), 136);
    EXPECT_EQ(rd16(w_player_y), 120);
    EXPECT_EQ(lit(), true);
    EXPECT_EQ(standin_play_picture_hash(), HOUSE_PICTURE);

    // Down through the door: the farm in spring, entered at the house's door step.
    ASSERT_TRUE(to_the_farm());
    EXPECT_EQ(rd8(w_map_id), 0);
    EXPECT_EQ(rd16(w_player_y) / 16, STANDIN_FARM_ENTRY_Y / 16);  // the pass that loaded the farm walked on
    // The farm's picture: grass from the field's cells, the door step from the scene's tile map.
    EXPECT_EQ(rd16(w_bg_map_image), 2);
    const u32 step = w_bg_map_image + 2 * STANDIN_FARM_DOOR_ROW * 256 + 4 * STANDIN_FARM_DOOR_FIRST_COL;
    EXPECT_EQ(rd16(step), 8);
}

// Till, sow and water one cell of the field with the pad. The tools are put in hand here (the shed
// that holds them comes later).
TEST_F(StandinWorldTest, TheHoeTillsACellTheSeedsSowItAndTheCanWatersIt) {
    ASSERT_TRUE(new_game());
    ASSERT_TRUE(to_the_farm());
    // Down into the field's second row, facing down.
    const u16 row_y = 16 * (STANDIN_FIELD_FIRST_ROW + 1) + 8;
    ASSERT_TRUE(play_until([this, row_y] { return rd16(w_player_y) >= row_y; }, 200, JOY_DOWN));
    ASSERT_TRUE(play(10));
    const u32 before = field_count(STANDIN_GROUND);

    ASSERT_TRUE(use_tool(TOOL_HOE));
    ASSERT_EQ(field_count(STANDIN_TILLED), 1u);
    EXPECT_EQ(field_count(STANDIN_GROUND), before - 1);
    const u32 cell = field_find(STANDIN_TILLED);
    EXPECT_EQ(cell / 64, rd16(w_player_y) / 16 + 1u);  // the cell in front
    EXPECT_EQ(cell % 64, rd16(w_player_x) / 16);

    wr8(w_seed_bags + 4, 1);
    ASSERT_TRUE(use_tool(TOOL_TURNIP_SEEDS));
    EXPECT_EQ(rd8(w_map_tiles + cell), STANDIN_SOWN);
    EXPECT_EQ(rd8(w_seed_bags + 4), 0);
    EXPECT_EQ(field_count(STANDIN_GROUND), before - 1);  // the seeds fall on tilled ground only

    wr8(w_can_water, 5);
    ASSERT_TRUE(use_tool(TOOL_WATERING_CAN));
    EXPECT_EQ(rd8(w_map_tiles + cell), STANDIN_SOWN_WET);
    EXPECT_EQ(rd8(w_can_water), 4);
}

// Lift the ripe turnip in front of the farm's door step and ship it through the bin.
TEST_F(StandinWorldTest, ATurnipLiftedAndPutInTheBinIsShipped) {
    ASSERT_TRUE(new_game());
    ASSERT_TRUE(to_the_farm());
    ASSERT_TRUE(play(4));
    const u32 ripe = w_map_tiles + 64 * STANDIN_RIPE_ROW + STANDIN_RIPE_COL;
    ASSERT_EQ(rd8(ripe), STANDIN_RIPE);

    ASSERT_TRUE(play(1, JOY_A) && play(30));
    EXPECT_EQ(rd8(w_item_carried), STANDIN_TURNIP);
    EXPECT_EQ(rd8(ripe), STANDIN_TILLED);  // the spot it came from

    // Right until the bin stops the player, then A puts the turnip in.
    ASSERT_TRUE(play(40, JOY_RIGHT) && play(4));
    EXPECT_LT(rd16(w_player_x), 16 * STANDIN_BIN_COL);
    ASSERT_TRUE(play(1, JOY_A) && play(60));
    EXPECT_EQ(rd8(w_item_carried), 0);
    EXPECT_EQ(rd24(w_shipped_today), STANDIN_TURNIP_VALUE);
}

// The villager wanders about its place on the farm on the first visit, and talking to it opens its
// message.
TEST_F(StandinWorldTest, TheVillagerWandersAndTalks) {
    ASSERT_TRUE(new_game());
    ASSERT_TRUE(to_the_farm());
    ASSERT_EQ(rd8(w_actors), 1);  // slot 0 in use
    const u32 villager = w_actors + ACTOR_X;
    bool moved = false;
    for (u32 f = 0; f < 600 && !moved; f += 10) {
        ASSERT_TRUE(play(10));
        const i32 dx = rd16(villager) - STANDIN_VILLAGER_X, dy = rd16(villager + 2) - STANDIN_VILLAGER_Y;
        ASSERT_LE(std::abs(dx), STANDIN_VILLAGER_RANGE + 1);
        ASSERT_LE(std::abs(dy), STANDIN_VILLAGER_RANGE + 1);
        moved = dx != 0 || dy != 0;
    }
    EXPECT_TRUE(moved);

    // Left along the villager's row until the player stands against it, facing it, then A.
    ASSERT_TRUE(play_until([this, villager] { return rd16(w_player_x) <= rd16(villager) + 14; }, 300, JOY_LEFT));
    ASSERT_TRUE(play(1, JOY_A) && play(30));
    EXPECT_EQ(rd8(w_mode), 2);
    EXPECT_EQ(rd16(w_msg_id), STANDIN_VILLAGER_MESSAGE);
}

// The bed's first question as it was looked at: "Go to bed and save the diary" in the window at the
// bottom of the screen, "Yes" and "No" below it with the choice's cursor before "Yes".
constexpr u32 BED_QUESTION_PICTURE = 0x3CD01262u;

// Up from the house's start to the bed, A, and yes to its first question: the day changes and the
// new day wakes the player in the house at 6:00 (the morning's music uploaded on the way).
TEST_F(StandinWorldTest, GoingToBedAnsweringYesBeginsTheNextDay) {
    ASSERT_TRUE(new_game());
    ASSERT_TRUE(play(60, JOY_UP));
    EXPECT_EQ(rd16(w_player_y) / 16, STANDIN_BED_ROW + 1);
    ASSERT_TRUE(play(1, JOY_A) && until_choice());
    EXPECT_EQ(rd8(w_mode), 2);
    EXPECT_EQ(rd16(w_msg_id), STANDIN_BED_SAVE_MESSAGE);
    ASSERT_TRUE(play(2));  // the last letter and the cursor reach the screen
    EXPECT_EQ(standin_play_picture_hash(), BED_QUESTION_PICTURE);
    ASSERT_TRUE(play(1, JOY_A));
    ASSERT_TRUE(play_until([this] { return rd8(w_day) == 2 && machine->ppu->regs.inidisp == 0x0F; }, 600));
    EXPECT_EQ(rd8(w_hour), 6);
    EXPECT_EQ(rd8(w_map_id), 21);
    EXPECT_EQ(rd16(w_player_x), 136);
    EXPECT_EQ(rd16(w_player_y), 120);
}

}  // namespace
