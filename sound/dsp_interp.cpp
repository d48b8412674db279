// The Gaussian interpolation of a voice over a steady stretch (no envelope step, the samples of the
// stretch at hand): a plain kernel and an AVX2 one that works out sixteen samples at a time in
// 16-bit lanes, chosen once for this CPU. Both give the same samples bit for bit.
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "sound/dsp_internal.h"
#include "sound/dsp_tables.h"

namespace {

void steady_plain(const i16* samples, u32 position, u32 pitch, u32 level, u32 fall, u32 run, i16* out) {
    for (u32 k = 0; k < run; ++k) {
        position += pitch;
        level = level >= fall ? level - fall : 0;
        const i32 sample = dsp_interpolate(samples, position);
        out[k] = static_cast<i16>((static_cast<i32>(level) * sample) >> 11);
    }
}

#if defined(__x86_64__)
// The low 16 bits of (a * b) >> shift, lane by lane (16-bit lanes).
[[gnu::target("avx2")]] inline __m256i mul_shift16(__m256i a, __m256i b, int shift) {
    const __m128i down = _mm_cvtsi32_si128(shift);
    const __m128i up = _mm_cvtsi32_si128(16 - shift);
    return _mm256_or_si256(_mm256_srl_epi16(_mm256_mullo_epi16(a, b), down),
                           _mm256_sll_epi16(_mm256_mulhi_epi16(a, b), up));
}

// Four registers of four 64-bit words each (four 16-bit taps of one sample a word, samples 0-3,
// 4-7, 8-11, 12-15) to four registers of one tap each, samples in the order 0 1 4 5 8 9 12 13 in
// the low half and 2 3 6 7 10 11 14 15 in the high half.
[[gnu::target("avx2")]] inline void transpose(const __m256i r[4], __m256i t[4]) {
    const __m256i u0 = _mm256_unpacklo_epi16(r[0], r[1]);
    const __m256i u1 = _mm256_unpackhi_epi16(r[0], r[1]);
    const __m256i u2 = _mm256_unpacklo_epi16(r[2], r[3]);
    const __m256i u3 = _mm256_unpackhi_epi16(r[2], r[3]);
    const __m256i v0 = _mm256_unpacklo_epi16(u0, u1);
    const __m256i v1 = _mm256_unpackhi_epi16(u0, u1);
    const __m256i v2 = _mm256_unpacklo_epi16(u2, u3);
    const __m256i v3 = _mm256_unpackhi_epi16(u2, u3);
    t[0] = _mm256_unpacklo_epi64(v0, v2);
    t[1] = _mm256_unpackhi_epi64(v0, v2);
    t[2] = _mm256_unpacklo_epi64(v1, v3);
    t[3] = _mm256_unpackhi_epi64(v1, v3);
}

// Four 64-bit words from memory into one register.
[[gnu::target("avx2")]] inline __m256i words4(const void* a, const void* b, const void* c, const void* d) {
    auto pair = [](const void* lo, const void* hi) {
        const __m128i l = _mm_loadl_epi64(static_cast<const __m128i*>(lo));
        return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(l), static_cast<const double*>(hi)));
    };
    return _mm256_set_m128i(pair(c, d), pair(a, b));
}

