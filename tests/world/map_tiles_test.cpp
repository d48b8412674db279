// The current map's cells, the farm store, and the map parameter records.
#include <gtest/gtest.h>

#include <cstring>

#include "game/world/map_params.h"
#include "game/world/map_tiles.h"
#include "ppu/ppu.h"
#include "tests/world/map_fixture.h"

namespace {

using MapTilesTest = MapTest;

TEST_F(MapTilesTest, CellIndexByWidthClassWithoutBounds) {
    struct Case {
        u8 width_class;
        u16 x, y;
        u16 index;
        u8 carry;
    };
    const Case cases[] = {
        {4, 31, 47, 129, 0},           // truncated to its cell: row 2, column 1
        {0, 31, 47, 129, 0},           // every class other than 1 and 2 is 64 wide
        {3, 31, 47, 129, 0},
        {2, 40, 33, 66, 0},            // 32 wide
        {1, 40, 33, 34, 0},            // 16 wide
        {1, 256, 0, 16, 0},            // past the row's end: the next row's first cell
        {4, 0xFFFF, 0xFFF0, 0x0FBF, 1},  // row x 64 kept to 16 bits, then a carry out
    };
    for (const Case& c : cases) {
        wr8(w_map_width_class, c.width_class);
        run(map_tile_index, 0, c.x, c.y);
        EXPECT_EQ(cpu.a, c.index) << int(c.width_class) << " " << c.x << "," << c.y;
        EXPECT_EQ(cpu.x, c.index);
        EXPECT_EQ(cpu.flag_c, c.carry);
        EXPECT_EQ(rd16(0x7E007E), c.x >> 4);
    }
}

TEST_F(MapTilesTest, FarmMapsShareTheStoreAndMapZerosTable) {
    constexpr u32 VILLAGE_TILES = 0x8B8000, VILLAGE_INFO = 0x8C8000;
    trom_map(rom, 0, TROM_TILES, TROM_INFO);
    trom_map(rom, 2, 0x8D8000, 0x8E8000);  // the farm's other seasons' entries are never read
    trom_map(rom, 16, VILLAGE_TILES, VILLAGE_INFO);
    trom_cell(rom, VILLAGE_TILES, 4095, 0x5A);
    for (u32 i = 0; i < MAP_TILE_BYTES; ++i) wr8(w_farm_store + i, static_cast<u8>(i * 7));

    for (u8 map : {0, 1, 2, 3}) {
        std::memset(wram + 0x09B6, 0, MAP_TILE_BYTES);
        wr8(w_map_id, map);
        map_load_tiles(wram, &cpu);
        EXPECT_EQ(rd8(w_map_tiles + 5), 35) << int(map);
        EXPECT_EQ(rd8(w_map_tiles + 4095), static_cast<u8>(4095 * 7));
        EXPECT_EQ(rd24(w_tile_table_ptr), TROM_INFO);
    }
    EXPECT_EQ(cpu.x, 0x0FFF);
    EXPECT_EQ(cpu.y, 0x1000);
    EXPECT_EQ(cpu.flag_c, 1);

    wr8(w_map_id, 16);
    map_load_tiles(wram, &cpu);
    EXPECT_EQ(rd8(w_map_tiles + 4095), 0x5A);
    EXPECT_EQ(rd8(w_map_tiles + 5), 0);
    EXPECT_EQ(rd24(w_tile_table_ptr), VILLAGE_INFO);
}

TEST_F(MapTilesTest, MapsAbove85WrapIntoTheFirstEntries) {
    // Map 86's offset is 258 mod 256 = 2: its pointer is map 0's bank byte and map 1's first two.
    trom_map(rom, 0, 0x918000, 0x928000);
    trom_map(rom, 1, 0x9380B0, 0x9480C0);
    trom_cell(rom, 0x80B091, 0, 0x11);  // map 86's array: bytes $91 (map 0's bank), $B0, $80
    wr8(w_map_id, 86);
    map_load_tiles(wram, &cpu);
    EXPECT_EQ(rd8(w_map_tiles), 0x11);
    EXPECT_EQ(rd24(w_tile_table_ptr), 0x80C092u);
}

TEST_F(MapTilesTest, StoreCopiesFromTheMapAndFromMapZerosArray) {
    trom_cell(rom, TROM_TILES, 0, 0x21);
    trom_cell(rom, TROM_TILES, 4095, 0x22);
    map_farm_store_initial(wram, &cpu);
    EXPECT_EQ(rd8(w_farm_store), 0x21);
    EXPECT_EQ(rd8(w_farm_store + 4095), 0x22);
    EXPECT_EQ(rd24(w_src_ptr), TROM_TILES);
    EXPECT_EQ(cpu.s, 0x1F00);

    wr8(w_map_tiles + 1, 0x33);
    wr8(w_map_tiles + 4095, 0x34);
    map_farm_store_current(wram, &cpu);
    EXPECT_EQ(rd8(w_farm_store + 1), 0x33);
    EXPECT_EQ(rd8(w_farm_store + 4095), 0x34);
    EXPECT_EQ(rd8(w_farm_store), 0);
    EXPECT_EQ(rd24(w_src_ptr), 0x8009B6u);
    EXPECT_EQ(cpu.x, 0x0FFF);
    EXPECT_EQ(cpu.y, 0x1000);
    EXPECT_EQ(cpu.flag_c, 1);
}

TEST_F(MapTilesTest, SettingACellStoresTheLowByteAndTheFarmCellForcesTheWidth) {
    wr8(w_map_width_class, 1);
    run(map_set_cell, 0x1234, 48, 16);  // 16 wide: row 1, column 3
    EXPECT_EQ(rd8(w_map_tiles + 19), 0x34);
    EXPECT_EQ(cpu.x, 19);
    EXPECT_EQ(cpu.a, 0x0034);

    run(map_farm_set_cell, 0xAB77, 48, 16);  // the store is always 64 wide
    EXPECT_EQ(rd8(w_farm_store + 67), 0x77);
    EXPECT_EQ(rd8(w_map_width_class), 4);
    // The narrow map is now indexed 64 wide until an area load sets the class again.
    run(map_set_cell, 0x55, 48, 16);
    EXPECT_EQ(rd8(w_map_tiles + 67), 0x55);
    EXPECT_EQ(cpu.s, 0x1F00);
}

TEST_F(MapTilesTest, CellsOutsideTheMapNeverReachAnythingButWorkRam) {
    // With the I/O data bank the game draws with, a cell far below the map addresses $80:2100 (the
    // display register): the write is dropped. Index $FFFF wraps to $81:09B5, the low-RAM mirror.
    cpu.db = 0x80;
    machine->ppu->regs.inidisp = 0x0F;
    const u16 index = 0x2100 - 0x09B6;
    wr8(w_map_width_class, 4);
    run(map_set_cell, 0x80, 16 * (index % 64), 16 * (index / 64));
    EXPECT_EQ(machine->ppu->regs.inidisp, 0x0F);
    EXPECT_EQ(rd8(0x7E2100), 0);
    run(map_set_cell, 0x98, 0xFFFF, 0x3C00);
    EXPECT_EQ(rd8(0x7E09B5), 0x98);
    // The store is addressed in bank $7E and runs on into bank $7F.
    run(map_farm_set_cell, 0x99, 0xFFFF, 0x3C00);
    EXPECT_EQ(rd8(0x7FA4E5), 0x99);
}

TEST_F(MapTilesTest, ParameterByteOfTheCurrentMap) {
    const u8 farm[] = {0x04, 0x20, 0x07};
    const u8 house[] = {0x02, 0x00};
    trom_map_params(rom, 0, 0x80C100, farm);
    trom_map_params(rom, 21, 0x80C1F0, house);
    struct Case {
        u8 map;
        u16 y;
        u8 value;
        u16 record;
    };
    const Case cases[] = {{0, 1, 0x20, 0xC100}, {0, 2, 0x07, 0xC100}, {21, 1, 0x00, 0xC1F0}};
    cpu.db = 0x80;
    for (const Case& c : cases) {
        wr8(w_map_id, c.map);
        cpu.flag_c = 1;
        run(map_param_byte, 0xFFFF, 0, c.y);
        EXPECT_EQ(cpu.a, (c.record & 0xFF00) | c.value) << int(c.map) << " " << c.y;
        EXPECT_EQ(cpu.x, 2 * c.map);
        EXPECT_EQ(cpu.flag_c, 0);
        EXPECT_EQ(rd16(0x7E0018), c.record);
    }
    // No check of the map number: map 100 reads whatever word follows the table.
    romb_put16(rom, MAP_PARAMS_TABLE + 200, 0xC1F0);
    wr8(w_map_id, 100);
    run(map_param_byte, 0, 0, 0);
    EXPECT_EQ(cpu.a, 0xC102);
}

}  // namespace
