// Metatiles drawn into VRAM (through the real DMA queue and PPU), the map image and the cells, and
// the farm field's redraw.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/engine/vdma.h"
#include "game/world/map_tiles.h"
#include "game/world/tile_draw.h"
#include "machine/dma.h"
#include "ppu/ppu.h"
#include "tests/world/map_fixture.h"

namespace {

class TileDrawTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        wr8(w_map_width_class, 4);
        wr16(w_dma_budget, 0x1800);
    }
    // The map-image entry of 8-pixel column c, row r (256 bytes to a row).
    u16 image(u32 c, u32 r) const { return rd16(w_bg_map_image + 256 * r + 2 * c); }
    u16 vram(u16 word) const { return machine->ppu->vram[word]; }
    u16 queued_vram(u8 channel) const { return rd16(w_dmaq_dest + 2u * channel); }
    u32 queued_source(u8 channel) const {
        const u16 base = static_cast<u16>(0x4300 + 16 * channel);
        return dma_reg_read(machine->dma, base + 2) | (dma_reg_read(machine->dma, base + 3) << 8) |
               (static_cast<u32>(dma_reg_read(machine->dma, base + 4)) << 16);
    }
    static u16 sheet(u16 offset) { return trom_sheet_entry(offset); }
};

TEST_F(TileDrawTest, LookupLeavesTheFieldsInTheDirectPage) {
    trom_metatile(rom, 9, {0x1234, 2, 3, 0x00A5});
    run(tile_metatile_lookup, 9, 0, 0);
    EXPECT_EQ(rd16(TILE_DP_SHEET), 0x1234);
    EXPECT_EQ(rd16(TILE_DP_WIDTH), 3);
    EXPECT_EQ(rd16(TILE_DP_HEIGHT), 2);
    EXPECT_EQ(rd16(TILE_DP_CODE), 0x00A5);
    EXPECT_EQ(cpu.a, 0x00A5);
    EXPECT_EQ(cpu.x, 6 * 9 + 4);
}

TEST_F(TileDrawTest, DrawGoesToVramTheImageAndTheCells) {
    // Two rows of three columns from sheet offset $38: the upper 8-pixel row of the first row
    // reaches the strip's lower half after four entries.
    trom_metatile(rom, 5, {0x0038, 2, 3, 77});
    run(tile_draw, 5, 32, 48);  // cell column 2, row 3
    EXPECT_EQ(cpu.s, 0x1F00);
    EXPECT_EQ(cpu.x, 3);  // the fill's leftovers
    EXPECT_EQ(cpu.y, 2);
    EXPECT_EQ(cpu.flag_c, 1);
    EXPECT_EQ(rd8(w_dmaq_pending), 0x0F);

    // The image skips the lower half-row: the rest of the row comes from the next strip.
    const u16 row0_upper[] = {0x38, 0x3A, 0x3C, 0x3E, 0x80, 0x82};
    for (u32 k = 0; k < 6; ++k) {
        EXPECT_EQ(image(4 + k, 6), sheet(row0_upper[k])) << k;
        EXPECT_EQ(image(4 + k, 7), sheet(static_cast<u16>(row0_upper[k] + 0x40))) << k;
        EXPECT_EQ(image(4 + k, 8), sheet(static_cast<u16>(0x84 + 2 * k))) << k;
        EXPECT_EQ(image(4 + k, 9), sheet(static_cast<u16>(0xC4 + 2 * k))) << k;
    }
    EXPECT_EQ(image(10, 6), 0);
    EXPECT_EQ(image(4, 10), 0);

    // VRAM takes the sheet as it lies, each 16-pixel row 12 bytes after the last.
    cpu.db = 0;
    vdma_flush(wram, &cpu);
    const u16 at = 0x6000 + 2 * 2 + 64 * 3;
    for (u16 k = 0; k < 6; ++k) {
        EXPECT_EQ(vram(at + k), sheet(static_cast<u16>(0x38 + 2 * k))) << k;
        EXPECT_EQ(vram(at + 32 + k), sheet(static_cast<u16>(0x78 + 2 * k))) << k;
        EXPECT_EQ(vram(at + 64 + k), sheet(static_cast<u16>(0x44 + 2 * k))) << k;
        EXPECT_EQ(vram(at + 96 + k), sheet(static_cast<u16>(0x84 + 2 * k))) << k;
    }

    // The cells: the fill is given the height as columns and the width as rows, so a block two
    // cells wide and three high from the same top-left cell.
    for (u16 r = 3; r <= 6; ++r)
        for (u16 c = 1; c <= 4; ++c) {
            const bool inside = c >= 2 && c <= 3 && r >= 3 && r <= 5;
            EXPECT_EQ(cell(16 * c, 16 * r), inside ? 77 : 0) << c << "," << r;
        }
}

