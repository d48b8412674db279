// Colour math over a run of pixels without overlay colours: the plain kernel, one on SSE2 registers
// (four pixels at a time, table look-ups one by one) and one on AVX2 registers (eight pixels, table
// look-ups gathered). All three give the same pixels; the widest the CPU offers is chosen once. The
// same for a run without colour math: each key's colour from the output colours.
#include "ppu/internal.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The 8-bit channels of split channels v (each 0-31) at brightness 0-15: floor(E(c) * B / 15),
// E(c) = (c << 3) | (c >> 2).
inline u32 math_expand(u32 v, const u8* t, u32 brightness) {
    if (brightness == 15) return (v << 3) | ((v >> 2) & 0x070707);
    return static_cast<u32>(t[v >> 16]) << 16 | static_cast<u32>(t[(v >> 8) & 0xFF]) << 8 | t[v & 0xFF];
}

// Per pixel: the main colour (clipped to black unless kept) with its operand, the sub-screen pixel
// or COLDATA (a backdrop sub pixel takes COLDATA and is then never halved), added or subtracted per
// channel, halved or saturated, through the brightness table; the plain colour where the key's rank
// takes no colour math.
void math_run_plain(const PpuMathRun& m, u32* out, i32 n) {
    for (i32 k = 0; k < n; ++k) {
        const u16 key = m.main[k];
        const u32 a = m.split[key & 0xFF] & m.keep;
        const u16 sk = m.sub != nullptr ? m.sub[k] : 0;
        const bool sub_pixel = (sk & 0xFF) != 0;
        const u32 o = sub_pixel ? m.split[sk & 0xFF] : m.coldata;
        const bool half = m.half && (sub_pixel || m.sub == nullptr);
        u32 v;
        if (m.subtract) {
            const u32 d = (a | 0x404040) - o;                 // 64 + a - o per channel, no borrows
            v = d & ((d >> 6) & 0x010101) * 0x3F;            // a - o where a >= o, else 0
        } else {
            v = a + o;
        }
        v = half ? (v >> 1) & 0x1F1F1F : (v | ((v & 0x202020) >> 5) * 0x1F) & 0x1F1F1F;
        const u32 mixed = math_expand(v, m.t, m.brightness);
        const u32 alone = m.keep != 0 ? m.rgb[key & 0xFF] : 0;
        out[k] = m.math[key >> 8] != 0 ? mixed : alone;
    }
}

void colour_run_plain(const u16* keys, const u32* rgb, u32* out, i32 n) {
    for (i32 k = 0; k < n; ++k) out[k] = rgb[keys[k] & 0xFF];
}

#if defined(__x86_64__)

[[gnu::target("avx2")]] void colour_run_avx2(const u16* keys, const u32* rgb, u32* out, i32 n) {
    const __m256i ff = _mm256_set1_epi32(0xFF);
    i32 k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256i key = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(keys + k)));
        const __m256i px = _mm256_i32gather_epi32(reinterpret_cast<const int*>(rgb), _mm256_and_si256(key, ff), 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), px);
    }
    colour_run_plain(keys + k, rgb, out + k, n - k);
}

// Four or eight pixels' split channels through the brightness: E(c) in place at full brightness,
// else E(c) * B / 15 in 16-bit lanes (x / 15 = (x * 0x8889) >> 19 for x below 3826).
inline __m128i math_expand_sse2(__m128i v, u32 brightness) {
    const __m128i e = _mm_or_si128(_mm_slli_epi32(v, 3), _mm_and_si128(_mm_srli_epi32(v, 2), _mm_set1_epi32(0x070707)));
    if (brightness == 15) return e;
    const __m128i zero = _mm_setzero_si128();
    const __m128i b = _mm_set1_epi16(static_cast<short>(brightness));
    const __m128i d = _mm_set1_epi16(static_cast<short>(0x8889));
    __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(e, zero), b);
    __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(e, zero), b);
    lo = _mm_srli_epi16(_mm_mulhi_epu16(lo, d), 3);
    hi = _mm_srli_epi16(_mm_mulhi_epu16(hi, d), 3);
    return _mm_packus_epi16(lo, hi);
}

