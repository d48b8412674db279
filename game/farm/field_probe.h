// Field tile probes: where the tile in front of the player is, what the current map's tile table
// says about a cell (gated by the player's facing and the season), and whether the tool in hand
// can work a cell. The position routines (bank $81) write the probed position into w_front_x,
// w_front_y, which callers then use to draw, spawn and place things; the property probe and the
// tool tests are in bank $82.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 FIELD_PROBE_BANK = 0x82;
constexpr u8 FIELD_FRONT_BANK = 0x81;
constexpr u32 TILE_FACING_MASKS = 0x82ACFE;  // u16 by w_player_facing
constexpr u32 TILE_SEASON_MASKS = 0x82AD06;  // u16 by w_season
constexpr u32 TOOL_AREA_OFFSETS = 0x8292FA;  // 9 x {i16 dx, i16 dy} in tiles, by step 0-8

// Answers of the tool tests: 0 no, 1 the tool works the cell, 2 the watering can fills there.
constexpr u16 TOOL_CANNOT = 0, TOOL_CAN = 1, TOOL_CAN_FILL = 2;

// Bank $82: A = entry offset k (0-3), X, Y = pixel position: A = the word at bytes k, k + 1 of the
// cell's tile-table entry; X = the cell's code when byte 3 matches the facing and season masks,
// else 0; Y = 4 x code + k. A = X = 0 while w_event_flags word 1 bit 3 is set, or when the masks
// do not match and byte 2 has bit 7.
void field_tile_props_at(u8* wram, CpuRegs* cpu);
// X, Y = pixel position: A = the cell's code over the high byte of its index; X = the index.
void field_tile_code_at(u8* wram, CpuRegs* cpu);
// Bank $81: A = distance in tiles, X = extra pixels facing right or left, Y = extra pixels facing
// down or up: w_front_x, w_front_y = the player's position moved 16 A + the extra along the facing
// (the two sums chained through the carry); A = the changed coordinate. DP $7E = 16 A, $80 = X,
// $82 = Y.
void field_front_position(u8* wram, CpuRegs* cpu);
// Bank $81: X = dx, Y = dy in tiles (signed): w_front_x = player x + 16 dx, w_front_y = player
// y + 16 dy; A = w_front_y. DP $7E = 16 dx, $80 = 16 dy.
void field_offset_position(u8* wram, CpuRegs* cpu);

// Bank $82: X, Y = pixel position: whether w_tool_hand can work the cell there (A = 0, 1 or 2;
// the rows are in tool_probe.cpp). X is left as the property probe left it (the code when the masks
// matched); tools that need no cell answer 1 without a probe.
void tool_can_use_here(u8* wram, CpuRegs* cpu);
// Near calls of bank $82: the cell one tile ahead (w_front_x, w_front_y set), n + 1 tiles ahead
// (A = n), or at entry A of TOOL_AREA_OFFSETS around the player; results as tool_can_use_here.
void tool_can_use_ahead(u8* wram, CpuRegs* cpu);
void tool_can_use_ahead_n(u8* wram, CpuRegs* cpu);
void tool_can_use_area(u8* wram, CpuRegs* cpu);
// tool_can_use_ahead, keeping A in w_tool_front_result.
void tool_check_front(u8* wram, CpuRegs* cpu);