TEST_F(TileDrawTest, MetatileZeroAndCodeZeroLeaveWhatTheySay) {
    trom_metatile(rom, 0, {0x0000, 1, 1, 40});
    wr8(w_map_tiles, 3);
    cpu.flag_c = 0;
    run(tile_draw, 0, 0, 0);
    EXPECT_EQ(cpu.flag_c, 1);
    EXPECT_EQ(rd8(w_dmaq_pending), 0);
    EXPECT_EQ(image(0, 0), 0);
    EXPECT_EQ(rd8(w_map_tiles), 3);

    trom_metatile(rom, 6, {0x0100, 1, 1, 0});
    run(tile_draw, 6, 0, 0);
    EXPECT_EQ(image(0, 0), sheet(0x100));
    EXPECT_EQ(rd8(w_dmaq_pending), 0x0C);
    EXPECT_EQ(rd8(w_map_tiles), 3);
}

TEST_F(TileDrawTest, VramPlaceFoldsTheMapIntoFourScreens) {
    trom_metatile(rom, 1, {0x0000, 1, 1, 0});
    struct Case {
        u16 x, y, word;
    };
    const Case cases[] = {
        {0, 0, 0x6000},     {512, 0, 0x6000},   {256, 0, 0x6400},    {0, 256, 0x6800},
        {272, 272, 0x6C42}, {1008, 1008, 0x6FDE}, {48, 512 + 32, 0x6086},
    };
    for (const Case& c : cases) {
        run(tile_put_vram, 1, c.x, c.y);
        EXPECT_EQ(queued_vram(2), c.word) << c.x << "," << c.y;
        EXPECT_EQ(queued_vram(3), c.word + 32) << c.x << "," << c.y;
    }
}

TEST_F(TileDrawTest, RowsAfterTheFirstShareChannelsZeroAndOne) {
    trom_metatile(rom, 7, {0x0200, 3, 1, 0});
    run(tile_put_vram, 7, 0, 0);
    EXPECT_EQ(rd8(w_dmaq_pending), 0x0F);
    EXPECT_EQ(queued_source(2), TILE_SHEET + 0x200);
    EXPECT_EQ(queued_source(3), TILE_SHEET + 0x240);
    EXPECT_EQ(queued_source(0), TILE_SHEET + 0x208);  // row 2 replaced row 1
    EXPECT_EQ(queued_source(1), TILE_SHEET + 0x248);
    EXPECT_EQ(queued_vram(0), 0x6000 + 128);
    EXPECT_EQ(queued_vram(1), 0x6000 + 160);
    EXPECT_EQ(rd16(w_dma_budget), 0x1800 - 6 * 4);
    EXPECT_EQ(rd8(w_fade_from), 0);  // DP $92 ends at 0
    EXPECT_EQ(cpu.flag_c, 1);
}

TEST_F(TileDrawTest, MapImageRowLengthByWidthClass) {
    trom_metatile(rom, 1, {0x0000, 1, 1, 0});
    struct Case {
        u8 width_class;
        u16 offset, row_bytes;
    };
    const Case cases[] = {{1, 4 + 128, 64}, {2, 4 + 256, 128}, {0, 4 + 512, 256}};
    for (const Case& c : cases) {
        std::memset(wram + 0x2000, 0, 0x1000);
        wr8(w_map_width_class, c.width_class);
        run(tile_put_wram_map, 1, 16, 16);
        EXPECT_EQ(rd16(w_bg_map_image + c.offset), sheet(0));
        EXPECT_EQ(rd16(w_bg_map_image + c.offset + 2), sheet(2));
        EXPECT_EQ(rd16(w_bg_map_image + c.offset + c.row_bytes), sheet(0x40));
        EXPECT_EQ(cpu.x, 4);
        EXPECT_EQ(cpu.y, 1);
    }
}

