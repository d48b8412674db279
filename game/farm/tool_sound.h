// Tool sounds: the sound effects of the tool in hand, prepared for the sound program (bank $82).
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 TOOL_SOUND_BANK = 0x82;

// Prepares the sounds of the tool in hand when $7E:0119 does not name it. Does nothing yet.
void tool_sound_update(u8* wram, CpuRegs* cpu);
// The tool's use sound, played when the use has run 24 frames. Does nothing yet.
void tool_play_use_sound(u8* wram, CpuRegs* cpu);
