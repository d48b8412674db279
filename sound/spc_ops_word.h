// The 16-bit instructions on YA and a direct-page word (high byte at the next offset of the page).
#pragma once

#include "sound/spc_internal.h"

template <class C>
[[gnu::always_inline]] inline void spc_set_ya(C& c, u16 v) {
    c.a = static_cast<u8>(v);
    c.y = static_cast<u8>(v >> 8);
}

template <class C>
[[gnu::always_inline]] inline void spc_nz16(C& c, u16 v) {
    spc_set_nz(c, static_cast<u8>(v >> 15), v == 0);
}

// YA + word (+ carry_in) with the carry out of bits 15 and 11 and the signed overflow.
template <class C>
[[gnu::always_inline]] inline u16 spc_add16(C& c, u16 ya, u16 word, int carry_in, bool set_vh) {
    const int r = ya + word + carry_in;
    c.flag_c = r > 0xFFFF;
    // V and H of the high bytes' sum with the carry out of the low bytes: the word's overflow and
    // its carry into bit 12.
    if (set_vh) spc_vh_of_sum(c, static_cast<u8>(ya >> 8), static_cast<u8>(word >> 8), static_cast<u8>(r >> 8));
    spc_nz16(c, static_cast<u16>(r));
    return static_cast<u16>(r);
}

template <class C>
[[gnu::always_inline]] inline void spc_op_word(C& c, u8 opcode) {
    const u8 offset = spc_op8(c);
    const u16 ya = static_cast<u16>((c.y << 8) | c.a);
    switch (opcode) {
    case 0xBA: {  // MOVW YA,dp
        const u16 w = spc_dp_word(c, offset);
        spc_set_ya(c, w);
        spc_nz16(c, w);
        break;
    }
    case 0xDA:  // MOVW dp,YA: only the low byte is read first
        spc_rd(c, spc_dp(c, offset));
        spc_wr(c, spc_dp(c, offset), c.a);
        spc_wr(c, spc_dp(c, static_cast<u8>(offset + 1)), c.y);
        break;
    case 0x3A:    // INCW dp
    case 0x1A: {  // DECW dp
        const u16 w = static_cast<u16>(spc_dp_word(c, offset) + (opcode == 0x3A ? 1 : -1));
        spc_wr(c, spc_dp(c, offset), static_cast<u8>(w));
        spc_wr(c, spc_dp(c, static_cast<u8>(offset + 1)), static_cast<u8>(w >> 8));
        spc_nz16(c, w);
        break;
    }
    case 0x7A:  // ADDW YA,dp
        spc_set_ya(c, spc_add16(c, ya, spc_dp_word(c, offset), 0, true));
        break;
    case 0x9A:  // SUBW YA,dp
        spc_set_ya(c, spc_add16(c, ya, static_cast<u16>(~spc_dp_word(c, offset)), 1, true));
        break;
    case 0x5A:  // CMPW YA,dp: C, N, Z of the subtraction only
        spc_add16(c, ya, static_cast<u16>(~spc_dp_word(c, offset)), 1, false);
        break;
    default:
        break;
    }
}
