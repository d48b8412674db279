// Farm life: the per-frame tasks of the clock, the carried items and the player.
#pragma once

#include "base/types.h"
#include "game/farm/field_probe.h"
#include "machine/cpu.h"

// Frame task 2 (bank $82): the clock and the new day. Does nothing yet.
void clock_tick(u8* wram, CpuRegs* cpu);
// Frame task 7 (bank $81): carried items and effect objects. Does nothing yet.
void item_task(u8* wram, CpuRegs* cpu);
// Bank $81: the carried item w_item_carried is lifted into the player's hands. Does nothing yet.
void item_lift_carried(u8* wram, CpuRegs* cpu);
// Bank $81: the graphics and attribute words ($097A, $097E) of the held item $0984 from its ROM
// entry, Y = variant. Does nothing yet.
void item_load_graphics(u8* wram, CpuRegs* cpu);
// Frame task 8 (bank $81): the running interaction and the player's action state (player.h).
void player_update(u8* wram, CpuRegs* cpu);
// Field mode 1 (free play): the pad's direction and the player's buttons (player.h).
void player_free_play_update(u8* wram, CpuRegs* cpu);

// Puts the unit's process-wide values back to their start-up values (process_state.cpp).
void farm_reset_process_state();
