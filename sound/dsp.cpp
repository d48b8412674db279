// The DSP's life (create, reset, free) and the order of work inside one output sample.
#include "sound/dsp.h"

#include <cstdlib>
#include <cstring>

#include "sound/dsp_internal.h"
#include "sound/mix.h"

DspState* dsp_create(u8* ram) {
    // calloc zeroes the record, but dsp_reset is still needed to set the nonzero start state.
    auto* dsp = static_cast<DspState*>(std::calloc(1, sizeof(DspState)));
    if (dsp == nullptr) return nullptr;
    dsp->ram = ram;
    // Null here leaves the DSP working without a shadow mixer.
    dsp->shadow = mix_create();
    return dsp;
}

void dsp_free(DspState* dsp) {
    if (dsp == nullptr) return;
    mix_free(dsp->shadow);
    std::free(dsp);
}

void dsp_reset(DspState* dsp) {
    u8* ram = dsp->ram;
    ShadowMixer* shadow = dsp->shadow;
    // The wipe also empties the ring (ring_write = ring_read = 0); ram and shadow are saved around
    // it.
    std::memset(static_cast<void*>(dsp), 0, sizeof *dsp);
    dsp->ram = ram;
    dsp->shadow = shadow;
    dsp->regs[DSP_ENDX] = 0xFF;
    for (DspVoice& v : dsp->voices) v.brr_flags = DSP_BRR_UNKEYED;
    dsp->mute = 1;
    dsp->soft_reset = 1;
    dsp->noise = -16384;  // the 15-bit register at $4000
    dsp->echo_length = 1;
    // With a countdown of 1, the echo position wraps after the first frame.
    dsp->echo_countdown = 1;
}

void dsp_run_sample(DspState* dsp) {
    const DspSums sums = dsp_voices_run(dsp);

    // Master volume is signed 8-bit, scaled by 1/128: 127 * 1000 >> 7 = 992.
    i32 l = dsp_clamp16((dsp->mvol_l * sums.left) >> 7);
    i32 r = dsp_clamp16((dsp->mvol_r * sums.right) >> 7);
    if (dsp->shadow != nullptr) mix_sample(dsp->shadow, dsp, l, r, &l, &r);

    // An echo that neither writes nor is heard only moves on.
    i32 fl = 0;
    i32 fr = 0;
    if (dsp->echo_write || (!dsp->mute && (dsp->evol_l != 0 || dsp->evol_r != 0)))
        dsp_echo_run(dsp, sums, &fl, &fr);
    else
        dsp_echo_skip(dsp, 1);

    // Mute silences only the output; the echo and noise above and below still advance.
    if (dsp->mute) {
        l = 0;
        r = 0;
    } else {
        l = dsp_clamp16(l + ((fl * dsp->evol_l) >> 7));
        r = dsp_clamp16(r + ((fr * dsp->evol_r) >> 7));
    }

    dsp_noise_run(dsp);
    dsp_ring_push(dsp, static_cast<i16>(l), static_cast<i16>(r));
    dsp->key_phase = static_cast<u8>((dsp->key_phase ^ 1) & 1);
}
