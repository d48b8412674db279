// The current map's cells and the farm-field store.
//
// Every map is a grid of 16 x 16-pixel cells with one tile code per cell. The current map's codes
// live in w_map_tiles (rows of 16, 32 or 64 cells by w_map_width_class); the farm's codes survive
// away from the farm in w_farm_store (always 64 cells to a row). Entering an area fills w_map_tiles
// from the store (the farm maps 0-3) or from the map's ROM array, and points w_tile_table_ptr at the
// map's tile table (MapTileInfo). All routines are in bank $82.
//
// The game addresses a cell as $09B6 + index in the data bank (24-bit sum), which shows the array
// through the low-RAM mirror. An index beyond the map (a coordinate or width outside it) reaches
// the work RAM the data bank shows there; where it shows no work RAM (I/O registers, ROM) a cell
// write is dropped and a read gives 0, so no coordinate can reach anything but work RAM.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 MAP_BANK = 0x82;
constexpr u32 MAP_TILE_ARRAYS = 0x82B174;  // 3-byte far pointers to the maps' initial tile arrays
constexpr u32 MAP_TILE_INFOS = 0x82B294;   // 3-byte far pointers to the maps' MapTileInfo tables
constexpr u32 MAP_TILE_BYTES = 4096;       // one array: 64 x 64 cells at most
constexpr u8 MAP_FARM_LAST = 3;            // maps 0-3 are the farm in its four seasons
constexpr u32 MAP_TILES_LOW = 0x8009B6;    // w_map_tiles as the store copy reads it (low-RAM mirror)

// One entry of a map's tile table, for tile code n at byte 4n (256 entries).
struct MapTileInfo {
    u8 b0;     // metatile (codes 1-159), exit number (192-207), message low byte (208-223),
               // interaction (240-255), pick-up byte (0-191 with b1 bit 7)
    u8 b1;     // message high byte (208-223), closed-exit message (192-207), bit 0 interaction
               // enabled (240-255), bit 7 pick-up spot (0-191)
    u8 b2;     // bit 0: pressing A does nothing (0-191)
    u8 props;  // property bits of the tools, moves and collision probes
};
static_assert(sizeof(MapTileInfo) == 4);

// X = pixel x, Y = pixel y: A = X = the cell index (16 x row + column, 32 x or 64 x by the width
// class, without any bound); carry = carry out of the final addition; DP $7E-$81 overwritten.
void map_tile_index(u8* wram, CpuRegs* cpu);
// Fills w_map_tiles for the map in w_map_id (the store for maps 0-3, else the map's ROM array) and
// sets w_tile_table_ptr (map 0's table for the farm maps). X = $0FFF, Y = $1000, carry set.
void map_load_tiles(u8* wram, CpuRegs* cpu);
// w_farm_store = the 4,096 bytes at the far pointer in DP $72-$74. X = $0FFF, Y = $1000, carry set.
void map_farm_store_from(u8* wram, CpuRegs* cpu);
// w_farm_store = w_map_tiles (leaving the farm). DP $72-$74 = $80:09B6.
void map_farm_store_current(u8* wram, CpuRegs* cpu);
// w_farm_store = map 0's initial tile array (new game, diary load, title). DP $72-$74 = its pointer.
void map_farm_store_initial(u8* wram, CpuRegs* cpu);
// A low byte = code, X, Y = pixel position: that cell of w_map_tiles = code. X = the cell index,
// A = the index's high byte over the code.
void map_set_cell(u8* wram, CpuRegs* cpu);
// The same cell of w_farm_store (indexed 64 to a row: w_map_width_class is set to 4 and stays so).
void map_farm_set_cell(u8* wram, CpuRegs* cpu);

// Cell `index` of w_map_tiles (index as the game's 16-bit sum), through the data bank.
u8 map_cell_read(const u8* wram, const CpuRegs* cpu, u16 index);
void map_cell_write(u8* wram, const CpuRegs* cpu, u16 index, u8 code);
// The 24-bit address of byte `offset` of the current map's tile-table entries.
u32 map_tile_info_addr(const u8* wram, const CpuRegs* cpu, u16 offset);
