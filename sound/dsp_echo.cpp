// The echo unit: a delay line of 4-byte stereo frames in audio RAM at ESA, (EDL & 15) x 512 frames
// long (16 ms per step of EDL), read through an 8-tap FIR filter and written back with the voices'
// echo input plus feedback.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "sound/dsp_internal.h"

// The filter's coefficients, as 16-bit values.
struct DspFirCoef {
#if defined(__SSE2__)
    __m128i c;
#else
    i32 c[8];
#endif
};

static inline DspFirCoef dsp_echo_coef(const DspState* dsp) {
    DspFirCoef f;
#if defined(__SSE2__)
    u64 bytes;
    std::memcpy(&bytes, dsp->fir_coef, 8);
    const __m128i b = _mm_cvtsi64_si128(static_cast<long long>(bytes));
    f.c = _mm_srai_epi16(_mm_unpacklo_epi8(_mm_setzero_si128(), b), 8);
#else
    for (u32 k = 0; k < 8; ++k) f.c[k] = dsp->fir_coef[k];
#endif
    return f;
}

// The eight taps of one channel, oldest first: as the delay line moves on, the oldest drops out and
// the new entry comes in at the top.
struct DspFirTaps {
#if defined(__SSE2__)
    __m128i v;
#else
    i16 v[8];
#endif
};

static inline DspFirTaps dsp_echo_taps(const i16* hist, u32 oldest) {
    i16 t[8];
    for (u32 k = 0; k < 8; ++k) t[k] = hist[(oldest + k) & 7];
    DspFirTaps taps;
#if defined(__SSE2__)
    taps.v = _mm_set_epi16(t[7], t[6], t[5], t[4], t[3], t[2], t[1], t[0]);
#else
    std::memcpy(taps.v, t, sizeof t);
#endif
    return taps;
}

static inline void dsp_echo_shift(DspFirTaps& taps, i16 entry) {
#if defined(__SSE2__)
    taps.v = _mm_insert_epi16(_mm_srli_si128(taps.v, 2), entry, 7);
#else
    std::memmove(taps.v, taps.v + 1, 7 * sizeof(i16));
    taps.v[7] = entry;
#endif
}

static inline i16 dsp_echo_tap(const DspFirTaps& taps, u32 k) {
#if defined(__SSE2__)
    alignas(16) i16 t[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(t), taps.v);
    return t[k];
#else
    return taps.v[k];
#endif
}

// The FIR of both channels: the oldest seven products (>> 6) summed and wrapped to 16 bits, plus the
// newest wrapped to 16 bits, the total clamped and its lowest bit cleared.
static inline void dsp_echo_fir(const DspFirTaps& tl, const DspFirTaps& tr, const DspFirCoef& f, i32* fl,
                                i32* fr) {
    i32 sl;
    i32 sr;
    i32 nl;
    i32 nr;
#if defined(__SSE2__)
    // The 32-bit products from their 16-bit halves, taps 0-3 and 4-7.
    const __m128i lol = _mm_mullo_epi16(tl.v, f.c);
    const __m128i hil = _mm_mulhi_epi16(tl.v, f.c);
    const __m128i lor = _mm_mullo_epi16(tr.v, f.c);
    const __m128i hir = _mm_mulhi_epi16(tr.v, f.c);
    const __m128i pl0 = _mm_srai_epi32(_mm_unpacklo_epi16(lol, hil), 6);
    const __m128i pl1 = _mm_srai_epi32(_mm_unpackhi_epi16(lol, hil), 6);
    const __m128i pr0 = _mm_srai_epi32(_mm_unpacklo_epi16(lor, hir), 6);
    const __m128i pr1 = _mm_srai_epi32(_mm_unpackhi_epi16(lor, hir), 6);
    const __m128i oldest3 = _mm_set_epi32(0, -1, -1, -1);
    const __m128i suml = _mm_add_epi32(pl0, _mm_and_si128(pl1, oldest3));
    const __m128i sumr = _mm_add_epi32(pr0, _mm_and_si128(pr1, oldest3));
    __m128i t = _mm_add_epi32(_mm_unpacklo_epi32(suml, sumr), _mm_unpackhi_epi32(suml, sumr));
    t = _mm_add_epi32(t, _mm_srli_si128(t, 8));
    sl = _mm_cvtsi128_si32(t);
    sr = _mm_cvtsi128_si32(_mm_srli_si128(t, 4));
    nl = _mm_cvtsi128_si32(_mm_srli_si128(pl1, 12));
    nr = _mm_cvtsi128_si32(_mm_srli_si128(pr1, 12));
#else
    sl = 0;
    sr = 0;
    for (u32 k = 0; k < 7; ++k) {
        sl += (tl.v[k] * f.c[k]) >> 6;
        sr += (tr.v[k] * f.c[k]) >> 6;
    }
    nl = (tl.v[7] * f.c[7]) >> 6;
    nr = (tr.v[7] * f.c[7]) >> 6;
#endif
    *fl = dsp_clamp16(static_cast<i16>(sl) + static_cast<i16>(nl)) & ~1;
    *fr = dsp_clamp16(static_cast<i16>(sr) + static_cast<i16>(nr)) & ~1;
}

