// Runs of output samples worked out voice by voice: each voice goes through the whole run with its
// changing fields in registers, the sums are built for all samples of the run at once, and then the
// echo, the volumes and the ring take the run sample by sample. The result is that of the same
// number of dsp_run_sample calls as long as no voice reads audio RAM that the echo writes during the
// run (the echo of an earlier sample would change what a later sample of the voice reads); a run
// where that may happen, and every run with the shadow mixer, goes sample by sample.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstring>
#include <utility>

#include "sound/dsp_internal.h"

void dsp_reach(const DspState* dsp, u32 count, DspReach* out) {
    // The echo: the countdown of the current pass (a stored 0 wraps through 65,536 frames), then
    // passes of echo_length frames from the start of the buffer.
    const u32 left = dsp->echo_countdown != 0 ? dsp->echo_countdown : 0x10000;
    out->echo_start[0] = (dsp->esa_base + dsp->echo_pos * 4u) & 0xFFFF;
    out->echo_len[0] = 4 * (count < left ? count : left);
    out->echo_start[1] = dsp->esa_base;
    out->echo_len[1] = 0;
    if (count > left) {
        const u32 rest = count - left;
        out->echo_len[1] = 4 * (rest < dsp->echo_length ? rest : dsp->echo_length);
    }
    out->echo_written = dsp->echo_write != 0;

    // The voices: blocks decoded from the current address and, past an end, from the loop address;
    // with a key-on pending (a block decoded at once, the position restarted) from the start
    // address as well.
    u32 n = 0;
    for (u32 x = 0; x < 8; ++x) {
        const DspVoice& v = dsp->voices[x];
        const u32 max_step = x != 0 && v.pmon ? 0x3FFF : v.pitch;
        const u32 reach = count * max_step;
        const u32 blocks = (v.position + reach) >> 16;       // decodes at most, without a key-on
        const u32 keyed = v.key_on ? 1 + (reach >> 16) : 0;  // decodes at most from a key-on
        if (blocks == 0 && keyed == 0) continue;
        const u32 bytes = (blocks > keyed ? blocks : keyed) * 9;
        out->voice_start[n] = (dsp->dir_base + v.srcn * 4u) & 0xFFFF;
        out->voice_len[n++] = 4;
        out->voice_start[n] = v.brr_addr;
        out->voice_len[n++] = blocks * 9;
        out->voice_start[n] = dsp_dir_word(dsp, v.srcn, 1);
        out->voice_len[n++] = bytes;
        if (keyed != 0) {
            out->voice_start[n] = dsp_dir_word(dsp, v.srcn, 0);
            out->voice_len[n++] = keyed * 9;
        }
    }
    out->voice_count = n;
}

bool dsp_reach_meets(u32 a, u32 a_len, u32 b, u32 b_len) {
    if (a_len == 0 || b_len == 0) return false;
    if (a_len >= 0x10000 || b_len >= 0x10000) return true;
    return ((b - a) & 0xFFFF) < a_len || ((a - b) & 0xFFFF) < b_len;
}

bool dsp_reach_conflicts(const DspReach& r) {
    if (!r.echo_written) return false;
    for (u32 i = 0; i < r.voice_count; ++i)
        for (u32 e = 0; e < 2; ++e)
            if (dsp_reach_meets(r.echo_start[e], r.echo_len[e], r.voice_start[i], r.voice_len[i])) return true;
    return false;
}

// Could the echo writes of the next `count` samples reach anything a voice reads in them?
static bool dsp_batch_conflicts(const DspState* dsp, u32 count) {
    if (!dsp->echo_write) return false;
    DspReach r;
    dsp_reach(dsp, count, &r);
    return dsp_reach_conflicts(r);
}

