// A voice's envelope: ADSR (attack, decay, sustain) or GAIN, and release after key-off.
//
// Each voice counts its own samples towards the period of its current rate; a step is due when the
// count reaches or passes the period, so a rate shortened mid-count steps at once instead of waiting
// for the counter to wrap. The per-sample part is inline because it runs for every voice every
// sample; the step itself lives in dsp_env.cpp.
#pragma once

#include "sound/dsp.h"

// One envelope step of the voice's current mode, then the ADSR state change it causes.
void dsp_env_step(DspVoice& v);

// One sample of the envelope. False when the voice sounds nothing this sample (its release went
// below 0).
inline bool dsp_env_run(DspVoice& v) {
    if (v.env_state == DSP_ENV_RELEASE) {
        const i32 e = v.env - 8;
        if (e < 0) {
            v.env = 0;
            return false;
        }
        v.env = static_cast<u16>(e);
        return true;
    }
    if (v.use_gain && v.gain_direct) {
        v.env = v.gain_level;
        return true;
    }
    u32 period;
    if (v.use_gain)
        period = v.gain_period;
    else if (v.env_state == DSP_ENV_ATTACK)
        period = v.attack_period;
    else if (v.env_state == DSP_ENV_DECAY)
        period = v.decay_period;
    else
        period = v.sustain_period;  // any other stored state counts as sustain
    const u32 count = v.env_counter + 1u;
    if (period == 0 || count < period) {
        v.env_counter = static_cast<u16>(count);
        return true;
    }
    v.env_counter = 0;
    dsp_env_step(v);
    return true;
}