// The echo with its state in locals; the histories are kept as the taps, oldest first, and put
// back into the ring of eight when done.
struct DspEchoRun {
    DspFirTaps tl;
    DspFirTaps tr;
    DspFirCoef coef;
    u32 esa;
    bool write;
    i32 efb;
    u32 idx;  // where the next entry goes in the ring
    u16 pos;
    u16 countdown;
    u16 length;
};

static inline void dsp_echo_load(const DspState* dsp, DspEchoRun& e) {
    e.idx = dsp->fir_index & 7;
    e.tl = dsp_echo_taps(dsp->fir_hist_l, e.idx);  // the entry at idx is the oldest
    e.tr = dsp_echo_taps(dsp->fir_hist_r, e.idx);
    e.coef = dsp_echo_coef(dsp);
    e.esa = dsp->esa_base;
    e.write = dsp->echo_write != 0;
    e.efb = dsp->efb;
    e.pos = dsp->echo_pos;
    e.countdown = dsp->echo_countdown;
    e.length = dsp->echo_length;
}

static inline void dsp_echo_store(DspState* dsp, const DspEchoRun& e) {
    for (u32 k = 0; k < 8; ++k) {
        dsp->fir_hist_l[(e.idx + k) & 7] = dsp_echo_tap(e.tl, k);
        dsp->fir_hist_r[(e.idx + k) & 7] = dsp_echo_tap(e.tr, k);
    }
    dsp->fir_index = static_cast<u8>(e.idx);
    dsp->echo_pos = e.pos;
    dsp->echo_countdown = e.countdown;
}

// The echo input with feedback into the delay line at `a`.
static inline void dsp_echo_write(u8* ram, u32 a, i32 efb, i32 in_left, i32 in_right, i32 fl, i32 fr) {
    const i32 wl = dsp_clamp16(in_left + ((fl * efb) >> 7)) & ~1;
    const i32 wr = dsp_clamp16(in_right + ((fr * efb) >> 7)) & ~1;
    ram[a] = static_cast<u8>(wl);
    ram[(a + 1) & 0xFFFF] = static_cast<u8>(wl >> 8);
    ram[(a + 2) & 0xFFFF] = static_cast<u8>(wr);
    ram[(a + 3) & 0xFFFF] = static_cast<u8>(wr >> 8);
}

