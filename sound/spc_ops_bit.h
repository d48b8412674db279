// Bit instructions: SET1/CLR1 on a direct-page bit, TSET1/TCLR1 on an absolute byte, and the carry
// operations on mem.bit, whose 16-bit operand holds the address (low 13 bits) and the bit (top 3).
#pragma once

#include "sound/spc_internal.h"

template <class C>
[[gnu::always_inline]] inline void spc_op_bit(C& c, u8 opcode) {
    if ((opcode & 0x0F) == 0x02) {  // SET1 dp.n (even rows), CLR1 dp.n (odd rows)
        const SpcAddr address = spc_adr_dp(c);
        const u8 mask = static_cast<u8>(1 << (opcode >> 5));
        const u8 v = spc_rd(c, address);
        spc_wr(c, address, (opcode & 0x10) ? static_cast<u8>(v & ~mask) : static_cast<u8>(v | mask));
        return;
    }
    if (opcode == 0x0E || opcode == 0x4E) {  // TSET1 abs, TCLR1 abs
        const SpcAddr address = spc_adr_abs(c);
        const u8 v = spc_rd(c, address);
        spc_nz(c, static_cast<u8>(c.a - v));
        spc_wr(c, address, opcode == 0x0E ? static_cast<u8>(v | c.a) : static_cast<u8>(v & ~c.a));
        return;
    }
    const u16 operand = spc_op16(c);
    const SpcAddr address = operand & 0x1FFF;
    const u8 n = static_cast<u8>(operand >> 13);
    const u8 v = spc_rd(c, address);
    const u8 bit = (v >> n) & 1;
    switch (opcode) {
    case 0x0A: c.flag_c |= bit; break;      // OR1 C,mem.bit
    case 0x2A: c.flag_c |= bit ^ 1; break;  // OR1 C,/mem.bit
    case 0x4A: c.flag_c &= bit; break;      // AND1 C,mem.bit
    case 0x6A: c.flag_c &= bit ^ 1; break;  // AND1 C,/mem.bit
    case 0x8A: c.flag_c ^= bit; break;      // EOR1 C,mem.bit
    case 0xAA: c.flag_c = bit; break;       // MOV1 C,mem.bit
    case 0xCA:                              // MOV1 mem.bit,C
        spc_wr(c, address, static_cast<u8>((v & ~(1 << n)) | (c.flag_c << n)));
        break;
    case 0xEA:  // NOT1 mem.bit
        spc_wr(c, address, static_cast<u8>(v ^ (1 << n)));
        break;
    default:
        break;
    }
}
