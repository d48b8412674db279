// Farm life: the per-frame tasks of the clock, the carried items and the player.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

// Frame task 2 (bank $82): the clock and the new day. Does nothing yet.
void clock_tick(u8* wram, CpuRegs* cpu);
// Frame task 7 (bank $81): carried items and effect objects. Does nothing yet.
void item_task(u8* wram, CpuRegs* cpu);
// Frame task 8 (bank $81): the player's action state. Does nothing yet.
void player_update(u8* wram, CpuRegs* cpu);
// Field mode 1 (free play): the player's buttons. Does nothing yet.
void player_free_play_update(u8* wram, CpuRegs* cpu);

constexpr u8 FIELD_PROBE_BANK = 0x82;
constexpr u32 TILE_FACING_MASKS = 0x82ACFE;  // u16 by w_player_facing
constexpr u32 TILE_SEASON_MASKS = 0x82AD06;  // u16 by w_season

// Bank $82: A = entry offset k (0-3), X, Y = pixel position: A = the word at bytes k, k + 1 of the
// cell's tile-table entry; X = the cell's code when byte 3 matches the facing and season masks,
// else 0; Y = 4 x code + k. A = X = 0 while w_event_flags word 1 bit 3 is set, or when the masks
// do not match and byte 2 has bit 7.
void field_tile_props_at(u8* wram, CpuRegs* cpu);

// Puts the unit's process-wide values back to their start-up values (process_state.cpp).
void farm_reset_process_state();