// Reads the delay line, filters it, writes the echo input with feedback, and moves on a frame.
static inline void dsp_echo_step(u8* ram, DspEchoRun& e, i32 in_left, i32 in_right, i32* fl, i32* fr) {
    const u32 a = (e.esa + e.pos * 4u) & 0xFFFF;
    dsp_echo_shift(e.tl, static_cast<i16>(static_cast<i16>(dsp_ram_word(ram, a)) >> 1));
    dsp_echo_shift(e.tr, static_cast<i16>(static_cast<i16>(dsp_ram_word(ram, a + 2)) >> 1));
    dsp_echo_fir(e.tl, e.tr, e.coef, fl, fr);
    if (e.write) dsp_echo_write(ram, a, e.efb, in_left, in_right, *fl, *fr);
    e.idx = (e.idx + 1) & 7;
    ++e.pos;
    if (--e.countdown == 0) {
        e.pos = 0;
        e.countdown = e.length;
    }
}

void dsp_echo_run(DspState* dsp, const DspSums& sums, i32* fir_left, i32* fir_right) {
    u8* ram = dsp->ram;
    const u32 a = (dsp->esa_base + dsp->echo_pos * 4u) & 0xFFFF;
    const u32 idx = dsp->fir_index & 7;
    const i16* hl = dsp->fir_hist_l;
    const i16* hr = dsp->fir_hist_r;
    dsp->fir_hist_l[idx] = static_cast<i16>(static_cast<i16>(dsp_ram_word(ram, a)) >> 1);
    dsp->fir_hist_r[idx] = static_cast<i16>(static_cast<i16>(dsp_ram_word(ram, a + 2)) >> 1);

    // The same filter as dsp_echo_fir, on the ring as it stands (the newest entry at idx).
    const i8* coef = dsp->fir_coef;
    i32 sl = 0;
    i32 sr = 0;
#pragma GCC unroll 7
    for (u32 k = 0; k < 7; ++k) {
        const u32 j = (idx + 1 + k) & 7;
        sl += (hl[j] * coef[k]) >> 6;
        sr += (hr[j] * coef[k]) >> 6;
    }
    sl = static_cast<i16>(sl) + static_cast<i16>((hl[idx] * coef[7]) >> 6);
    sr = static_cast<i16>(sr) + static_cast<i16>((hr[idx] * coef[7]) >> 6);
    *fir_left = dsp_clamp16(sl) & ~1;
    *fir_right = dsp_clamp16(sr) & ~1;

    if (dsp->echo_write) dsp_echo_write(ram, a, dsp->efb, sums.echo_left, sums.echo_right, *fir_left, *fir_right);
    dsp->fir_index = static_cast<u8>((idx + 1) & 7);
    ++dsp->echo_pos;
    if (--dsp->echo_countdown == 0) {
        dsp->echo_pos = 0;
        dsp->echo_countdown = dsp->echo_length;
    }
}

#if defined(__SSE2__)
// The filter of one channel for `count` frames at once, eight at a time: frame s reads the taps
// h[s..s+7] (oldest first), as dsp_echo_fir does for one frame.
static void dsp_echo_fir_run(const i16* h, const DspFirCoef& f, i16* out, u32 count) {
    alignas(16) i16 coef[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(coef), f.c);
    const __m128i even = _mm_set1_epi16(static_cast<i16>(0xFFFE));
    for (u32 s = 0; s < count; s += 8) {
        __m128i sum0 = _mm_setzero_si128();  // frames s..s+3, the oldest seven products
        __m128i sum1 = _mm_setzero_si128();  // frames s+4..s+7
        __m128i new0 = _mm_setzero_si128();  // the newest product
        __m128i new1 = _mm_setzero_si128();
#pragma GCC unroll 8
        for (u32 k = 0; k < 8; ++k) {
            const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + s + k));
            const __m128i c = _mm_set1_epi16(coef[k]);
            const __m128i lo = _mm_mullo_epi16(t, c);
            const __m128i hi = _mm_mulhi_epi16(t, c);
            const __m128i p0 = _mm_srai_epi32(_mm_unpacklo_epi16(lo, hi), 6);
            const __m128i p1 = _mm_srai_epi32(_mm_unpackhi_epi16(lo, hi), 6);
            if (k < 7) {
                sum0 = _mm_add_epi32(sum0, p0);
                sum1 = _mm_add_epi32(sum1, p1);
            } else {
                new0 = p0;
                new1 = p1;
            }
        }
        // Both parts wrapped to 16 bits and added, then clamped (the saturating pack) and made even.
        auto wrap = [](__m128i v) { return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16); };
        const __m128i r0 = _mm_add_epi32(wrap(sum0), wrap(new0));
        const __m128i r1 = _mm_add_epi32(wrap(sum1), wrap(new1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + s), _mm_and_si128(_mm_packs_epi32(r0, r1), even));
    }
}

