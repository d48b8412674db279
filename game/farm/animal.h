// Cows and chickens (bank $83).
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 ANIMAL_BANK = 0x83;

// The animals' night: ageing, moods, births, feeding and eggs. Does nothing yet.
void animal_daily_update(u8* wram, CpuRegs* cpu);
