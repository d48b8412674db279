// Tile events: what pressing A on the cell in front of the player does, by its tile code and its
// entry in the current map's tile table (bank $82).
//
//   240-255  interaction cell: starts interaction entry +0 when entry +1 bit 0 is set
//   224-239  inert
//   208-223  message cell: opens message (entry +0, +1)
//   192-207  exit: when the exit is closed at this hour or on this day, opens message entry +1
//   0-191    field and scenery: seasonal block, pick-up spot, nothing, or the actor probe
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 TILE_EVENT_BANK = 0x82;
constexpr u32 TILE_EXIT_RECORDS = 0x80B6F5;  // ExitRecord n (8 bytes) at + 8n; +3 opening-hours bits
constexpr u32 TILE_PICKUP_ITEMS = 0x82CFB4;  // item by 4 x code + season

// X = tile code of the cell ahead. Carry set for the inert codes and the seasonal block; a pick-up
// leaves A = X = 4 x code + season; a cell that ignores A leaves A = w_player_flags & $20.
void map_tile_event(u8* wram, CpuRegs* cpu);
// Y = byte offset in the tile table: A's low byte = the byte at w_tile_table_ptr + Y.
void map_tile_info_byte(u8* wram, CpuRegs* cpu);
// X = message number: w_mode = 2, the window position byte 0, then the message opens.
void map_tile_message(u8* wram, CpuRegs* cpu);