void math_run_sse2(const PpuMathRun& m, u32* out, i32 n) {
    const __m128i keep = _mm_set1_epi32(static_cast<int>(m.keep));
    const __m128i cold = _mm_set1_epi32(static_cast<int>(m.coldata));
    const __m128i c31 = _mm_set1_epi8(31);
    const __m128i low5 = _mm_set1_epi32(0x1F1F1F);
    const __m128i half_on = _mm_set1_epi32(m.half ? -1 : 0);
    const bool use_sub = m.sub != nullptr;
    i32 k = 0;
    for (; k + 4 <= n; k += 4) {
        const u16* mk = m.main + k;
        const __m128i a = _mm_and_si128(_mm_set_epi32(static_cast<int>(m.split[mk[3] & 0xFF]), static_cast<int>(m.split[mk[2] & 0xFF]),
                                                      static_cast<int>(m.split[mk[1] & 0xFF]), static_cast<int>(m.split[mk[0] & 0xFF])),
                                        keep);
        const __m128i math = _mm_set_epi32(static_cast<int>(m.math[mk[3] >> 8]), static_cast<int>(m.math[mk[2] >> 8]),
                                           static_cast<int>(m.math[mk[1] >> 8]), static_cast<int>(m.math[mk[0] >> 8]));
        __m128i alone = _mm_set_epi32(static_cast<int>(m.rgb[mk[3] & 0xFF]), static_cast<int>(m.rgb[mk[2] & 0xFF]),
                                      static_cast<int>(m.rgb[mk[1] & 0xFF]), static_cast<int>(m.rgb[mk[0] & 0xFF]));
        alone = m.keep != 0 ? alone : _mm_setzero_si128();
        __m128i o = cold, half = half_on;
        if (use_sub) {
            const u16* sk = m.sub + k;
            const __m128i idx = _mm_set_epi32(sk[3] & 0xFF, sk[2] & 0xFF, sk[1] & 0xFF, sk[0] & 0xFF);
            const __m128i back = _mm_cmpeq_epi32(idx, _mm_setzero_si128());
            const __m128i so = _mm_set_epi32(static_cast<int>(m.split[sk[3] & 0xFF]), static_cast<int>(m.split[sk[2] & 0xFF]),
                                             static_cast<int>(m.split[sk[1] & 0xFF]), static_cast<int>(m.split[sk[0] & 0xFF]));
            o = _mm_or_si128(_mm_and_si128(back, cold), _mm_andnot_si128(back, so));
            half = _mm_andnot_si128(back, half_on);
        }
        __m128i v = m.subtract ? _mm_subs_epu8(a, o) : _mm_add_epi8(a, o);
        const __m128i halved = _mm_and_si128(_mm_srli_epi32(v, 1), low5);
        const __m128i sat = _mm_min_epu8(v, c31);
        v = _mm_or_si128(_mm_and_si128(half, halved), _mm_andnot_si128(half, sat));
        const __m128i mixed = math_expand_sse2(v, m.brightness);
        const __m128i px = _mm_or_si128(_mm_and_si128(math, mixed), _mm_andnot_si128(math, alone));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), px);
    }
    if (k < n) {
        PpuMathRun rest = m;
        rest.main += k;
        if (use_sub) rest.sub += k;
        math_run_plain(rest, out + k, n - k);
    }
}

[[gnu::target("avx2")]] inline __m256i math_expand_avx2(__m256i v, u32 brightness) {
    const __m256i e =
        _mm256_or_si256(_mm256_slli_epi32(v, 3), _mm256_and_si256(_mm256_srli_epi32(v, 2), _mm256_set1_epi32(0x070707)));
    if (brightness == 15) return e;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i b = _mm256_set1_epi16(static_cast<short>(brightness));
    const __m256i d = _mm256_set1_epi16(static_cast<short>(0x8889));
    // Unpacking and packing work within each 128-bit half, so the pixels keep their places.
    __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(e, zero), b);
    __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(e, zero), b);
    lo = _mm256_srli_epi16(_mm256_mulhi_epu16(lo, d), 3);
    hi = _mm256_srli_epi16(_mm256_mulhi_epu16(hi, d), 3);
    return _mm256_packus_epi16(lo, hi);
}