// The run's frames at once when the delay line's frames it reads are all different (no pass ends
// within it but perhaps on its last frame): each frame then reads what was there before the run,
// so every read can come first, the filters over the whole run next and the writes last. False
// when that does not hold.
static bool dsp_echo_run_whole(u8* ram, DspEchoRun& e, const i16* in_left, const i16* in_right,
                               i16* fir_left, i16* fir_right, u32 count) {
    const u32 left = e.countdown != 0 ? e.countdown : 0x10000u;
    if (count > left || count > DSP_BATCH) return false;
    // The taps before the run (the newest seven), then each frame's entry; padded to whole groups.
    alignas(16) i16 hl[DSP_BATCH + 16] = {};
    alignas(16) i16 hr[DSP_BATCH + 16] = {};
    for (u32 k = 1; k < 8; ++k) {
        hl[k - 1] = dsp_echo_tap(e.tl, k);
        hr[k - 1] = dsp_echo_tap(e.tr, k);
    }
    // Where the frames lie in one piece (no wrap past $FFFF), four at a time: L R L R ... halved,
    // then the lefts and the rights apart.
    const u32 a0 = (e.esa + e.pos * 4u) & 0xFFFF;
    const bool whole = a0 + 4 * count <= 0x10000;
    u32 s = 0;
    if (whole) {
        for (; s + 4 <= count; s += 4) {
            __m128i v = _mm_srai_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ram + a0 + 4 * s)), 1);
            v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 1, 2, 0)), _MM_SHUFFLE(3, 1, 2, 0));
            v = _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 1, 2, 0));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(hl + 7 + s), v);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(hr + 7 + s), _mm_srli_si128(v, 8));
        }
    }
    for (; s < count; ++s) {
        const u32 a = (e.esa + (e.pos + s) * 4u) & 0xFFFF;
        hl[7 + s] = static_cast<i16>(static_cast<i16>(dsp_ram_word(ram, a)) >> 1);
        hr[7 + s] = static_cast<i16>(static_cast<i16>(dsp_ram_word(ram, a + 2)) >> 1);
    }
    alignas(16) i16 fl[DSP_BATCH + 8];
    alignas(16) i16 fr[DSP_BATCH + 8];
    dsp_echo_fir_run(hl, e.coef, fl, count);
    dsp_echo_fir_run(hr, e.coef, fr, count);
    std::memcpy(fir_left, fl, sizeof(i16) * count);
    std::memcpy(fir_right, fr, sizeof(i16) * count);
    if (e.write) {
        s = 0;
        if (whole) {
            // Eight frames at a time: input + filtered * EFB >> 7, clamped, made even, L R L R ...
            const __m128i efb = _mm_set1_epi16(static_cast<i16>(e.efb));
            const __m128i even = _mm_set1_epi16(static_cast<i16>(0xFFFE));
            auto feed = [&](const i16* in, const i16* f, u32 at) {
                const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f + at));
                const __m128i lo = _mm_mullo_epi16(x, efb);
                const __m128i hi = _mm_mulhi_epi16(x, efb);
                const __m128i i = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
                const __m128i i0 = _mm_srai_epi32(_mm_unpacklo_epi16(i, i), 16);
                const __m128i i1 = _mm_srai_epi32(_mm_unpackhi_epi16(i, i), 16);
                const __m128i w0 = _mm_add_epi32(i0, _mm_srai_epi32(_mm_unpacklo_epi16(lo, hi), 7));
                const __m128i w1 = _mm_add_epi32(i1, _mm_srai_epi32(_mm_unpackhi_epi16(lo, hi), 7));
                return _mm_and_si128(_mm_packs_epi32(w0, w1), even);
            };
            for (; s + 8 <= count; s += 8) {
                const __m128i wl = feed(in_left, fl, s);
                const __m128i wr = feed(in_right, fr, s);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(ram + a0 + 4 * s), _mm_unpacklo_epi16(wl, wr));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(ram + a0 + 4 * s + 16), _mm_unpackhi_epi16(wl, wr));
            }
        }
        for (; s < count; ++s) {
            const u32 a = (e.esa + (e.pos + s) * 4u) & 0xFFFF;
            dsp_echo_write(ram, a, e.efb, in_left[s], in_right[s], fl[s], fr[s]);
        }
    }
    e.tl = dsp_echo_taps(hl + count - 1, 0);
    e.tr = dsp_echo_taps(hr + count - 1, 0);
    e.idx = (e.idx + count) & 7;
    if (count == left) {
        e.pos = 0;
        e.countdown = e.length;
    } else {
        e.pos = static_cast<u16>(e.pos + count);
        e.countdown = static_cast<u16>(left - count);
    }
    return true;
}
#endif

