// BRR decoding: a 9-byte block (a header, then sixteen 4-bit samples) into 16 samples of 15 bits,
// with the block's range shift and one of four prediction filters.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "sound/dsp_internal.h"

// The prediction of one filter from the two previous samples (arithmetic shifts).
template <u32 Filter>
static inline i32 dsp_brr_predict(i32 p1, i32 p2) {
    if constexpr (Filter == 1) return p1 + ((-p1) >> 4);
    if constexpr (Filter == 2) return 2 * p1 + ((-3 * p1) >> 5) - p2 + (p2 >> 4);
    if constexpr (Filter == 3) return 2 * p1 + ((-13 * p1) >> 6) - p2 + ((3 * p2) >> 4);
    return 0;
}

// The sixteen nibbles of a block (its eight data bytes, high nibble first) shifted by the block's
// range: ranges 0-12 shift the nibble left by the range and halve it; 13-15 give -2048 for a
// negative nibble, else 0. Every result lies within 15 bits.
static inline void dsp_brr_nibbles(const u8* bytes, u32 range, i16* in) {
#if defined(__SSE2__)
    u64 raw;
    std::memcpy(&raw, bytes, 8);
    const __m128i x = _mm_cvtsi64_si128(static_cast<long long>(raw));
    const __m128i low4 = _mm_set1_epi8(0x0F);
    const __m128i hi = _mm_and_si128(_mm_srli_epi16(x, 4), low4);
    const __m128i lo = _mm_and_si128(x, low4);
    const __m128i nibbles = _mm_unpacklo_epi8(hi, lo);  // in order, one a byte
    // Each nibble to the top of a 16-bit lane, then down with its sign.
    __m128i a = _mm_srai_epi16(_mm_slli_epi16(_mm_unpacklo_epi8(nibbles, _mm_setzero_si128()), 12), 12);
    __m128i b = _mm_srai_epi16(_mm_slli_epi16(_mm_unpackhi_epi8(nibbles, _mm_setzero_si128()), 12), 12);
    if (range <= 12) {
        const __m128i count = _mm_cvtsi32_si128(static_cast<int>(range));
        a = _mm_srai_epi16(_mm_sll_epi16(a, count), 1);
        b = _mm_srai_epi16(_mm_sll_epi16(b, count), 1);
    } else {
        a = _mm_slli_epi16(_mm_srai_epi16(a, 3), 11);
        b = _mm_slli_epi16(_mm_srai_epi16(b, 3), 11);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(in), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(in + 8), b);
#else
    for (u32 k = 0; k < 16; ++k) {
        const u8 byte = bytes[k / 2];
        const i32 nibble = (k & 1) ? static_cast<i8>(byte << 4) >> 4 : static_cast<i8>(byte) >> 4;
        in[k] = static_cast<i16>(range <= 12 ? (nibble << range) >> 1 : (nibble >> 3) * 2048);
    }
#endif
}

// Sixteen range-shifted samples through one filter: each sum clamped to 16 bits and then kept to
// 15 bits the way the hardware does (the doubled value wraps at 16 bits).
template <u32 Filter>
static inline void dsp_brr_filter(const i16* in, i16* out, i32& p1, i32& p2) {
    for (u32 k = 0; k < 16; ++k) {
        // Clamped to 16 bits, then bit 14 taken as the sign: above 32767 that gives -1, below
        // -32768 it gives 0, and in between the low 15 bits sign-extended.
        const i32 s = in[k] + dsp_brr_predict<Filter>(p1, p2);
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
static inline void dsp_brr_filter_kept(const i16* in, i16* out, i32& p1_io, i32& p2_io) {
    i32 t = static_cast<i32>(static_cast<u32>(p1_io) << 17);
    i32 p2 = p2_io;
#pragma GCC unroll 16
    for (u32 k = 0; k < 16; ++k) {
        const i32 p1 = t >> 17;
        // The part from the older sample and the nibble, kept whole so that the compiler does not
        // fold it back into the chain.
        i32 older = in[k];
        if constexpr (Filter == 2) older = in[k] - p2 + (p2 >> 4);
        if constexpr (Filter == 3) older = in[k] - p2 + ((3 * p2) >> 4);
        dsp_brr_opaque(older);
        i32 s;
        if constexpr (Filter == 1) s = (older + p1) + ((-p1) >> 4);
        if constexpr (Filter == 2) s = (older + (t >> 16)) + ((p1 - (t >> 15)) >> 5);
        if constexpr (Filter == 3) s = (older + (t >> 16)) + ((p1 + (t >> 16) - (t >> 13)) >> 6);
        i32 next = static_cast<i32>(static_cast<u32>(s) << 17);
        if (static_cast<u32>(s + 32768) > 0xFFFF) [[unlikely]]
            next = s > 0 ? static_cast<i32>(0xFFFE0000u) : 0;  // -1 above, 0 below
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

    // The eight data bytes, in place unless they wrap past $FFFF.
    const u8* bytes = ram + addr + 1;
    u8 wrapped[8];
    if (addr > 0xFFF6) {
        for (u32 k = 0; k < 8; ++k) wrapped[k] = ram[(addr + 1 + k) & 0xFFFF];
        bytes = wrapped;
    }
    alignas(16) i16 in[16];
    dsp_brr_nibbles(bytes, range, in);

    i32 p1 = v.brr_p1;
    i32 p2 = v.brr_p2;
    // Decoded samples are 15-bit; a loaded state may hold others.
    const bool kept = p1 >= -16384 && p1 <= 16383 && p2 >= -16384 && p2 <= 16383;
    switch (filter | (kept ? 0 : 4)) {
    case 0:
    case 4:
        // No prediction: the shifted nibbles are kept as they are.
        std::memcpy(out, in, sizeof in);
        p1 = in[15];
        p2 = in[14];
        break;
    case 1:
        dsp_brr_filter_kept<1>(in, out, p1, p2);
        break;
    case 2:
        dsp_brr_filter_kept<2>(in, out, p1, p2);
        break;
    case 3:
        dsp_brr_filter_kept<3>(in, out, p1, p2);
        break;
    case 5:
        dsp_brr_filter<1>(in, out, p1, p2);
        break;
    case 6:
        dsp_brr_filter<2>(in, out, p1, p2);
        break;
    default:
        dsp_brr_filter<3>(in, out, p1, p2);
        break;
    }
    v.brr_p1 = static_cast<i16>(p1);
    v.brr_p2 = static_cast<i16>(p2);
    v.brr_addr = static_cast<u16>(addr + 9);
    return released;
}

bool dsp_brr_next(DspState* dsp, DspVoice& v, u32 x) {
    if (v.brr_flags & DSP_BRR_UNKEYED) [[unlikely]] return false;  // no sample to decode yet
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
