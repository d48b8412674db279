// A synthetic set of the scene loader's ROM data for tests: packed streams made by a small LZ
// packer of our own (and hand-made ones for the edge cases), scene records in the map parameter
// table with their graphics and tile-map blocks, the row tables, the field maps' shared graphics
// and the diary panel rows, at the ROM addresses the game reads.
//
// srom_default() lays down the row tables, the shared graphics and the panel rows; tests then put
// the scenes and blocks they need with srom_scene() and srom_put(), which takes room for the data
// from a cursor (starting at SROM_DATA) upwards, a block never crossing the end of a bank.
#pragma once

#include <span>
#include <vector>

#include "base/types.h"
#include "tests/support/rom_builder.h"

constexpr u32 SROM_RECORDS = 0x80E000;   // scene records (bank $80), 64 bytes apart by scene
constexpr u32 SROM_DATA = 0x908000;      // packed and raw blocks from here on
constexpr u16 SROM_ROW_BYTES[5] = {256, 64, 128, 256, 256};  // by width class
constexpr u16 SROM_PANEL_VRAM[2] = {0x6842, 0x6A42};

// ---- Streams ----

// The packed stream of `data`: its length, two unread bytes, then flag bytes and items; every
// reference is one the game's unpacker follows to the same bytes.
std::vector<u8> srom_pack(std::span<const u8> data);
// A hand-made stream: the header claims `length` output bytes; `items` follow as given.
std::vector<u8> srom_stream(u16 length, std::span<const u8> items);
// Bytes that pack well and differ with `seed`: runs and repeats of tile-map-like words.
std::vector<u8> srom_pattern(u32 size, u32 seed);

// ---- Records ----

struct SromBlock {
    u16 vram;
    u32 data;  // ROM address of the block
};

struct SromScene {
    u8 setup = 1;
    u16 state = 0;
    u8 width_class = 4;
    u8 class_b = 3;
    u16 camera[4] = {0, 768, 0, 800};  // min x, max x, min y, max y
    std::vector<SromBlock> gfx;
    std::vector<SromBlock> maps;
    u8 map_count_override = 0xFF;      // the record's tile-map count, when not the number of maps
};

// The row tables, the shared field graphics ($A5:CB05 packed, $9C:BBA3 raw) and the panel rows.
void srom_default(RomBuilder& rom);
// Scene `n`'s record at SROM_RECORDS + 64 n (full header below 87, short from 87 on).
void srom_scene(RomBuilder& rom, u8 n, const SromScene& scene);
// Puts bytes at `cursor` (or at the next bank's $8000 when they do not fit in the cursor's bank);
// returns their address and moves the cursor past them.
u32 srom_put(RomBuilder& rom, u32& cursor, std::span<const u8> bytes);

// What the shared field graphics unpack to (1 KB) and the raw 4 KB.
std::vector<u8> srom_field_gfx();
std::vector<u8> srom_field_gfx_raw();
// Byte i of the panel rows at $82:E666 (216 bytes: two sets of three rows).
u8 srom_panel_byte(u32 i);
