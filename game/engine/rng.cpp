// The random-number generator.
#include "game/engine/rng.h"

#include "game/engine/arith.h"
#include "game/engine/wram_map.h"
#include "machine/rc.h"

// Each step shifts the three state bytes right with new top bits, mixes in a constant, two
// rotations through carry and an XOR, then adds with carry. Example: state {1, 2, 3} gives n1 =
// $81 and n2 = $81; $81 + $47 = $C8, rotated twice to $32 with carry 0; $32 XOR $00 + $81 = $B3,
// so the new state is {$B3, $81, $81}, a = $B3, carry 0.
void rng_next(u8* wram, CpuRegs* cpu) {
    const u8 r0 = wram_rd8(wram, w_rng_state + 0);
    const u8 r1 = wram_rd8(wram, w_rng_state + 1);
    const u8 r2 = wram_rd8(wram, w_rng_state + 2);
    // The new top bit of byte 1 is bit 1 of r0 XOR r1, and the new top bit of byte 2 is bit 0 of
    // r0.
    const u8 n1 = static_cast<u8>((r1 >> 1) | ((((r0 ^ r1) >> 1) & 1) << 7));
    const u8 n2 = static_cast<u8>((r2 >> 1) | ((r0 & 1) << 7));
    const u32 s_full = n1 + 0x47u;
    const u8 c = s_full > 0xFF ? 1 : 0;
    const u8 s = static_cast<u8>(s_full);
    const u8 a1 = static_cast<u8>((c << 7) | (s >> 1));
    const u8 c1 = s & 1;
    const u8 a2 = static_cast<u8>((c1 << 7) | (a1 >> 1));
    const u8 c2 = a1 & 1;
    const u8 t = static_cast<u8>(a2 ^ ((r0 >> 1) | ((r1 & 1) << 7)));
    // The carry from the second rotation joins the sum, as in an add-with-carry.
    const u32 sum = t + n2 + c2;
    const u8 n0 = static_cast<u8>(sum);
    wram_wr8(wram, w_rng_state + 1, n1);
    wram_wr8(wram, w_rng_state + 2, n2);
    wram_wr8(wram, w_rng_state + 0, n0);
    cpu->a = n0;
    cpu->flag_c = sum > 0xFF ? 1 : 0;
}

void rng_range(u8* wram, CpuRegs* cpu) {
    constexpr u16 SITE_DIV = 0xA1E4, SITE_NEXT = 0xA1EB;  // the routine's two long calls
    const u8 n = static_cast<u8>(cpu->a);
    // DP $92 keeps n - 1 as the cap on the result; it is written before the division and the draw,
    // which use other DP bytes.
    dp_wr8(wram, cpu, w_fade_from, static_cast<u8>(n - 1));
    dp_wr16(wram, cpu, w_scratch + 0, 0x00FF);
    dp_wr16(wram, cpu, w_scratch + 2, n);
    // DP $7E = 255 and DP $80 = n feed the division, giving the step q.
    rc_call_long(wram, cpu, SITE_DIV, MATH_BANK, math_div16);
    const u8 q = static_cast<u8>(cpu->a);
    dp_wr8(wram, cpu, w_fade_frames, q);
    rc_call_long(wram, cpu, SITE_NEXT, RNG_BANK, rng_next);
    const u8 r = static_cast<u8>(cpu->a);
    dp_wr8(wram, cpu, w_fade_to, r);

    // The result counts the steps of q that lie below r, never more than n - 1.
    u16 k = 0;
    // A byte r at or below q yields 0. Example: n = 3, q = 85; r = 100 passes 85 but not 170, so k
    // = 1, and r = 200 reaches the cap k = 2.
    if (r > q) {
        const u16 top = static_cast<u16>(n - 1);
        u32 reach = q;
        // reach is 32-bit, so adding q never wraps; for n = 1 the cap is 0 and k stays 0.
        while (reach < r && k < top) {
            ++k;
            reach += q;
        }
    }
    cpu->a = k;
    cpu->x = k;
    cpu->flag_c = 1;
}
