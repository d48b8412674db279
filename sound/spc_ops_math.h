// MUL, DIV and the decimal adjusts.
#pragma once

#include "sound/spc_internal.h"

// DIV YA,X is a plain 16-by-8-bit division: A = quotient & $FF, Y = remainder, V = the quotient
// needs more than 8 bits. (The chip's own circuit gives other results when the quotient needs more
// than 9 bits.) Dividing by 0 gives A = $FF and Y = the old A.
template <class C>
[[gnu::always_inline]] inline void spc_div(C& c) {
    if (c.x == 0) {
        c.y = c.a;
        c.a = 0xFF;
        spc_set_vh(c, 1, 1);
    } else {
        const u8 h = (c.y & 0x0F) >= (c.x & 0x0F);
        const u32 ya = static_cast<u32>((c.y << 8) | c.a);
        const u32 q = ya / c.x;
        c.y = static_cast<u8>(ya % c.x);
        c.a = static_cast<u8>(q);
        spc_set_vh(c, q > 0xFF, h);
    }
    spc_nz(c, c.a);
}

template <class C>
[[gnu::always_inline]] inline void spc_op_math(C& c, u8 opcode) {
    switch (opcode) {
    case 0xCF: {  // MUL YA
        const u16 r = static_cast<u16>(c.y * c.a);
        c.a = static_cast<u8>(r);
        c.y = static_cast<u8>(r >> 8);
        spc_nz(c, c.y);
        break;
    }
    case 0x9E:
        spc_div(c);
        break;
    case 0xDF:  // DAA
        if (c.flag_c || c.a > 0x99) {
            c.a = static_cast<u8>(c.a + 0x60);
            c.flag_c = 1;
        }
        if (spc_flag_h(c) || (c.a & 0x0F) > 9) c.a = static_cast<u8>(c.a + 6);
        spc_nz(c, c.a);
        break;
    case 0xBE:  // DAS
        if (!c.flag_c || c.a > 0x99) {
            c.a = static_cast<u8>(c.a - 0x60);
            c.flag_c = 0;
        }
        if (!spc_flag_h(c) || (c.a & 0x0F) > 9) c.a = static_cast<u8>(c.a - 6);
        spc_nz(c, c.a);
        break;
    default:
        break;
    }
}
