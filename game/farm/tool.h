// Tools (bank $82): the sounds of the tool in hand and starting its use.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 TOOL_BANK = 0x82;

// When w_tool_hand differs from the tool whose sounds are loaded (w_tool_sounds, 0 forces a
// reload): sends that tool's sound commands and records the tool. Does nothing yet.
void tool_sound_update(u8* wram, CpuRegs* cpu);
// Starts using the tool in hand as the Y button does (the tool's pose and action; the tired pose
// when the player is exhausted). Does nothing yet.
void tool_start_use(u8* wram, CpuRegs* cpu);
// The tool's effect, run in every frame of action state 10 once the tool's pose has played out; the
// effect ends the state. Does nothing yet.
void tool_apply_effect(u8* wram, CpuRegs* cpu);
// The tool's use sound, played when its use has run 24 frames. Does nothing yet.
void tool_play_use_sound(u8* wram, CpuRegs* cpu);
