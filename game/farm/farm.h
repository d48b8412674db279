// Farm life: the per-frame tasks of the clock, the carried items and the player.
#pragma once

#include "base/types.h"
#include "game/farm/field_probe.h"
#include "machine/cpu.h"

// Frame task 2 (bank $82): the clock: a pending new day begins (day.h); a running clock advances,
// its palette steps, unless the five-o'clock visit holds it (clock.h).
void clock_tick(u8* wram, CpuRegs* cpu);
// The carried items' routines (item_*) live in bank $81.
constexpr u8 ITEM_BANK = 0x81;
// Frame task 7 (bank $81): the ten object slots: each live object runs the handler of its item id
// once its sprite's animation rests (or every frame with its flags bit 2) and is written back into
// its slot and sprite; effect objects (aux 0) never run (item.h).
void item_task(u8* wram, CpuRegs* cpu);
// Bank $81: a new object for w_item_carried (state 0, the lifting graphics of the facing) at the
// player; the tile it was lifted from is redrawn and the lift sound plays, unless it came out of
// the crop bag.
void item_lift_carried(u8* wram, CpuRegs* cpu);
// Bank $81: the animation ($097A) and attribute word ($097E = attribute byte x 64) of variant Y of
// the held item $0984's graphics list; an id outside 1..90 leaves both as they are.
void item_load_graphics(u8* wram, CpuRegs* cpu);
// Frame task 8 (bank $81): the running interaction and the player's action state (player.h).
void player_update(u8* wram, CpuRegs* cpu);
// Field mode 1 (free play): the pad's direction and the player's buttons (player.h).
void player_free_play_update(u8* wram, CpuRegs* cpu);

// Puts the unit's process-wide values back to their start-up values (process_state.cpp).
void farm_reset_process_state();
