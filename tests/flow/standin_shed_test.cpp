// The stand-in world's tool shed on the real machine: a new game walks from the farm into the shed,
// takes the hoe and a seed bag from the shelf with A, tills and sows with them, comes back for the
// watering can, fills it at the well beside the shed and waters the sown cell.
// The pad steps are the shed's own (standin_shed.h), as an end-to-end script plays them.
#include <span>

#include "tests/flow/standin_fixture.h"
#include "tests/support/standin_shed.h"

namespace {

constexpr u8 TURNIP_BAG = 4;  // byte of w_seed_bags
constexpr u8 TURNIP_BOUGHT = 0x80;  // w_tools_owned byte 0: tool 8's bit

class StandinShedTest : public StandinTest {
protected:
    bool steps(std::span<const StandinPadStep> table) {
        for (const StandinPadStep& s : table)
            if (!play(s.frames, s.pad)) return false;
        return true;
    }
    bool press(u16 pad) { return play(1, pad) && play(8); }
    // The tool in hand used: Y for a frame, then frames until the use has ended.
    bool use_tool() { return use_tool(rd8(w_tool_hand)); }
    using StandinTest::use_tool;
    u8 shed_cell(u16 col) const { return rd8(w_map_tiles + 16 * STANDIN_SHED_SHELF_ROW + col); }
    bool owned(u8 tool) const { return (rd8(w_tools_owned + (tool - 1) / 8) >> ((tool - 1) % 8)) & 1; }
    // Each place on the shelf shows its tool while the tool's bit is set, the empty shelf otherwise.
    void expect_shelf_as_owned() const {
        for (u32 k = 0; k < STANDIN_SHED_PLACES.size(); ++k) {
            const StandinShedPlace& p = STANDIN_SHED_PLACES[k];
            EXPECT_EQ(shed_cell(p.col), owned(p.tool) ? STANDIN_SHED_TOOL_FIRST + k : STANDIN_SHED_SHELF) << "tool " << +p.tool;
        }
    }
    u32 field_cell() const { return w_map_tiles + 64 * (rd16(w_player_y) / 16 + 1u) + rd16(w_player_x) / 16; }
};

// The shed as it was looked at: the shelf with the sickle, hammer, ax, can, hoe, grass and turnip
// bags, the door, the player below the hoe.
constexpr u32 SHED_PICTURE = 0x51C87DD2u;

TEST_F(StandinShedTest, ANewGameFetchesTheHoeABagAndTheCanAndTillsSowsAndWaters) {
    ASSERT_TRUE(new_game() && to_the_farm());
    // A new game's shed: sickle, hoe, hammer, ax, watering can and grass seeds; the turnip seeds as a
    // purchase leaves them (the stand-in has no shop).
    EXPECT_EQ(rd8(w_tools_owned), 0x0F);
    EXPECT_EQ(rd8(w_tools_owned + 1), 0x88);
    wr8(w_tools_owned, static_cast<u8>(rd8(w_tools_owned) | TURNIP_BOUGHT));
    wr8(w_seed_bags + TURNIP_BAG, 1);

    ASSERT_TRUE(steps(STANDIN_SHED_FROM_FARM));
    ASSERT_EQ(rd8(w_map_id), STANDIN_SHED_MAP);
    EXPECT_EQ(rd16(w_player_x), STANDIN_SHED_IN_X);
    EXPECT_EQ(machine->ppu->regs.inidisp, 0x0F);
    expect_shelf_as_owned();
    ASSERT_TRUE(steps(STANDIN_SHED_ENTRY_TO_HOE));
    EXPECT_EQ(standin_play_picture_hash(), SHED_PICTURE);

    // The hoe into the hand; the turnip seeds into the hand, the hoe into the empty backpack.
    ASSERT_TRUE(press(JOY_A));
    EXPECT_EQ(rd8(w_tool_hand), TOOL_HOE);
    EXPECT_FALSE(owned(TOOL_HOE));
    ASSERT_TRUE(steps(STANDIN_SHED_HOE_TO_TURNIP) && press(JOY_A));
    EXPECT_EQ(rd8(w_tool_hand), TOOL_TURNIP_SEEDS);
    EXPECT_EQ(rd8(w_tool_bag), TOOL_HOE);
    expect_shelf_as_owned();

    // Out to the field: till with the hoe, swap, sow.
    ASSERT_TRUE(steps(STANDIN_SHED_TURNIP_TO_HOE) && steps(STANDIN_SHED_HOE_TO_FARM));
    ASSERT_EQ(rd8(w_map_id), 0);
    EXPECT_EQ(rd16(w_player_x), STANDIN_SHED_OUT_X);
    ASSERT_TRUE(steps(STANDIN_SHED_OUT_TO_FIELD));
    const u32 cell = field_cell();
    ASSERT_EQ(rd8(cell), STANDIN_GROUND);
    ASSERT_TRUE(press(JOY_X));
    EXPECT_EQ(rd8(w_tool_hand), TOOL_HOE);
    ASSERT_TRUE(use_tool());
    EXPECT_EQ(rd8(cell), STANDIN_TILLED);
    ASSERT_TRUE(press(JOY_X) && use_tool());
    EXPECT_EQ(rd8(cell), STANDIN_SOWN);
    EXPECT_EQ(rd8(w_seed_bags + TURNIP_BAG), 0);
    EXPECT_EQ(rd8(w_tool_hand), TOOL_NONE);  // the empty bag is gone

    // Back for the can, into the empty hand (the backpack keeps the hoe); put back, the bag would
    // show again.
    ASSERT_TRUE(steps(STANDIN_SHED_FIELD_TO_SHED));
    ASSERT_EQ(rd8(w_map_id), STANDIN_SHED_MAP);
    ASSERT_TRUE(steps(STANDIN_SHED_ENTRY_TO_HOE) && steps(STANDIN_SHED_HOE_TO_CAN) && press(JOY_A));
    EXPECT_EQ(rd8(w_tool_hand), TOOL_WATERING_CAN);
    EXPECT_EQ(rd8(w_tool_bag), TOOL_HOE);
    expect_shelf_as_owned();

    // Filled at the well beside the shed, then the sown cell watered.
    ASSERT_TRUE(steps(STANDIN_SHED_CAN_TO_HOE) && steps(STANDIN_SHED_HOE_TO_FARM) && steps(STANDIN_SHED_OUT_TO_WELL));
    ASSERT_TRUE(use_tool());
    EXPECT_EQ(rd8(w_can_water), CAN_CAPACITY);
    ASSERT_TRUE(steps(STANDIN_SHED_WELL_TO_FIELD));
    ASSERT_EQ(field_cell(), cell);
    ASSERT_TRUE(use_tool());
    EXPECT_EQ(rd8(cell), STANDIN_SOWN_WET);
}

}  // namespace
