// The divisions and multiplications.
#include "game/engine/arith.h"

#include "game/engine/eng_regs.h"
#include "game/engine/wram_map.h"

namespace {

// Carries out the engine's division and multiplication services on fixed direct-page scratch
// words, which every routine here reads and writes. Divisors below 255 use C++ division directly;
// larger divisors go through a bitwise long division. The signed division divides the magnitudes
// and negates the quotient afterwards. The long multiplication builds its result from 8-bit
// products by calling math_mul8 through rc_call_long at the game's own call sites.
constexpr u32 DIV_N = w_scratch + 0;  // DP $7E: dividend, then remainder
constexpr u32 DIV_D = w_scratch + 2;  // DP $80: divisor
constexpr u32 DIV_Q = w_scratch + 4;  // DP $82: quotient of the long division

// The restoring shift-and-subtract division, one quotient bit per dividend bit.
void math_div_long(u8* wram, CpuRegs* cpu, u16 n, u16 d) {
    // Worked example: n 1000 and d 300 give q 3 and rem 100. Only divisors of 255 or more reach
    // this function, so d is never 0 here.
    u32 rem = 0;
    u16 q = 0;
    for (int bit = 15; bit >= 0; --bit) {
        rem = (rem << 1) | ((n >> bit) & 1);
        q = static_cast<u16>(q << 1);
        if (rem >= d) {
            rem -= d;
            q |= 1;
        }
    }
    dp_wr16(wram, cpu, DIV_Q, q);
    dp_wr16(wram, cpu, DIV_N, static_cast<u16>(rem));
    cpu->a = q;
}

}  // namespace

void math_div16(u8* wram, CpuRegs* cpu) {
    cpu->y = 0;
    const u16 n = dp_rd16(wram, cpu, DIV_N);
    const u16 d = dp_rd16(wram, cpu, DIV_D);
    if (d < 255) {
        eng_io_write(wram, cpu, 0x4204, static_cast<u8>(n));
        eng_io_write(wram, cpu, 0x4205, static_cast<u8>(n >> 8));
        eng_io_write(wram, cpu, 0x4206, static_cast<u8>(d));
        // A divisor of 0 returns $FFFF and leaves the remainder word alone.
        if (d == 0) {
            cpu->a = 0xFFFF;
        } else {
            cpu->a = static_cast<u16>(n / d);
            dp_wr16(wram, cpu, DIV_N, static_cast<u16>(n % d));
        }
    } else {
        math_div_long(wram, cpu, n, d);
    }
    cpu->flag_c = 0;
}

void math_div16_signed(u8* wram, CpuRegs* cpu) {
    u16 n = dp_rd16(wram, cpu, DIV_N);
    u16 d = dp_rd16(wram, cpu, DIV_D);
    bool negate = false;
    // Takes the two's-complement magnitude, so $FFF9 (-7) becomes 7. $8000 stays $8000 and is then
    // treated as unsigned 32768.
    if (n & 0x8000) {
        n = static_cast<u16>(-n);
        negate = !negate;
    }
    if (d & 0x8000) {
        d = static_cast<u16>(-d);
        negate = !negate;
    }
    dp_wr16(wram, cpu, DIV_N, n);
    dp_wr16(wram, cpu, DIV_D, d);
    u16 q;
    if (d < 255) {
        if (d == 0) {
            q = 0xFFFF;
        } else {
            q = static_cast<u16>(n / d);
            dp_wr16(wram, cpu, DIV_N, static_cast<u16>(n % d));
        }
    } else {
        math_div_long(wram, cpu, n, d);
        q = cpu->a;
    }
    // Worked example: -7 / 2 divides 7 by 2 to give q 3 and remainder 1, then returns $FFFD with
    // the carry flag set.
    cpu->a = negate ? static_cast<u16>(-q) : q;
    cpu->flag_c = negate ? 1 : 0;
}

void math_mul8(u8* wram, CpuRegs* cpu) {
    const u8 fa = wram_rd8(wram, w_mul_a);
    const u8 fb = wram_rd8(wram, w_mul_b);
    eng_io_write(wram, cpu, 0x4202, fa);
    eng_io_write(wram, cpu, 0x4203, fb);
    cpu->a = static_cast<u16>(fa * fb);
}

// The low-by-low product is kept whole, and each cross product is shifted up 8 bits. The
// high-by-high product is left out because it only affects bits above 16. For a $0102 and DP $7E
// 3, the result is 6 + $0300 = $0306, which is 774 = 258 × 3.
void math_mul_long(u8* wram, CpuRegs* cpu) {
    // Call sites of the three long calls to math_mul8 within the routine.
    constexpr u16 SITE_LOW = 0x8E31, SITE_A_HIGH = 0x8E46, SITE_M_HIGH = 0x8E60;
    const u8 saved_p = cpu->p;
    const u16 fa = cpu->a;
    const u16 fm = dp_rd16(wram, cpu, DIV_N);
    wram_wr16(wram, w_mul_work + 0, fa);
    wram_wr16(wram, w_mul_work + 2, 0);
    wram_wr16(wram, w_mul_work + 4, 0);
    wram_wr16(wram, w_mul_work + 6, 0);

    wram_wr8(wram, w_mul_a, static_cast<u8>(fa));
    wram_wr8(wram, w_mul_b, static_cast<u8>(fm));
    rc_call_long(wram, cpu, SITE_LOW, MATH_BANK, math_mul8);
    wram_wr16(wram, w_mul_work + 2, cpu->a);

    if (fa > 255) {
        wram_wr8(wram, w_mul_a, static_cast<u8>(fa >> 8));
        rc_call_long(wram, cpu, SITE_A_HIGH, MATH_BANK, math_mul8);
        // A low byte of 0 with the product in the high byte gives the product shifted left by 8.
        // Only the product's low 8 bits survive, because its higher bits fall outside 16 bits.
        wram_wr8(wram, w_mul_work + 4, 0);
        wram_wr8(wram, w_mul_work + 5, static_cast<u8>(cpu->a));
    }
    if (fm > 255) {
        wram_wr8(wram, w_mul_b, static_cast<u8>(fm >> 8));
        // w_mul_a is reloaded with a's low byte because the block above may have replaced it with
        // a's high byte.
        wram_wr8(wram, w_mul_a, static_cast<u8>(fa));
        rc_call_long(wram, cpu, SITE_M_HIGH, MATH_BANK, math_mul8);
        wram_wr8(wram, w_mul_work + 6, 0);
        wram_wr8(wram, w_mul_work + 7, static_cast<u8>(cpu->a));
    }
    cpu->a = static_cast<u16>(wram_rd16(wram, w_mul_work + 2) + wram_rd16(wram, w_mul_work + 4) +
                              wram_rd16(wram, w_mul_work + 6));
    cpu->p = saved_p;
}