// Sixteen samples from the position after `p`, moved on by `pitch` each, to out[0..15] (`Last`:
// only the first `count` of them, lanes past it staying at `last`, the stretch's last position, so
// that their reads stay inside the samples the stretch covers). Each lane's four samples and four
// weights are read as one 64-bit word each and turned into one register per tap. The first three
// taps sum with wrapping, so the low 16 bits of each product shifted by 10 are enough; the fourth
// tap's weight is at most 370, so its product shifted by 10 fits 16 bits whatever the sample, and
// adding it with saturation is the clamp; the level (at most $7FF) times the halved sum, shifted by
// 11, fits as well.
template <bool Last>
[[gnu::target("avx2")]] inline void steady16(const i16* samples, u32& p, u32 pitch, u32 last, __m256i lev,
                                             i16* out, u32 count) {
    const DspGaussWeights* weights = DSP_GAUSS_BY_FRACTION.data();
    __m256i rs[4], rw[4], g[4], s[4];
#pragma GCC unroll 4
    for (u32 j = 0; j < 4; ++j) {
        u32 q[4];
        for (u32& one : q) {
            p += pitch;
            one = Last && p > last ? last : p;
        }
        rs[j] = words4(samples + (q[0] >> 12), samples + (q[1] >> 12), samples + (q[2] >> 12),
                       samples + (q[3] >> 12));
        rw[j] = words4(weights + ((q[0] >> 4) & 0xFF), weights + ((q[1] >> 4) & 0xFF),
                       weights + ((q[2] >> 4) & 0xFF), weights + ((q[3] >> 4) & 0xFF));
    }
    transpose(rs, s);
    transpose(rw, g);
    __m256i t = _mm256_add_epi16(mul_shift16(g[0], s[0], 10), mul_shift16(g[1], s[1], 10));
    t = _mm256_add_epi16(t, mul_shift16(g[2], s[2], 10));
    t = _mm256_adds_epi16(t, mul_shift16(g[3], s[3], 10));
    __m256i o = mul_shift16(lev, _mm256_srai_epi16(t, 1), 11);
    o = _mm256_permutevar8x32_epi32(o, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    if constexpr (!Last) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), o);
    } else {
        alignas(32) i16 last_out[16];
        _mm256_store_si256(reinterpret_cast<__m256i*>(last_out), o);
        for (u32 j = 0; j < count; ++j) out[j] = last_out[j];
    }
}

static_assert([] {
    for (const DspGaussWeights& g : DSP_GAUSS_BY_FRACTION)
        if (g.w[3] > 1023) return false;
    return true;
}(), "the fourth tap's product shifted by 10 fits 16 bits");

// Sixteen samples at a time in 16-bit lanes (steady16).
[[gnu::target("avx2")]] void steady_avx2(const i16* samples, u32 position, u32 pitch, u32 level, u32 fall,
                                         u32 run, i16* out) {
    // The levels of the sixteen lanes, in the order of the taps' lanes, count down from `level`
    // without going below 0 (a level of at most $7FF, 16 falls of 8 a step: no lane wraps before
    // the saturating subtraction takes it to 0).
    alignas(32) static constexpr i16 ORDER[16] = {1, 2, 5, 6, 9, 10, 13, 14, 3, 4, 7, 8, 11, 12, 15, 16};
    const __m256i order = _mm256_load_si256(reinterpret_cast<const __m256i*>(ORDER));
    const __m256i fall16 = _mm256_set1_epi16(static_cast<i16>(fall));
    __m256i lev = _mm256_subs_epu16(_mm256_set1_epi16(static_cast<i16>(level)), _mm256_mullo_epi16(order, fall16));
    const __m256i lev_step = _mm256_slli_epi16(fall16, 4);
    const u32 last = position + run * pitch;
    u32 p = position;
    u32 k = 0;
    for (; k + 16 <= run; k += 16) {
        steady16<false>(samples, p, pitch, last, lev, out + k, 16);
        lev = _mm256_subs_epu16(lev, lev_step);
    }
    if (k < run) steady16<true>(samples, p, pitch, last, lev, out + k, run - k);
}
#endif

}  // namespace

DspSteadyKernel dsp_steady_kernel_at(i32 level) {
    switch (level) {
        case 0: return steady_plain;
#if defined(__x86_64__)
        case 2: return __builtin_cpu_supports("avx2") ? steady_avx2 : nullptr;
#endif
        default: return nullptr;
    }
}

DspSteadyKernel dsp_steady_kernel() {
    static const DspSteadyKernel chosen = dsp_steady_kernel_at(2) != nullptr ? dsp_steady_kernel_at(2) : steady_plain;
    return chosen;
}
