// A synthetic set of the game's map tables for tests: the maps' tile arrays and tile tables,
// metatiles and their sheet, the join table, tile sequences, the facing and season masks, the
// pick-up table, exit records and map parameter records, at the ROM addresses the game reads.
//
// trom_default() lays down a working base: every map number points at one 4 KB tile array
// (TROM_TILES, all codes 0) and one tile table (TROM_INFO, all entries 0), every mask bit matches,
// the sheet holds self-describing entries (trom_sheet_entry) and the join table gives mask + 1.
// Tests then put the cells, entries, metatiles and records they need with the other functions.
#pragma once

#include <span>

#include "base/types.h"
#include "game/world/map_tiles.h"
#include "game/world/tile_draw.h"
#include "tests/support/rom_builder.h"

constexpr u32 TROM_TILES = 0x888000;   // the default tile array (4,096 bytes)
constexpr u32 TROM_INFO = 0x898000;    // the default tile table (1,024 bytes)
constexpr u32 TROM_RECORDS = 0x8A8000; // free room for sequences and map parameter records
constexpr u32 TROM_EXITS = 0x80B6F5;   // ExitRecord n at + 8n
constexpr u32 TROM_PICKUPS = 0x82CFB4; // item by 4 x code + season
constexpr u16 TROM_SHEET_BYTES = 0x10000 - (TILE_SHEET & 0xFFFF);  // the sheet's room in bank $A6

void trom_default(RomBuilder& rom);

// Map `map`'s two pointer-table entries (at offset 3 x map, eight bits).
void trom_map(RomBuilder& rom, u8 map, u32 tiles, u32 info);
// Cell `index` of a tile array (64 cells to a row on the farm).
void trom_cell(RomBuilder& rom, u32 tiles, u16 index, u8 code);
// The tile-table entry of `code`.
void trom_info(RomBuilder& rom, u32 info, u8 code, MapTileInfo entry);
void trom_metatile(RomBuilder& rom, u16 n, Metatile m);
// The tile-map entry the default sheet holds at byte offset `offset` (even): $4000 + offset / 2.
u16 trom_sheet_entry(u16 offset);
void trom_join(RomBuilder& rom, u8 mask, u8 value);
void trom_masks(RomBuilder& rom, const u16 (&facing)[4], const u16 (&season)[4]);

// Sequence `n`'s pointer; the record writers return the address after the record.
void trom_seq(RomBuilder& rom, u16 n, u32 addr);
u32 trom_seq_step(RomBuilder& rom, u32 at, u16 metatile, u16 x, u16 y, u8 delay);
u32 trom_seq_jump(RomBuilder& rom, u32 at, u32 target);
u32 trom_seq_end(RomBuilder& rom, u32 at);

void trom_pickup(RomBuilder& rom, u8 code, u8 season, u8 item);
// Exit record `exit`: destination map, tile sequence, flags byte (+3), entry position.
void trom_exit(RomBuilder& rom, u8 exit, u8 map, u8 sequence, u8 flags, u16 x, u16 y);
// Map `map`'s parameter record: its address (bank $80) in the table and its bytes.
void trom_map_params(RomBuilder& rom, u8 map, u32 record, std::span<const u8> bytes);
