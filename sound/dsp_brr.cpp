// BRR decoding: a 9-byte block (a header, then sixteen 4-bit samples) into 16 samples of 15 bits,
// with the block's range shift and one of four prediction filters.
#include "sound/dsp_internal.h"

// One 4-bit sample of a block through the range shift and the filter, clamped to 16 bits and then
// kept to 15 bits the way the hardware does (the doubled value wraps at 16 bits).
static i32 dsp_brr_sample(i32 nibble, u32 range, u32 filter, i32 p1, i32 p2) {
    i32 s;
    if (range <= 12)
        s = (nibble << range) >> 1;
    else
        s = nibble < 0 ? -2048 : 0;
    switch (filter) {
    case 1:
        s += p1 + ((-p1) >> 4);
        break;
    case 2:
        s += 2 * p1 + ((-3 * p1) >> 5) - p2 + (p2 >> 4);
        break;
    case 3:
        s += 2 * p1 + ((-13 * p1) >> 6) - p2 + ((3 * p2) >> 4);
        break;
    default:
        break;
    }
    s = dsp_clamp16(s);
    return static_cast<i16>(s * 2) >> 1;
}

void dsp_brr_decode(DspState* dsp, u32 x) {
    DspVoice& v = dsp->voices[x & 7];
    v.samples[0] = v.samples[16];
    v.samples[1] = v.samples[17];
    v.samples[2] = v.samples[18];

    if (v.brr_flags & 1) {
        v.brr_addr = dsp_dir_word(dsp, v.srcn, 1);
        if (!(v.brr_flags & 2)) {
            v.env_state = DSP_ENV_RELEASE;
            v.env = 0;
        }
        dsp->regs[DSP_ENDX] |= static_cast<u8>(1u << (x & 7));
    }

    const u8* ram = dsp->ram;
    u32 addr = v.brr_addr;
    const u8 header = ram[addr & 0xFFFF];
    v.brr_flags = header & 3;
    const u32 filter = (header >> 2) & 3;
    const u32 range = header >> 4;

    i32 p1 = v.brr_p1;
    i32 p2 = v.brr_p2;
    for (u32 k = 0; k < 16; k += 2) {
        const u8 byte = ram[(addr + 1 + k / 2) & 0xFFFF];
        const i32 hi = static_cast<i8>(byte) >> 4;
        const i32 lo = static_cast<i8>(byte << 4) >> 4;
        i32 s = dsp_brr_sample(hi, range, filter, p1, p2);
        v.samples[3 + k] = static_cast<i16>(s);
        p2 = p1;
        p1 = s;
        s = dsp_brr_sample(lo, range, filter, p1, p2);
        v.samples[4 + k] = static_cast<i16>(s);
        p2 = p1;
        p1 = s;
    }
    v.brr_p1 = static_cast<i16>(p1);
    v.brr_p2 = static_cast<i16>(p2);
    v.brr_addr = static_cast<u16>(addr + 9);
}
