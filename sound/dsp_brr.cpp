// BRR decoding: a 9-byte block (a header, then sixteen 4-bit samples) into 16 samples of 15 bits,
// with the block's range shift and one of four prediction filters.
#include "sound/dsp_internal.h"

// The prediction of one filter from the two previous samples (arithmetic shifts).
template <u32 Filter>
static inline i32 dsp_brr_predict(i32 p1, i32 p2) {
    if constexpr (Filter == 1) return p1 + ((-p1) >> 4);
    if constexpr (Filter == 2) return 2 * p1 + ((-3 * p1) >> 5) - p2 + (p2 >> 4);
    if constexpr (Filter == 3) return 2 * p1 + ((-13 * p1) >> 6) - p2 + ((3 * p2) >> 4);
    return 0;
}

// Sixteen range-shifted samples through one filter: each clamped to 16 bits and then kept to 15
// bits the way the hardware does (the doubled value wraps at 16 bits). The clamp and the wrap are
// folded into two selects, since this chain runs sample after sample.
template <u32 Filter>
static void dsp_brr_filter(const i32* in, i16* out, i32* p1_io, i32* p2_io) {
    i32 p1 = *p1_io;
    i32 p2 = *p2_io;
    for (u32 k = 0; k < 16; ++k) {
        // Clamped to 16 bits, then bit 14 taken as the sign: above 32767 that gives -1, below
        // -32768 it gives 0, and in between the low 15 bits sign-extended.
        const i32 s = in[k] + dsp_brr_predict<Filter>(p1, p2);
        i32 kept = static_cast<i32>(static_cast<u32>(s) << 17) >> 17;
        kept = s > 32767 ? -1 : kept;
        kept = s < -32768 ? 0 : kept;
        out[k] = static_cast<i16>(kept);
        p2 = p1;
        p1 = kept;
    }
    *p1_io = p1;
    *p2_io = p2;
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

    // The sixteen nibbles, high nibble first, range-shifted (ranges 13-15 give -2048 for a negative
    // nibble, else 0); they do not depend on each other.
    i32 in[16];
    for (u32 k = 0; k < 8; ++k) {
        const u8 byte = ram[(addr + 1 + k) & 0xFFFF];
        in[2 * k] = static_cast<i8>(byte) >> 4;
        in[2 * k + 1] = static_cast<i8>(byte << 4) >> 4;
    }
    if (range <= 12) {
        for (i32& n : in) n = (n << range) >> 1;
    } else {
        for (i32& n : in) n = n < 0 ? -2048 : 0;
    }

    i32 p1 = v.brr_p1;
    i32 p2 = v.brr_p2;
    i16* out = v.samples + 3;
    switch (filter) {
    case 0:
        dsp_brr_filter<0>(in, out, &p1, &p2);
        break;
    case 1:
        dsp_brr_filter<1>(in, out, &p1, &p2);
        break;
    case 2:
        dsp_brr_filter<2>(in, out, &p1, &p2);
        break;
    default:
        dsp_brr_filter<3>(in, out, &p1, &p2);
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
