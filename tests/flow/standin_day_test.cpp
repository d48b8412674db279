// A whole day in the stand-in world and the night after it, played in-process on the real machine:
// a new game, out to the farm, a turnip lifted and shipped, a cell tilled, sown and watered, back
// into the house and to bed; yes to the bed's question, and the new day begins with the shipping
// paid, the watered crop grown and the diary written to battery RAM.
#include <gtest/gtest.h>

#include <vector>

#include "game/farm/weather.h"
#include "tests/flow/standin_fixture.h"

namespace {

class StandinDayTest : public StandinTest {
protected:
    // The turnip in front of the farm's entry lifted, carried right to the bin and put in.
    bool ship_the_turnip() {
        return play(4) && play(1, JOY_A) && play(30) && play(40, JOY_RIGHT) && play(4) && play(1, JOY_A) &&
               play(60);
    }
    // Down into the field's second row, then the cell below tilled, sown and watered; the cell's
    // index in the field.
    u32 work_a_cell() {
        const u16 row_y = 16 * (STANDIN_FIELD_FIRST_ROW + 1) + 8;
        if (!play_until([this, row_y] { return rd16(w_player_y) >= row_y; }, 200, JOY_DOWN) || !play(10))
            return 0;
        const u32 cell = 64 * (rd16(w_player_y) / 16 + 1u) + rd16(w_player_x) / 16;
        wr8(w_seed_bags + 4, 1);
        wr8(w_can_water, 5);
        if (!use_tool(TOOL_HOE) || !use_tool(TOOL_TURNIP_SEEDS) || !use_tool(TOOL_WATERING_CAN)) return 0;
        wr8(w_tool_hand, TOOL_NONE);
        return cell;
    }
};

TEST_F(StandinDayTest, ADayOnTheFarmThenBedBeginsDayTwoWithTheDiarySaved) {
    ASSERT_TRUE(new_game());
    ASSERT_EQ(rd8(w_day), 1);
    const u32 money = rd24(w_money);
    ASSERT_TRUE(to_the_farm());
    ASSERT_TRUE(ship_the_turnip());
    ASSERT_EQ(rd24(w_shipped_today), STANDIN_TURNIP_VALUE);
    const u32 cell = work_a_cell();
    ASSERT_NE(cell, 0u);
    ASSERT_EQ(rd8(w_map_tiles + cell), STANDIN_SOWN_WET);
    ASSERT_TRUE(to_bed());

    EXPECT_EQ(rd8(w_day), 2);
    EXPECT_EQ(rd8(w_hour), 6);
    EXPECT_EQ(rd8(w_map_id), 21);
    EXPECT_EQ(rd24(w_money), money + STANDIN_TURNIP_VALUE);
    EXPECT_EQ(rd24(w_shipped_today), 0u);
    // The watered first stage has grown to the next, dry (the stand-in's weather is always fair).
    const u8 grown = rd8(w_farm_store + cell);
    EXPECT_EQ(grown, STANDIN_SPROUT);
    // The diary in slot 0 holds the morning of day 2.
    ASSERT_EQ(rd8(w_diary_slot), 0);
    EXPECT_TRUE(diary_valid(0));
    const DiarySlot* slot = reinterpret_cast<const DiarySlot*>(sram.data());
    EXPECT_EQ(slot->day, 2);
    EXPECT_EQ(slot->money[0] | slot->money[1] << 8 | slot->money[2] << 16, money + STANDIN_TURNIP_VALUE);
    EXPECT_EQ(slot->farm_rows[cell - 3 * 64], grown);
}

// A rainy night (the day's weather for tomorrow set to rain before bed): the watered crop grows
// and stays watered, and no other cell of the farm changes: the house front, the door step, the
// bin and the turnip keep their codes through the night's field passes.
TEST_F(StandinDayTest, ARainyNightGrowsTheCropAndLeavesTheFarmsOtherCellsAlone) {
    ASSERT_TRUE(new_game());
    ASSERT_TRUE(to_the_farm());
    const u32 cell = work_a_cell();
    ASSERT_NE(cell, 0u);
    ASSERT_TRUE(play_until([this] { return rd8(w_map_id) == 21; }, 400, JOY_UP));
    std::vector<u8> before(64 * 64);
    for (u32 i = 0; i < before.size(); ++i) before[i] = rd8(w_farm_store + i);
    wr8(w_weather_tomorrow, WEATHER_RAIN);
    ASSERT_TRUE(to_bed());

    EXPECT_EQ(rd8(w_farm_store + cell), STANDIN_SPROUT_WET);
    for (u32 i = 0; i < before.size(); ++i) {
        if (i == cell) continue;
        EXPECT_EQ(rd8(w_farm_store + i), before[i]) << "cell " << i % 64 << "," << i / 64;
    }
}

}  // namespace
