// The noise generator: a 15-bit feedback shift register stepped at the FLG rate, heard by the
// voices whose NON bit is set.
#include "sound/dsp_internal.h"

void dsp_noise_run(DspState* dsp) {
    const u32 period = dsp->noise_period;
    if (period == 0) return;
    const u32 count = dsp->noise_counter + 1u;
    if (count < period) {
        dsp->noise_counter = static_cast<u16>(count);
        return;
    }
    dsp->noise_counter = 0;
    u32 reg = static_cast<u16>(dsp->noise) & 0x7FFF;
    const u32 feedback = (reg ^ (reg >> 1)) & 1;
    reg = (reg >> 1) | (feedback << 14);
    dsp->noise = static_cast<i16>(static_cast<i16>(reg << 1) >> 1);  // sign-extended from 15 bits
}
