// The interactions of map spots (handlers of bank $81 in the interaction table) and the start of an
// interaction from the population code (bank $83).
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 INTERACT_START_BANK = 0x83;
constexpr u8 INTERACT_ITEM_LUMBER = 87;

// A low byte = interaction number: w_interaction = it, step and frame counter 0, w_player_flags
// bit 6 set, w_player_action = 0.
void interact_start(u8* wram, CpuRegs* cpu);
// The same start as a helper for the tile event.
void interact_begin(u8* wram, CpuRegs* cpu, u8 number);

// Handler 1: two pieces of lumber from the stock for one in the hands (nothing below 2); ends.
void interact_take_lumber(u8* wram, CpuRegs* cpu);
// Handler 3: effect 25, w_event_flags word 0 bit 4 and tile sequence 68 in its first frame, then
// 32 counted frames; ends with the tool's sounds prepared again.
void interact_play_seq68(u8* wram, CpuRegs* cpu);
// Handlers 5 and 6: tile sequence 17 or 18; end at once.
void interact_play_seq17(u8* wram, CpuRegs* cpu);
void interact_play_seq18(u8* wram, CpuRegs* cpu);
