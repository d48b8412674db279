// The stand-in world over a cartridge with one byte changed, as a mod may change any: the seeds'
// metatile (28) 174 rows high in place of 1. Sowing draws it, and so does every load of the farm
// while the cell stays sown; the drawing keeps to the map image, so play goes on as before.
#include <gtest/gtest.h>

#include <cstddef>

#include "game/world/map_tiles.h"
#include "game/world/tile_draw.h"
#include "machine/rc.h"
#include "tests/flow/standin_fixture.h"

namespace {

constexpr u16 SEEDS_METATILE = 28;
constexpr u8 TURNIP_BAG = 4;

class StandinBadDataTest : public StandinTest {
protected:
    void add_to_image(RomBuilder& rom) override {
        romb_put8(rom, TILE_METATILES + 6 * SEEDS_METATILE + offsetof(Metatile, height), 0xAE);
    }
};

TEST_F(StandinBadDataTest, ATallSeedsMetatileIsSownAndRedrawnAndPlayGoesOn) {
    ASSERT_TRUE(new_game());
    ASSERT_TRUE(to_the_farm());
    ASSERT_EQ(rc_read8(wram, map_tile_info_addr(wram, &cpu, 4 * STANDIN_SOWN)), SEEDS_METATILE);
    // Down into the field; the cell below is tilled and sown.
    const u16 row_y = 16 * (STANDIN_FIELD_FIRST_ROW + 1) + 8;
    ASSERT_TRUE(play_until([this, row_y] { return rd16(w_player_y) >= row_y; }, 200, JOY_DOWN) && play(10));
    const u32 cell = 64 * (rd16(w_player_y) / 16 + 1u) + rd16(w_player_x) / 16;
    wr8(w_seed_bags + TURNIP_BAG, 1);
    ASSERT_TRUE(use_tool(TOOL_HOE));
    ASSERT_TRUE(use_tool(TOOL_TURNIP_SEEDS));
    ASSERT_EQ(rd8(w_map_tiles + cell), STANDIN_SOWN);
    // Into the house and out again: the farm's load draws the sown cell with the same metatile.
    ASSERT_TRUE(play_until([this] { return rd8(w_map_id) == 21; }, 400, JOY_UP));
    ASSERT_TRUE(play_until([this] { return lit(); }, 60));
    ASSERT_TRUE(to_the_farm());
    EXPECT_EQ(rd8(w_map_tiles + cell), STANDIN_SOWN);
}

}  // namespace