[[gnu::target("avx2")]] void math_run_avx2(const PpuMathRun& m, u32* out, i32 n) {
    const __m256i keep = _mm256_set1_epi32(static_cast<int>(m.keep));
    const __m256i cold = _mm256_set1_epi32(static_cast<int>(m.coldata));
    const __m256i c31 = _mm256_set1_epi8(31);
    const __m256i low5 = _mm256_set1_epi32(0x1F1F1F);
    const __m256i ff = _mm256_set1_epi32(0xFF);
    const __m256i half_on = _mm256_set1_epi32(m.half ? -1 : 0);
    const bool use_sub = m.sub != nullptr;
    const int* split = reinterpret_cast<const int*>(m.split);
    i32 k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256i key = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m.main + k)));
        const __m256i idx = _mm256_and_si256(key, ff);
        const __m256i a = _mm256_and_si256(_mm256_i32gather_epi32(split, idx, 4), keep);
        const __m256i math = _mm256_i32gather_epi32(reinterpret_cast<const int*>(m.math), _mm256_srli_epi32(key, 8), 4);
        const __m256i alone = m.keep != 0 ? _mm256_i32gather_epi32(reinterpret_cast<const int*>(m.rgb), idx, 4)
                                          : _mm256_setzero_si256();
        __m256i o = cold, half = half_on;
        if (use_sub) {
            const __m256i sk = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m.sub + k)));
            const __m256i sidx = _mm256_and_si256(sk, ff);
            const __m256i back = _mm256_cmpeq_epi32(sidx, _mm256_setzero_si256());
            o = _mm256_blendv_epi8(_mm256_i32gather_epi32(split, sidx, 4), cold, back);
            half = _mm256_andnot_si256(back, half_on);
        }
        __m256i v = m.subtract ? _mm256_subs_epu8(a, o) : _mm256_add_epi8(a, o);
        v = _mm256_blendv_epi8(_mm256_min_epu8(v, c31), _mm256_and_si256(_mm256_srli_epi32(v, 1), low5), half);
        const __m256i px = _mm256_blendv_epi8(alone, math_expand_avx2(v, m.brightness), math);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), px);
    }
    if (k < n) {
        PpuMathRun rest = m;
        rest.main += k;
        if (use_sub) rest.sub += k;
        math_run_sse2(rest, out + k, n - k);
    }
}

#endif

PpuMathKernel math_pick() {
    for (i32 level = 2; level > 0; --level)
        if (PpuMathKernel k = ppu_math_kernel_at(level)) return k;
    return math_run_plain;
}

}  // namespace

PpuMathKernel ppu_math_kernel_at(i32 level) {
    switch (level) {
        case 0: return math_run_plain;
#if defined(__x86_64__)
        case 1: return math_run_sse2;  // every x86-64 CPU has SSE2
        case 2: return __builtin_cpu_supports("avx2") ? math_run_avx2 : nullptr;
#endif
        default: return nullptr;
    }
}

PpuMathKernel ppu_math_kernel() {
    static const PpuMathKernel chosen = math_pick();
    return chosen;
}

PpuColourKernel ppu_colour_kernel_at(i32 level) {
    switch (level) {
        case 0: return colour_run_plain;
#if defined(__x86_64__)
        case 2: return __builtin_cpu_supports("avx2") ? colour_run_avx2 : nullptr;
#endif
        default: return nullptr;
    }
}

PpuColourKernel ppu_colour_kernel() {
    static const PpuColourKernel chosen = ppu_colour_kernel_at(2) != nullptr ? ppu_colour_kernel_at(2) : colour_run_plain;
    return chosen;
}
