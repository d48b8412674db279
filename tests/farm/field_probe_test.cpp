// Field tile probes: the position ahead of the player with its carry chain, offsets around the
// player, and the tool tests over a synthetic tile table (masks, tool bits, water sources, paint).
#include <gtest/gtest.h>

#include "game/engine/wram_map.h"
#include "game/farm/field_probe.h"
#include "tests/farm/farm_fixture.h"
#include "tests/support/tile_rom.h"

namespace {

constexpr u16 PLAYER_X = 200, PLAYER_Y = 200;  // cell (12, 12) of a 64-wide map
constexpr u16 DP_PROBE_OFFSET = 0x82;

class FieldProbeTest : public FarmTest {
protected:
    void SetUp() override {
        trom_default(rom);
        // Mask bit 4 for every facing, bit n for season n: an entry with mask bits $11 matches in
        // spring only.
        trom_masks(rom, {0x10, 0x10, 0x10, 0x10}, {1, 2, 4, 8});
        FarmTest::SetUp();
        place();
    }
    void place() {
        wr8(w_map_width_class, 4);
        wr24(w_tile_table_ptr, TROM_INFO);
        wr16(w_player_x, PLAYER_X);
        wr16(w_player_y, PLAYER_Y);
    }
    // The machine again over the edited ROM, with the player placed.
    void restart() {
        start_machine();
        cpu.s = 0x1F00;
        place();
    }
    void put_cell(u16 col, u16 row, u8 code) { wr8(w_map_tiles + 64u * row + col, code); }
    // The entries the tool tests read; call before restart().
    void entry(u8 code, u8 tool_bits, u8 masks = 0x11) { trom_info(rom, TROM_INFO, code, {0, tool_bits, 0, masks}); }
};

TEST_F(FieldProbeTest, FrontPositionAlongTheFacing) {
    struct Case {
        const char* what;
        u16 px, py, facing, distance, extra_x, extra_y;
        u16 want_x, want_y;
    };
    const Case cases[] = {
        {"down: one tile and 6 pixels", 100, 100, 0, 1, 0, 6, 100, 122},
        {"left: one tile, the vertical extra unused", 100, 100, 3, 1, 0, 6, 84, 100},
        {"up", 100, 100, 1, 2, 9, 3, 100, 65},
        {"right", 100, 100, 2, 0, 7, 3, 107, 100},
        {"any other facing counts as left", 100, 100, 9, 1, 4, 0, 80, 100},
        {"down past $FFFF: the carry of the first sum goes into the second", 50, 0xFFF0, 0, 1, 0, 6, 50, 7},
        {"up past 0: the borrow of the first difference is taken again", 50, 8, 1, 1, 0, 2, 50, 0xFFF5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wr16(w_player_x, c.px);
        wr16(w_player_y, c.py);
        wr16(w_player_facing, c.facing);
        cpu.a = c.distance;
        cpu.x = c.extra_x;
        cpu.y = c.extra_y;
        field_front_position(wram, &cpu);
        EXPECT_EQ(rd16(w_front_x), c.want_x);
        EXPECT_EQ(rd16(w_front_y), c.want_y);
        EXPECT_EQ(cpu.a, c.facing < 2 ? c.want_y : c.want_x);
    }
}

TEST_F(FieldProbeTest, ToolAnswersByTheTable) {
    constexpr u8 SICKLE = 1, HOE = 18, GRASS_SEEDS = 12, SPRINKLER = 21, CAN = 16, PAINT = 13;
    entry(5, 0x01);          // sickle only
    entry(6, 0x01, 0x12);    // sickle, but only in summer
    entry(0, 0x3F);          // code 0 with every bit
    entry(160, 0x3F);        // a code above the field's
    entry(10, 0x02);         // hoe
    entry(11, 0x30);         // seeds and water
    for (u8 code : {240, 244, 251, 195, 227, 229}) entry(code, 0);
    restart();
    struct Case {
        const char* what;
        u8 tool, map, code;
        u16 want;
        bool probes;
    };
    const Case cases[] = {
        {"sickle on its cell", SICKLE, 0, 5, 1, true},
        {"sickle where the season mask does not match", SICKLE, 0, 6, 0, true},
        {"code 0 never counts", SICKLE, 0, 0, 0, true},
        {"codes from 160 never count", SICKLE, 0, 160, 0, true},
        {"the better hoe on a hoe cell", HOE, 0, 10, 1, true},
        {"the hoe on a sickle cell", HOE, 0, 5, 0, true},
        {"grass seeds", GRASS_SEEDS, 0, 11, 1, true},
        {"the sprinkler", SPRINKLER, 0, 11, 1, true},
        {"can: the farm's well fills", CAN, 0, 240, 2, true},
        {"can: the farm's pond fills", CAN, 2, 251, 2, true},
        {"can: a dry field cell takes water", CAN, 0, 11, 1, true},
        {"can: a cell without the water bit", CAN, 0, 10, 0, true},
        {"can: code 244 is no source on the farm", CAN, 0, 244, 0, true},
        {"can on map 17: 244 fills", CAN, 17, 244, 2, true},
        {"can on map 17: 240 fills", CAN, 17, 240, 2, true},
        {"can on map 17: no pond, no watering", CAN, 17, 251, 0, true},
        {"can on map 17: field cells stay dry", CAN, 17, 11, 0, true},
        {"can on map 10: nothing without a probe", CAN, 10, 240, 0, false},
        {"can on map 60: nothing without a probe", CAN, 60, 240, 0, false},
        {"can on map 61 as on the farm", CAN, 61, 240, 2, true},
        {"paint on a fence", PAINT, 0, 195, 1, true},
        {"paint on 227", PAINT, 3, 227, 1, true},
        {"paint on 229", PAINT, 0, 229, 0, true},
        {"paint away from the farm: no probe", PAINT, 4, 195, 0, false},
        {"empty hands", 0, 0, 0, 1, false},
        {"the milker", 14, 0, 0, 1, false},
        {"id 22", 22, 0, 0, 1, false},
        {"id 27", 27, 0, 0, 1, false},
        {"an id far beyond the tools", 200, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wr8(w_tool_hand, c.tool);
        wr8(w_map_id, c.map);
        put_cell(12, 12, c.code);
        wr16(DP_PROBE_OFFSET, 0xBEEF);
        cpu.x = PLAYER_X;
        cpu.y = PLAYER_Y;
        tool_can_use_here(wram, &cpu);
        EXPECT_EQ(cpu.a, c.want);
        EXPECT_EQ(rd16(DP_PROBE_OFFSET) != 0xBEEF, c.probes);
    }
    // While word 1 bit 3 is set every probe reads as nothing.
    wr16(w_event_word(1), 0x0008);
    wr8(w_tool_hand, SICKLE);
    wr8(w_map_id, 0);
    put_cell(12, 12, 5);
    cpu.x = PLAYER_X;
    cpu.y = PLAYER_Y;
    tool_can_use_here(wram, &cpu);
    EXPECT_EQ(cpu.a, 0);
    EXPECT_EQ(cpu.x, 0);
}

TEST_F(FieldProbeTest, AheadAroundAndTheKeptResult) {
    entry(5, 0x01);
    romb_put16(rom, TOOL_AREA_OFFSETS + 4 * 3, static_cast<u16>(-1));
    romb_put16(rom, TOOL_AREA_OFFSETS + 4 * 3 + 2, 1);
    restart();
    wr8(w_tool_hand, 1);
    wr8(w_map_id, 0);
    cpu.pb = FIELD_PROBE_BANK;

    // One tile ahead, facing right; n + 1 tiles ahead; the kept answer of tool_check_front.
    wr16(w_player_facing, 2);
    put_cell(13, 12, 5);
    tool_can_use_ahead(wram, &cpu);
    EXPECT_EQ(cpu.a, 1);
    EXPECT_EQ(cpu.x, 5);
    EXPECT_EQ(rd16(w_front_x), PLAYER_X + 16);
    put_cell(15, 12, 5);
    cpu.a = 2;
    tool_can_use_ahead_n(wram, &cpu);
    EXPECT_EQ(cpu.a, 1);
    EXPECT_EQ(rd16(w_front_x), PLAYER_X + 48);
    wr8(w_tool_front_result, 9);
    put_cell(13, 12, 0);
    tool_check_front(wram, &cpu);
    EXPECT_EQ(cpu.a, 0);
    EXPECT_EQ(rd8(w_tool_front_result), 0);

    // The area step ignores the facing: step 3 is one tile left and one down in every facing.
    put_cell(11, 13, 5);
    for (u16 facing = 0; facing < 4; ++facing) {
        SCOPED_TRACE(facing);
        wr16(w_player_facing, facing);
        cpu.a = 3;
        tool_can_use_area(wram, &cpu);
        EXPECT_EQ(cpu.a, 1);
        EXPECT_EQ(rd16(w_front_x), PLAYER_X - 16);
        EXPECT_EQ(rd16(w_front_y), PLAYER_Y + 16);
    }
    EXPECT_EQ(cpu.s, 0x1F00);
}

}  // namespace
