// The noise generator: a 15-bit feedback shift register stepped at the FLG rate, heard by the
// voices whose NON bit is set.
#include "sound/dsp_internal.h"

// The register's next value, sign-extended from 15 bits.
static inline i16 dsp_noise_next(i16 noise) {
    u32 reg = static_cast<u16>(noise) & 0x7FFF;
    const u32 feedback = (reg ^ (reg >> 1)) & 1;
    reg = (reg >> 1) | (feedback << 14);
    return static_cast<i16>(static_cast<i16>(reg << 1) >> 1);
}

void dsp_noise_run(DspState* dsp) {
    const u32 period = dsp->noise_period;
    if (period == 0) return;
    const u32 count = dsp->noise_counter + 1u;
    if (count < period) {
        dsp->noise_counter = static_cast<u16>(count);
        return;
    }
    dsp->noise_counter = 0;
    dsp->noise = dsp_noise_next(dsp->noise);
}

void dsp_noise_run_samples(DspState* dsp, i16* heard, u32 samples) {
    const u32 period = dsp->noise_period;
    if (period == 0) {
        if (heard != nullptr)
            for (u32 s = 0; s < samples; ++s) heard[s] = dsp->noise;
        return;
    }
    u32 counter = dsp->noise_counter;
    i16 noise = dsp->noise;
    for (u32 s = 0; s < samples; ++s) {
        if (heard != nullptr) heard[s] = noise;
        if (++counter >= period) {
            counter = 0;
            noise = dsp_noise_next(noise);
        }
    }
    dsp->noise_counter = static_cast<u16>(counter);
    dsp->noise = noise;
}
