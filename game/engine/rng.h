// The game's one pseudo-random generator: three bytes at w_rng_state, zero after reset, stepped
// once by every V-blank and once by every explicit draw.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 RNG_BANK = 0x83;        // rng_next
constexpr u8 RNG_RANGE_BANK = 0x80;  // rng_range

// One step; a = the new first state byte (high byte 0), carry = carry of the final addition.
void rng_next(u8* wram, CpuRegs* cpu);
// A number 0..n-1 for the bound n in a's low byte (0 for n of 0 or 1), in both a and x with zero
// high bytes; carry set. Steps the generator once. Leaves DP $92 = n - 1, DP $93 = the step
// q = 255 / n and DP $94 = the random byte; uses DP $7E-$81 for the division.
void rng_range(u8* wram, CpuRegs* cpu);