TEST_F(TileDrawTest, BadSizesDrawOnlyIntoTheMapImage) {
    // Metatiles of bad data, as a mod may make them. Unbounded, the tall one ran on past the image's
    // end and wrapped within bank $7E: from (576, 160) its 103rd row wrote DP $90-$93 (where the scene
    // loader counts its blocks), the rows after it the same bytes of the pages up to the stack.
    // What fits is drawn, up to the image's last 8-pixel row.
    struct Case {
        const char* what;
        Metatile m;
        u16 x, y;
        bool reaches_end;  // the image's last 8-pixel row is drawn at column x / 8
    };
    const Case cases[] = {
        {"174 rows high", {0x0000, 0xAE, 1, 0}, 576, 160, true},
        {"no width: the widest map's row", {0x0000, 1, 0, 0}, 0, 1008, true},
        {"200 columns wide, on the last row", {0x0000, 1, 200, 0}, 640, 1008, true},
        {"placed below the map", {0x0000, 1, 1, 0}, 0, 1024, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(wram + 0x2000, 0, TILE_IMAGE_BYTES);
        trom_metatile(rom, 3, c.m);
        const std::vector<u8> before(wram, wram + MACH_WRAM_SIZE);
        run(tile_put_wram_map, 3, c.x, c.y);
        EXPECT_EQ(cpu.x, 4 * c.m.width);
        EXPECT_EQ(cpu.y, c.m.height);
        EXPECT_EQ(cpu.s, 0x1F00);
        EXPECT_EQ(image(c.x / 8, 127) != 0, c.reaches_end);
        // Outside the image only the tile routines' direct-page scratch and the top of the stack change.
        for (u32 a = 0; a < MACH_WRAM_SIZE; ++a) {
            const bool written = (a >= 0x2000 && a < 0x2000 + TILE_IMAGE_BYTES) || (a >= 0x72 && a < 0x92) ||
                                 (a >= 0x1EF0 && a <= 0x1F00);
            if (!written) {
                ASSERT_EQ(wram[a], before[a]) << std::hex << a;
            }
        }
    }
}

TEST_F(TileDrawTest, ABadBlockFillsNoCellPastTheMap) {
    // 200 high: from the map's last cell the fill runs 200 columns on (each step's eight bits wrap
    // at 16 columns), past the array's end, where the picture set-up's shadows lie.
    trom_metatile(rom, 4, {0x0000, 200, 1, 77});
    const u32 after_map = w_map_tiles + MAP_TILE_BYTES;
    const std::vector<u8> before(wram + (after_map & 0xFFFF), wram + 0x1E00);
    run(tile_draw, 4, 1008, 1008);
    EXPECT_EQ(cell(1008, 1008), 77);
    EXPECT_EQ(std::vector<u8>(wram + (after_map & 0xFFFF), wram + 0x1E00), before);
}

TEST_F(TileDrawTest, FieldRedrawDrawsByEntryAndJoinsNeighbours) {
    // Metatile n is a single cell at sheet offset $80 x n, so the image tells which was drawn.
    for (u16 n = 0; n < 40; ++n) trom_metatile(rom, n, {static_cast<u16>(0x80 * n), 1, 1, 0});
    trom_info(rom, TROM_INFO, 10, {6, 0, 0, 0});
    trom_info(rom, TROM_INFO, 11, {0, 0, 0, 0});
    trom_info(rom, TROM_INFO, 160, {6, 0, 0, 0});
    trom_info(rom, TROM_INFO, 115, {20, 0, 0, 0});
    trom_info(rom, TROM_INFO, 121, {0, 0, 0, 0});
    wr24(w_tile_table_ptr, TROM_INFO);
    auto put = [&](u16 c, u16 r, u8 code) { wr8(w_map_tiles + 64u * r + c, code); };
    put(1, 1, 10);
    put(2, 1, 11);
    put(3, 1, 160);
    put(5, 5, 115);  // side by side: masks 2 (right neighbour) and 8 (left neighbour)
    put(6, 5, 115);
    put(5, 6, 121);  // below the first: its mask gets 1, the cell below gets 4
    put(9, 9, 121);  // alone with entry 0: drawn as join byte 1 - 1 + 0 = metatile 0
    cpu.db = 0x80;
    tile_redraw_field(wram, &cpu);

    auto drawn = [&](u16 c, u16 r) { return image(2 * c, 2 * r); };
    EXPECT_EQ(drawn(1, 1), sheet(0x80 * 6));
    EXPECT_EQ(drawn(2, 1), 0);
    EXPECT_EQ(drawn(3, 1), 0);
    EXPECT_EQ(drawn(5, 5), sheet(0x80 * (20 + 2 + 1)));
    EXPECT_EQ(drawn(6, 5), sheet(0x80 * (20 + 8)));
    EXPECT_EQ(drawn(5, 6), sheet(0x80 * (0 + 4)));
    EXPECT_EQ(drawn(9, 9), sheet(0));
    EXPECT_EQ(rd8(w_dmaq_pending), 0);  // the map image only
}

TEST_F(TileDrawTest, JoinedCellsAtTheEdgeReadBeyondTheRow) {
    // No edge test: the cell at column 63 sees column 0 of the next row as its right neighbour,
    // and the top row reads the 64 bytes before the array (through the low-RAM mirror).
    for (u16 n = 0; n < 40; ++n) trom_metatile(rom, n, {static_cast<u16>(0x80 * n), 1, 1, 0});
    trom_info(rom, TROM_INFO, 116, {10, 0, 0, 0});
    wr24(w_tile_table_ptr, TROM_INFO);
    wr8(w_map_tiles + 63, 116);
    wr8(w_map_tiles + 64, 116);
    wr8(w_map_tiles - 1, 117);  // "above" cell 63: the byte before the array
    cpu.db = 0x80;
    tile_redraw_field(wram, &cpu);
    EXPECT_EQ(image(126, 0), sheet(0x80 * (10 + 2 + 4)));
    EXPECT_EQ(image(0, 2), sheet(0x80 * (10 + 8)));
}

}  // namespace
