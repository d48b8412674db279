// BRR decoding: a 9-byte block (a header, then sixteen 4-bit samples) into 16 samples of 15 bits,
// with the block's range shift and one of four prediction filters.
#include <cstring>

#include "sound/dsp_internal.h"

// The prediction of one filter from the two previous samples (arithmetic shifts).
template <u32 Filter>
static inline i32 dsp_brr_predict(i32 p1, i32 p2) {
    if constexpr (Filter == 1) return p1 + ((-p1) >> 4);
    if constexpr (Filter == 2) return 2 * p1 + ((-3 * p1) >> 5) - p2 + (p2 >> 4);
    if constexpr (Filter == 3) return 2 * p1 + ((-13 * p1) >> 6) - p2 + ((3 * p2) >> 4);
    return 0;
}

// The sixteen nibbles of a block (`data`: its eight data bytes, the first in the top byte, high
// nibble first), range-shifted as (n * scale) >> 1 and run through one filter: each sum clamped to
// 16 bits and then kept to 15 bits the way the hardware does (the doubled value wraps at 16 bits).
// The nibbles and their shifts do not depend on the chain, which runs sample after sample.
template <u32 Filter>
static inline void dsp_brr_filter(u64 data, i32 scale, i16* out, i32& p1, i32& p2) {
#pragma GCC unroll 16
    for (u32 k = 0; k < 16; ++k) {
        const i32 nibble = static_cast<i32>(static_cast<i64>(data << (4 * k)) >> 60);
        const i32 in = (nibble * scale) >> 1;
        // Clamped to 16 bits, then bit 14 taken as the sign: above 32767 that gives -1, below
        // -32768 it gives 0, and in between the low 15 bits sign-extended.
        const i32 s = in + dsp_brr_predict<Filter>(p1, p2);
        i32 kept = static_cast<i32>(static_cast<u32>(s) << 17) >> 17;
        if (s > 32767) [[unlikely]] kept = -1;
        if (s < -32768) [[unlikely]] kept = 0;
        out[k] = static_cast<i16>(kept);
        p2 = p1;
        p1 = kept;
    }
}

// Hides a value's origin from the optimiser (no instruction).
static inline void dsp_brr_opaque(i32& v) {
#if defined(__GNUC__)
    __asm__("" : "+r"(v));
#else
    (void)v;
#endif
}

// dsp_brr_filter for the usual case of a history of kept (15-bit) samples. The chain is shortened
// by carrying the last sample as t = sample << 17, from which it and its multiples by 2, 4 and 16
// are single shifts, and by summing what comes from the older sample off the chain.
template <u32 Filter>
static inline void dsp_brr_filter_kept(u64 data, i32 scale, i16* out, i32& p1_io, i32& p2_io) {
    i32 t = static_cast<i32>(static_cast<u32>(p1_io) << 17);
    i32 p2 = p2_io;
#pragma GCC unroll 16
    for (u32 k = 0; k < 16; ++k) {
        const i32 nibble = static_cast<i32>(static_cast<i64>(data << (4 * k)) >> 60);
        const i32 in = (nibble * scale) >> 1;
        const i32 p1 = t >> 17;
        i32 s;
        // The part from the older sample and the nibble, kept whole so that the compiler does not
        // fold it back into the chain.
        i32 older = in;
        if constexpr (Filter == 2) older = in - p2 + (p2 >> 4);
        if constexpr (Filter == 3) older = in - p2 + ((3 * p2) >> 4);
        dsp_brr_opaque(older);
        if constexpr (Filter == 0) s = in;
        if constexpr (Filter == 1) s = (older + p1) + ((-p1) >> 4);
        if constexpr (Filter == 2) s = (older + (t >> 16)) + ((p1 - (t >> 15)) >> 5);
        if constexpr (Filter == 3) s = (older + (t >> 16)) + ((p1 + (t >> 16) - (t >> 13)) >> 6);
        i32 next = static_cast<i32>(static_cast<u32>(s) << 17);
        if (s > 32767) [[unlikely]] next = static_cast<i32>(0xFFFE0000u);  // -1
        if (s < -32768) [[unlikely]] next = 0;
        out[k] = static_cast<i16>(next >> 17);
        p2 = p1;
        t = next;
    }
    p1_io = t >> 17;
    p2_io = p2;
}

bool dsp_brr_block(DspState* dsp, DspVoice& v, u32 x, i16* out) {
    bool released = false;
    if (v.brr_flags & 1) {
        v.brr_addr = dsp_dir_word(dsp, v.srcn, 1);
        released = !(v.brr_flags & 2);
        dsp->regs[DSP_ENDX] |= static_cast<u8>(1u << (x & 7));
    }

    const u8* ram = dsp->ram;
    u32 addr = v.brr_addr;
    const u8 header = ram[addr & 0xFFFF];
    v.brr_flags = header & 3;
    const u32 filter = (header >> 2) & 3;
    const u32 range = header >> 4;

    // The eight data bytes, the first on top.
    u64 data = 0;
    if (addr <= 0xFFF6) {
        std::memcpy(&data, ram + addr + 1, 8);
        data = __builtin_bswap64(data);
    } else {
        for (u32 k = 0; k < 8; ++k) data = (data << 8) | ram[(addr + 1 + k) & 0xFFFF];
    }
    // Ranges 0-12 shift the nibble left by the range and halve it; 13-15 give -2048 for a negative
    // nibble, else 0: only the sign bits are kept (-8 or 0), scaled by 512 and halved.
    i32 scale = 1 << range;
    if (range > 12) {
        data &= 0x8888888888888888ull;
        scale = 512;
    }

    i32 p1 = v.brr_p1;
    i32 p2 = v.brr_p2;
    // Decoded samples are 15-bit; a loaded state may hold others.
    const bool kept = p1 >= -16384 && p1 <= 16383 && p2 >= -16384 && p2 <= 16383;
    switch (filter | (kept ? 0 : 4)) {
    case 0:
        dsp_brr_filter_kept<0>(data, scale, out, p1, p2);
        break;
    case 1:
        dsp_brr_filter_kept<1>(data, scale, out, p1, p2);
        break;
    case 2:
        dsp_brr_filter_kept<2>(data, scale, out, p1, p2);
        break;
    case 3:
        dsp_brr_filter_kept<3>(data, scale, out, p1, p2);
        break;
    case 4:
        dsp_brr_filter<0>(data, scale, out, p1, p2);
        break;
    case 5:
        dsp_brr_filter<1>(data, scale, out, p1, p2);
        break;
    case 6:
        dsp_brr_filter<2>(data, scale, out, p1, p2);
        break;
    default:
        dsp_brr_filter<3>(data, scale, out, p1, p2);
        break;
    }
    v.brr_p1 = static_cast<i16>(p1);
    v.brr_p2 = static_cast<i16>(p2);
    v.brr_addr = static_cast<u16>(addr + 9);
    return released;
}

bool dsp_brr_next(DspState* dsp, DspVoice& v, u32 x) {
    v.samples[0] = v.samples[16];
    v.samples[1] = v.samples[17];
    v.samples[2] = v.samples[18];
    return dsp_brr_block(dsp, v, x, v.samples + 3);
}

void dsp_brr_decode(DspState* dsp, u32 x) {
    DspVoice& v = dsp->voices[x & 7];
    if (dsp_brr_next(dsp, v, x)) {
        v.env_state = DSP_ENV_RELEASE;
        v.env = 0;
    }
}