// Saturating 16-bit sums of a voice's output `add` scaled by its two volumes (>> 6) into `left` and
// `right`, and with Echo into `echo_left` and `echo_right` too, eight samples at a time (the buffers
// hold whole groups of eight). Voice outputs stay within +-16,376 (dsp_batch_fits), so every scaled
// value fits in 16 bits and is the low half of the 32-bit product shifted.
template <bool Echo>
static void dsp_batch_mix(i16* left, i16* right, i16* echo_left, i16* echo_right, const i16* add, i32 vol_l,
                          i32 vol_r, u32 groups) {
#if defined(__SSE2__)
    const __m128i vl = _mm_set1_epi16(static_cast<i16>(vol_l));
    const __m128i vr = _mm_set1_epi16(static_cast<i16>(vol_r));
    auto scaled = [](__m128i a, __m128i vol) {
        return _mm_or_si128(_mm_srli_epi16(_mm_mullo_epi16(a, vol), 6), _mm_slli_epi16(_mm_mulhi_epi16(a, vol), 10));
    };
    auto add_to = [](i16* sum, __m128i v) {
        __m128i* d = reinterpret_cast<__m128i*>(sum);
        _mm_store_si128(d, _mm_adds_epi16(_mm_load_si128(d), v));
    };
    for (u32 g = 0; g < groups; ++g) {
        const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(add + g * 8));
        const __m128i l = scaled(a, vl);
        const __m128i r = scaled(a, vr);
        add_to(left + g * 8, l);
        add_to(right + g * 8, r);
        if constexpr (Echo) {
            add_to(echo_left + g * 8, l);
            add_to(echo_right + g * 8, r);
        }
    }
#else
    for (u32 k = 0; k < groups * 8; ++k) {
        const i32 l = (vol_l * add[k]) >> 6;
        const i32 r = (vol_r * add[k]) >> 6;
        left[k] = static_cast<i16>(dsp_clamp16(left[k] + l));
        right[k] = static_cast<i16>(dsp_clamp16(right[k] + r));
        if constexpr (Echo) {
            echo_left[k] = static_cast<i16>(dsp_clamp16(echo_left[k] + l));
            echo_right[k] = static_cast<i16>(dsp_clamp16(echo_right[k] + r));
        }
    }
#endif
}

#if defined(__SSE2__)
// Eight samples of one channel's output: the sum at the main volume (>> 7, clamped) plus the echo's
// filter output at the echo volume (>> 7), clamped.
static inline __m128i dsp_batch_out(const i16* sum, const i16* fir, i32 mvol, i32 evol) {
    auto scaled = [](__m128i x, i32 volume) {
        const __m128i v = _mm_set1_epi16(static_cast<i16>(volume));
        const __m128i lo = _mm_mullo_epi16(x, v);
        const __m128i hi = _mm_mulhi_epi16(x, v);
        return std::pair{_mm_srai_epi32(_mm_unpacklo_epi16(lo, hi), 7), _mm_srai_epi32(_mm_unpackhi_epi16(lo, hi), 7)};
    };
    const auto [m0, m1] = scaled(_mm_load_si128(reinterpret_cast<const __m128i*>(sum)), mvol);
    const auto [e0, e1] = scaled(_mm_load_si128(reinterpret_cast<const __m128i*>(fir)), evol);
    const __m128i main = _mm_packs_epi32(m0, m1);  // clamped
    const __m128i main0 = _mm_srai_epi32(_mm_unpacklo_epi16(main, main), 16);
    const __m128i main1 = _mm_srai_epi32(_mm_unpackhi_epi16(main, main), 16);
    return _mm_packs_epi32(_mm_add_epi32(main0, e0), _mm_add_epi32(main1, e1));
}
#endif

