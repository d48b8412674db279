// Tool use (bank $82): starting the tool in hand with its pose, and its effect once the pose has
// played out.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 TOOL_USE_BANK = 0x82;

// The use of the tool in hand begins (action state 10 is set by the caller): its pose, or the
// collapse pose and state 11 while the player has collapsed. Does nothing yet.
void tool_start_use(u8* wram, CpuRegs* cpu);
// The tool's effect, run in every frame of state 10 once its pose has played out; the effect ends
// the state. Does nothing yet.
void tool_apply_effect(u8* wram, CpuRegs* cpu);
