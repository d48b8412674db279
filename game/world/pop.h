// Per-map population: who appears on a map when it is entered, by date, hour and story (bank $83).
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 POP_BANK = 0x83;

// Runs the population handler of the map in w_map_id, which spawns the map's people as actors.
// Does nothing yet.
void pop_run_for_map(u8* wram, CpuRegs* cpu);
