// Arithmetic services of the engine (bank $83): unsigned and signed 16-bit division and the 8-bit
// and 16-bit multiplications. Operands and results live in fixed work-RAM places and registers:
// the scratch words DP $7E, $80 and $82, w_mul_a, w_mul_b and w_mul_work. The divisions and the
// 8-bit multiplication also write their operands to the CPU's divider and multiplier registers, as
// the console's code does, but compute the results themselves.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 MATH_BANK = 0x83;

// DP $7E / DP $80, unsigned: a = quotient, DP $7E = remainder, DP $82 = quotient when the divisor is
// 255 or more, y = 0, carry clear. A divisor of 0 gives $FFFF and leaves DP $7E alone.
void math_div16(u8* wram, CpuRegs* cpu);
// DP $7E / DP $80, signed: a = quotient, carry set when it was negated; DP $7E = remainder of the
// magnitudes; DP $7E and DP $80 are left holding the magnitudes.
void math_div16_signed(u8* wram, CpuRegs* cpu);
// a = w_mul_a * w_mul_b.
void math_mul8(u8* wram, CpuRegs* cpu);
// a = low 16 bits of a * DP $7E, formed from three 8-bit products in w_mul_work.
void math_mul_long(u8* wram, CpuRegs* cpu);
