// Sound set-ups shared by the sound benchmarks: eight playing voices with echo and noise, and a
// sound-CPU program that stays busy between timer ticks.
#pragma once

#include <vector>

#include "sound/dsp.h"

struct RegWrite {
    u8 reg;
    u8 value;
};

// Lays out eight looping two-block samples (filters 0-3) in audio RAM ($1000-$11FF, directory at
// $0200) and returns the register writes that key every voice with echo on ($8000-$9FFF) and noise
// on voice 7.
inline std::vector<RegWrite> bench_sound_setup(u8* ram) {
    std::vector<RegWrite> regs;
    auto w = [&regs](u8 reg, u8 v) { regs.push_back(RegWrite{reg, v}); };
    w(DSP_DIR, 0x02);
    for (u32 s = 0; s < 8; ++s) {
        const u32 at = 0x1000 + s * 0x40;
        for (u32 b = 0; b < 2; ++b) {
            u8* block = ram + at + b * 9;
            block[0] = static_cast<u8>(0xB0 | (s & 3) << 2 | (b == 1 ? 3 : 0));
            for (u32 k = 1; k < 9; ++k) block[k] = static_cast<u8>(0x17 * (k + s + b));
        }
        ram[0x200 + s * 4] = static_cast<u8>(at);
        ram[0x201 + s * 4] = static_cast<u8>(at >> 8);
        ram[0x202 + s * 4] = static_cast<u8>(at);
        ram[0x203 + s * 4] = static_cast<u8>(at >> 8);
    }
    for (u32 x = 0; x < 8; ++x) {
        const u8 base = static_cast<u8>(x * 0x10);
        const u16 pitch = static_cast<u16>(0x0800 + x * 0x0230);  // around $1000 on average
        w(base + DSP_V_VOLL, 0x30);
        w(base + DSP_V_VOLR, 0x28);
        w(base + DSP_V_PITCHL, static_cast<u8>(pitch));
        w(base + DSP_V_PITCHH, static_cast<u8>(pitch >> 8));
        w(base + DSP_V_SRCN, static_cast<u8>(x));
        w(base + DSP_V_ADSR1, 0xCF);
        w(base + DSP_V_ADSR2, 0xE0);  // sustain at full level, never decaying
        w(base + DSP_V_FIR, x == 0 ? 0x7F : 0x08);
    }
    w(DSP_MVOLL, 0x7F);
    w(DSP_MVOLR, 0x7F);
    w(DSP_EVOLL, 0x40);
    w(DSP_EVOLR, 0x40);
    w(DSP_EFB, 0x50);
    w(DSP_ESA, 0x80);
    w(DSP_EDL, 0x04);
    w(DSP_EON, 0xFF);
    w(DSP_NON, 0x80);
    w(DSP_FLG, 0x1C);  // sound on, echo writes on, noise at rate 28
    w(DSP_KON, 0xFF);
    return regs;
}

// A driver's main loop between ticks, relocatable (relative branches only): polls timer 0, moves
// 16 bytes from $0300 to $0400 with an add, 16-bit arithmetic on $20-$23, a multiply, and a read of
// the DSP's FLG register.
// clang-format off
inline constexpr u8 BENCH_BUSY_LOOP[] = {
    0xE4, 0xFD,        // +$00 mov a,$FD       poll timer 0
    0xF0, 0x02,        // +$02 beq +$06
    0xAB, 0x20,        // +$04 inc $20
    0xCD, 0x10,        // +$06 mov x,#$10
    0xF5, 0x00, 0x03,  // +$08 mov a,$0300+x   move 16 bytes with an add
    0x88, 0x13,        // +$0B adc a,#$13
    0xD5, 0x00, 0x04,  // +$0D mov $0400+x,a
    0x1D,              // +$10 dec x
    0xD0, 0xF5,        // +$11 bne +$08
    0xBA, 0x20,        // +$13 movw ya,$20
    0x7A, 0x22,        // +$15 addw ya,$22
    0xDA, 0x22,        // +$17 movw $22,ya
    0xCF,              // +$19 mul ya
    0x8F, 0x6C, 0xF2,  // +$1A mov $F2,#$6C
    0xE4, 0xF3,        // +$1D mov a,$F3
    0x2F, 0xDF,        // +$1F bra +$00
};
// clang-format on
