// The Gaussian interpolation of a voice over a steady stretch (no block boundary, no envelope
// step): a plain kernel and an AVX2 one that works out eight samples at a time, chosen once for
// this CPU. Both give the same samples bit for bit.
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
[[gnu::target("avx2")]] inline __m256i low16(__m256i x) {
    return _mm256_srai_epi32(_mm256_slli_epi32(x, 16), 16);
}
[[gnu::target("avx2")]] inline __m256i high16(__m256i x) {
    return _mm256_srai_epi32(x, 16);
}
[[gnu::target("avx2")]] inline __m256i tap(__m256i g, __m256i s) {
    return _mm256_srai_epi32(_mm256_mullo_epi32(g, s), 10);
}

// Four taps of 16 bits in each 64-bit word of `lo` (lanes 0-3) and `hi` (lanes 4-7) to taps 0-1 of
// the eight lanes in one register (a lane a 32-bit pair) and taps 2-3 in the other.
[[gnu::target("avx2")]] inline void taps(__m256i lo, __m256i hi, __m256i split, __m256i& t01, __m256i& t23) {
    const __m256i a = _mm256_permutevar8x32_epi32(lo, split);
    const __m256i b = _mm256_permutevar8x32_epi32(hi, split);
    t01 = _mm256_permute2x128_si256(a, b, 0x20);
    t23 = _mm256_permute2x128_si256(a, b, 0x31);
}

// Eight samples a lane each. Each lane's four samples come from one 64-bit gather at its sample
// index, its four weights from one 64-bit gather at its fraction; lanes past the run stay at the
// run's last position, so that their reads stay inside the samples the stretch covers.
[[gnu::target("avx2")]] void steady_avx2(const i16* samples, u32 position, u32 pitch, u32 level, u32 fall,
                                         u32 run, i16* out) {
    const auto* weights = reinterpret_cast<const long long*>(DSP_GAUSS_BY_FRACTION.data());
    const auto* words = reinterpret_cast<const long long*>(samples);
    const __m256i split = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i lanes = _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 8);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i last = _mm256_set1_epi32(static_cast<int>(position + run * pitch));
    __m256i pos = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(position)),
                                   _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(pitch))));
    __m256i lev = _mm256_max_epi32(_mm256_sub_epi32(_mm256_set1_epi32(static_cast<int>(level)),
                                                    _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(fall)))),
                                   zero);
    const __m256i pos_step = _mm256_set1_epi32(static_cast<int>(pitch * 8));
    const __m256i lev_step = _mm256_set1_epi32(static_cast<int>(fall * 8));
    for (u32 k = 0; k < run; k += 8) {
        const __m256i p = _mm256_min_epu32(pos, last);
        const __m256i i = _mm256_srli_epi32(p, 12);
        const __m256i f = _mm256_and_si256(_mm256_srli_epi32(p, 4), _mm256_set1_epi32(0xFF));
        __m256i s01, s23, g01, g23;
        taps(_mm256_i32gather_epi64(words, _mm256_castsi256_si128(i), 2),
             _mm256_i32gather_epi64(words, _mm256_extracti128_si256(i, 1), 2), split, s01, s23);
        taps(_mm256_i32gather_epi64(weights, _mm256_castsi256_si128(f), 8),
             _mm256_i32gather_epi64(weights, _mm256_extracti128_si256(f, 1), 8), split, g01, g23);
        __m256i t = _mm256_add_epi32(tap(low16(g01), low16(s01)), tap(high16(g01), high16(s01)));
        t = low16(_mm256_add_epi32(t, tap(low16(g23), low16(s23))));
        t = _mm256_add_epi32(t, tap(high16(g23), high16(s23)));
        t = _mm256_min_epi32(_mm256_max_epi32(t, _mm256_set1_epi32(-32768)), _mm256_set1_epi32(32767));
        const __m256i o = _mm256_srai_epi32(_mm256_mullo_epi32(lev, _mm256_srai_epi32(t, 1)), 11);
        // Every output fits 16 bits (an 11-bit level times a 15-bit sample, less 11 bits).
        const __m128i packed = _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packs_epi32(o, o), 0x08));
        if (run - k >= 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), packed);
        } else {
            alignas(16) i16 last_out[8];
            _mm_store_si128(reinterpret_cast<__m128i*>(last_out), packed);
            for (u32 j = 0; j < run - k; ++j) out[k + j] = last_out[j];
        }
        pos = _mm256_add_epi32(pos, pos_step);
        lev = _mm256_max_epi32(_mm256_sub_epi32(lev, lev_step), zero);
    }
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