// One run of `count` (at most DSP_BATCH) samples that passed the check. Voices that stay silent
// through it add nothing to the sums; an echo that neither writes nor is heard only moves on.
static void dsp_batch_run(DspState* dsp, u32 count) {
    alignas(16) i16 noise[DSP_BATCH];
    alignas(16) i16 outs[2][DSP_BATCH] = {};
    alignas(16) i16 left[DSP_BATCH] = {};
    alignas(16) i16 right[DSP_BATCH] = {};
    alignas(16) i16 echo_left[DSP_BATCH] = {};
    alignas(16) i16 echo_right[DSP_BATCH] = {};
    const u32 groups = (count + 7) / 8;
    const bool mute = dsp->mute != 0;
    const bool echo_heard = !mute && (dsp->evol_l != 0 || dsp->evol_r != 0);
    const bool echo_write = dsp->echo_write != 0;

    // Only the voices hear the noise, as it stands before each sample's step.
    u32 noisy = 0;
    for (const DspVoice& v : dsp->voices) noisy |= v.non;
    dsp_noise_run_samples(dsp, noisy ? noise : nullptr, count);

    const u32 key_phase = dsp->key_phase & 1;
    bool heard = false;
    for (u32 x = 0; x < 8; ++x) {
        i16* out = outs[x & 1];
        const i16* prev = outs[(x + 1) & 1];
        if (!dsp_voice_run_batch(dsp, x, count, key_phase, noise, prev, out)) continue;
        heard = true;
        const DspVoice& v = dsp->voices[x];
        if (v.eon && echo_write)
            dsp_batch_mix<true>(left, right, echo_left, echo_right, out, v.vol_l, v.vol_r, groups);
        else
            dsp_batch_mix<false>(left, right, echo_left, echo_right, out, v.vol_l, v.vol_r, groups);
    }

    alignas(16) i16 fir_left[DSP_BATCH];
    alignas(16) i16 fir_right[DSP_BATCH];
    if (echo_heard || echo_write) {
        // The echo reads what it wrote echo_length samples before, so it goes sample by sample.
        dsp_echo_run_batch(dsp, echo_left, echo_right, fir_left, fir_right, count);
    } else {
        dsp_echo_skip(dsp, count);
    }

    alignas(16) StereoFrame frames[DSP_BATCH];
    if (mute || (!heard && !echo_heard)) {
        std::memset(frames, 0, sizeof(StereoFrame) * count);
    } else {
        const i32 mvol_l = dsp->mvol_l;
        const i32 mvol_r = dsp->mvol_r;
        const i32 evol_l = echo_heard ? dsp->evol_l : 0;
        const i32 evol_r = echo_heard ? dsp->evol_r : 0;
        if (!echo_heard) {
            std::memset(fir_left, 0, sizeof(i16) * count);
            std::memset(fir_right, 0, sizeof(i16) * count);
        }
        u32 s = 0;
#if defined(__SSE2__)
        for (; s + 8 <= count; s += 8) {
            const __m128i l = dsp_batch_out(left + s, fir_left + s, mvol_l, evol_l);
            const __m128i r = dsp_batch_out(right + s, fir_right + s, mvol_r, evol_r);
            __m128i* f = reinterpret_cast<__m128i*>(frames + s);
            _mm_store_si128(f, _mm_unpacklo_epi16(l, r));
            _mm_store_si128(f + 1, _mm_unpackhi_epi16(l, r));
        }
#endif
        for (; s < count; ++s) {
            const i32 l = dsp_clamp16(dsp_clamp16((mvol_l * left[s]) >> 7) + ((fir_left[s] * evol_l) >> 7));
            const i32 r = dsp_clamp16(dsp_clamp16((mvol_r * right[s]) >> 7) + ((fir_right[s] * evol_r) >> 7));
            frames[s] = StereoFrame{static_cast<i16>(l), static_cast<i16>(r)};
        }
    }
    dsp_ring_push_run(dsp, frames, count);
    dsp->key_phase = static_cast<u8>((key_phase ^ count) & 1);
}

// Levels within what registers can set, so that every voice output and its scaled value fit in 16
// bits; only a loaded state can hold others, and then until the envelope or the noise moves on.
static bool dsp_batch_fits(const DspState* dsp) {
    if (dsp->noise < -16384 || dsp->noise > 16383) return false;
    for (const DspVoice& v : dsp->voices)
        if (v.env > 0x7FF || v.gain_level > 0x7FF) return false;
    return true;
}

void dsp_run_samples(DspState* dsp, u32 count) {
    while (count > 0) {
        const u32 n = count < DSP_BATCH ? count : DSP_BATCH;
        if (n == 1 || dsp->shadow != nullptr || !dsp_batch_fits(dsp) || dsp_batch_conflicts(dsp, n)) {
            for (u32 s = 0; s < n; ++s) dsp_run_sample(dsp);
        } else {
            dsp_batch_run(dsp, n);
        }
        count -= n;
    }
}