void dsp_echo_run_batch(DspState* dsp, const i16* in_left, const i16* in_right, i16* fir_left,
                        i16* fir_right, u32 count) {
    DspEchoRun e;
    dsp_echo_load(dsp, e);
#if defined(__SSE2__)
    if (dsp_echo_run_whole(dsp->ram, e, in_left, in_right, fir_left, fir_right, count)) {
        dsp_echo_store(dsp, e);
        return;
    }
#endif
    for (u32 s = 0; s < count; ++s) {
        i32 fl;
        i32 fr;
        dsp_echo_step(dsp->ram, e, in_left[s], in_right[s], &fl, &fr);
        fir_left[s] = static_cast<i16>(fl);
        fir_right[s] = static_cast<i16>(fr);
    }
    dsp_echo_store(dsp, e);
}

void dsp_echo_skip(DspState* dsp, u32 count) {
    // Only the last eight frames read stay in the history.
    const u32 skipped = count > 8 ? count - 8 : 0;
    u32 pos = dsp->echo_pos;
    u32 countdown = dsp->echo_countdown;
    for (u32 s = 0; s < count; ++s) {
        if (s >= skipped) {
            const u32 a = (dsp->esa_base + pos * 4u) & 0xFFFF;
            const u32 idx = (dsp->fir_index + s) & 7;
            dsp->fir_hist_l[idx] = static_cast<i16>(static_cast<i16>(dsp_ram_word(dsp->ram, a)) >> 1);
            dsp->fir_hist_r[idx] = static_cast<i16>(static_cast<i16>(dsp_ram_word(dsp->ram, a + 2)) >> 1);
        }
        pos = (pos + 1) & 0xFFFF;
        countdown = (countdown - 1) & 0xFFFF;
        if (countdown == 0) {
            pos = 0;
            countdown = dsp->echo_length;
        }
    }
    dsp->fir_index = static_cast<u8>((dsp->fir_index + count) & 7);
    dsp->echo_pos = static_cast<u16>(pos);
    dsp->echo_countdown = static_cast<u16>(countdown);
}

void dsp_echo_reach(const DspState* dsp, u32* start, u32* len) {
    *start = dsp->esa_base;
    *len = 0;
    if (!dsp->echo_write) return;
    // The rest of this pass (a stored countdown of 0 runs 65,536 frames), then whole passes.
    const u32 pass_end = dsp->echo_pos + (dsp->echo_countdown != 0 ? dsp->echo_countdown : 0x10000u);
    const u32 frames = pass_end > dsp->echo_length ? pass_end : dsp->echo_length;
    *len = frames >= 0x4000 ? 0x10000 : frames * 4;
}
