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
// nibble first), range-shifted by ((n >> sa) << sb) >> sc and run through one filter: each sum
// clamped to 16 bits and then kept to 15 bits the way the hardware does (the doubled value wraps at
// 16 bits). The nibbles and their shifts do not depend on the chain, which runs sample after sample.
template <u32 Filter>
static inline void dsp_brr_filter(u64 data, u32 sa, u32 sb, u32 sc, i16* out, i32& p1, i32& p2) {
#pragma GCC unroll 16
    for (u32 k = 0; k < 16; ++k) {
        const i32 nibble = static_cast<i32>(static_cast<i64>(data << (4 * k)) >> 60);
        const i32 in = ((nibble >> sa) << sb) >> sc;
        // Clamped to 16 bits, then bit 14 taken as the sign: above 32767 that gives -1, below
        // -32768 it gives 0, and in between the low 15 bits sign-extended.
        const i32 s = in + dsp_brr_predict<Filter>(p1, p2);
        i32 kept = static_cast<i32>(static_cast<u32>(s) << 17) >> 17;
        kept = s > 32767 ? -1 : kept;
        kept = s < -32768 ? 0 : kept;
        out[k] = static_cast<i16>(kept);
        p2 = p1;
        p1 = kept;
    }
}

bool dsp_brr_next(DspState* dsp, DspVoice& v, u32 x) {
    v.samples[0] = v.samples[16];
    v.samples[1] = v.samples[17];
    v.samples[2] = v.samples[18];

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
    // nibble, else 0.
    const u32 sa = range <= 12 ? 0 : 3;
    const u32 sb = range <= 12 ? range : 11;
    const u32 sc = range <= 12 ? 1 : 0;

    i32 p1 = v.brr_p1;
    i32 p2 = v.brr_p2;
    i16* out = v.samples + 3;
    switch (filter) {
    case 0:
        dsp_brr_filter<0>(data, sa, sb, sc, out, p1, p2);
        break;
    case 1:
        dsp_brr_filter<1>(data, sa, sb, sc, out, p1, p2);
        break;
    case 2:
        dsp_brr_filter<2>(data, sa, sb, sc, out, p1, p2);
        break;
    default:
        dsp_brr_filter<3>(data, sa, sb, sc, out, p1, p2);
        break;
    }
    v.brr_p1 = static_cast<i16>(p1);
    v.brr_p2 = static_cast<i16>(p2);
    v.brr_addr = static_cast<u16>(addr + 9);
    return released;
}

void dsp_brr_decode(DspState* dsp, u32 x) {
    DspVoice& v = dsp->voices[x & 7];
    if (dsp_brr_next(dsp, v, x)) {
        v.env_state = DSP_ENV_RELEASE;
        v.env = 0;
    }
}
