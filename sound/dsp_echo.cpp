// The echo unit: a delay line of 4-byte stereo frames in audio RAM at ESA, (EDL & 15) x 512 frames
// long (16 ms per step of EDL), read through an 8-tap FIR filter and written back with the voices'
// echo input plus feedback.
#include "sound/dsp_internal.h"

// The FIR over both channels' histories: the oldest seven entries with C0-C6 summed and wrapped to
// 16 bits, plus the newest with C7 wrapped to 16 bits, the total clamped and its lowest bit
// cleared.
static void dsp_echo_fir(const DspState* dsp, u32 newest, i32* out_l, i32* out_r) {
    const i16* hl = dsp->fir_hist_l;
    const i16* hr = dsp->fir_hist_r;
    const i8* coef = dsp->fir_coef;
    i32 sl = 0;
    i32 sr = 0;
    for (u32 k = 0; k < 7; ++k) {
        const u32 j = (newest + 1 + k) & 7;
        sl += (hl[j] * coef[k]) >> 6;
        sr += (hr[j] * coef[k]) >> 6;
    }
    sl = static_cast<i16>(sl) + static_cast<i16>((hl[newest] * coef[7]) >> 6);
    sr = static_cast<i16>(sr) + static_cast<i16>((hr[newest] * coef[7]) >> 6);
    *out_l = dsp_clamp16(sl) & ~1;
    *out_r = dsp_clamp16(sr) & ~1;
}

void dsp_echo_run(DspState* dsp, const DspSums& sums, i32* fir_left, i32* fir_right) {
    u8* ram = dsp->ram;
    const u32 a = (dsp->esa_base + dsp->echo_pos * 4u) & 0xFFFF;
    const u32 idx = dsp->fir_index & 7;
    dsp->fir_hist_l[idx] = static_cast<i16>(static_cast<i16>(dsp_ram_word(ram, a)) >> 1);
    dsp->fir_hist_r[idx] = static_cast<i16>(static_cast<i16>(dsp_ram_word(ram, a + 2)) >> 1);

    i32 fl;
    i32 fr;
    dsp_echo_fir(dsp, idx, &fl, &fr);

    if (dsp->echo_write) {
        const i32 wl = dsp_clamp16(sums.echo_left + ((fl * dsp->efb) >> 7)) & ~1;
        const i32 wr = dsp_clamp16(sums.echo_right + ((fr * dsp->efb) >> 7)) & ~1;
        ram[a] = static_cast<u8>(wl);
        ram[(a + 1) & 0xFFFF] = static_cast<u8>(wl >> 8);
        ram[(a + 2) & 0xFFFF] = static_cast<u8>(wr);
        ram[(a + 3) & 0xFFFF] = static_cast<u8>(wr >> 8);
    }

    dsp->fir_index = static_cast<u8>((idx + 1) & 7);
    ++dsp->echo_pos;
    if (--dsp->echo_countdown == 0) {
        dsp->echo_pos = 0;
        dsp->echo_countdown = dsp->echo_length;
    }
    *fir_left = fl;
    *fir_right = fr;
}

void dsp_echo_run_batch(DspState* dsp, const i16* in_left, const i16* in_right, i16* fir_left,
                        i16* fir_right, u32 count) {
    u8* ram = dsp->ram;
    // Each history twice over, so that the eight taps from any start lie side by side: the oldest
    // at idx + 1, the newest at idx + 8.
    i16 hl[16];
    i16 hr[16];
    for (u32 k = 0; k < 8; ++k) {
        hl[k] = hl[k + 8] = dsp->fir_hist_l[k];
        hr[k] = hr[k + 8] = dsp->fir_hist_r[k];
    }
    i32 c[8];
    for (u32 k = 0; k < 8; ++k) c[k] = dsp->fir_coef[k];
    const u32 esa = dsp->esa_base;
    const bool write = dsp->echo_write != 0;
    const i32 efb = dsp->efb;
    u32 idx = dsp->fir_index & 7;
    u16 pos = dsp->echo_pos;
    u16 countdown = dsp->echo_countdown;
    for (u32 s = 0; s < count; ++s) {
        const u32 a = (esa + pos * 4u) & 0xFFFF;
        const i16 l = static_cast<i16>(static_cast<i16>(dsp_ram_word(ram, a)) >> 1);
        const i16 r = static_cast<i16>(static_cast<i16>(dsp_ram_word(ram, a + 2)) >> 1);
        hl[idx] = hl[idx + 8] = l;
        hr[idx] = hr[idx + 8] = r;
        const i16* tl = hl + idx + 1;
        const i16* tr = hr + idx + 1;
        i32 sl = 0;
        i32 sr = 0;
#pragma GCC unroll 7
        for (u32 k = 0; k < 7; ++k) {
            sl += (tl[k] * c[k]) >> 6;
            sr += (tr[k] * c[k]) >> 6;
        }
        sl = static_cast<i16>(sl) + static_cast<i16>((tl[7] * c[7]) >> 6);
        sr = static_cast<i16>(sr) + static_cast<i16>((tr[7] * c[7]) >> 6);
        const i32 fl = dsp_clamp16(sl) & ~1;
        const i32 fr = dsp_clamp16(sr) & ~1;
        if (write) {
            const i32 wl = dsp_clamp16(in_left[s] + ((fl * efb) >> 7)) & ~1;
            const i32 wr = dsp_clamp16(in_right[s] + ((fr * efb) >> 7)) & ~1;
            ram[a] = static_cast<u8>(wl);
            ram[(a + 1) & 0xFFFF] = static_cast<u8>(wl >> 8);
            ram[(a + 2) & 0xFFFF] = static_cast<u8>(wr);
            ram[(a + 3) & 0xFFFF] = static_cast<u8>(wr >> 8);
        }
        fir_left[s] = static_cast<i16>(fl);
        fir_right[s] = static_cast<i16>(fr);
        idx = (idx + 1) & 7;
        ++pos;
        if (--countdown == 0) {
            pos = 0;
            countdown = dsp->echo_length;
        }
    }
    for (u32 k = 0; k < 8; ++k) {
        dsp->fir_hist_l[k] = hl[k];
        dsp->fir_hist_r[k] = hr[k];
    }
    dsp->fir_index = static_cast<u8>(idx);
    dsp->echo_pos = pos;
    dsp->echo_countdown = countdown;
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
