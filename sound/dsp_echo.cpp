// The echo unit: a delay line of 4-byte stereo frames in audio RAM at ESA, (EDL & 15) x 512 frames
// long (16 ms per step of EDL), read through an 8-tap FIR filter and written back with the voices'
// echo input plus feedback.
#include "sound/dsp_internal.h"

// The FIR over one channel's history: the oldest seven entries with C0-C6 summed and wrapped to
// 16 bits, plus the newest with C7, clamped, lowest bit cleared.
static i32 dsp_echo_fir(const i16* hist, const i8* coef, u32 newest) {
    i32 sum = 0;
    for (u32 k = 0; k < 7; ++k) sum += (hist[(newest + 1 + k) & 7] * coef[k]) >> 6;
    sum = static_cast<i16>(sum);
    sum += static_cast<i16>((hist[newest & 7] * coef[7]) >> 6);
    return dsp_clamp16(sum) & ~1;
}

void dsp_echo_run(DspState* dsp, const DspSums& sums, i32* fir_left, i32* fir_right) {
    u8* ram = dsp->ram;
    const u32 a = (dsp->esa_base + dsp->echo_pos * 4u) & 0xFFFF;
    const u32 idx = dsp->fir_index & 7;
    dsp->fir_hist_l[idx] = static_cast<i16>(static_cast<i16>(dsp_ram_word(ram, a)) >> 1);
    dsp->fir_hist_r[idx] = static_cast<i16>(static_cast<i16>(dsp_ram_word(ram, a + 2)) >> 1);

    const i32 fl = dsp_echo_fir(dsp->fir_hist_l, dsp->fir_coef, idx);
    const i32 fr = dsp_echo_fir(dsp->fir_hist_r, dsp->fir_coef, idx);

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
