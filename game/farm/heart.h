// Hearts, marriage and children (bank $82).
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 HEART_BANK = 0x82;

// Finds the candidate with the most affection and copies her label record. Does nothing yet.
void heart_pick_best_candidate(u8* wram, CpuRegs* cpu);
// The marriage's and the children's step of the day. Does nothing yet.
void heart_daily_marriage_step(u8* wram, CpuRegs* cpu);
