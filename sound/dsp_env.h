// A voice's envelope: ADSR (attack, decay, sustain) or GAIN, and release after key-off.
//
// Each voice counts its own samples towards the period of its current rate; a step is due when the
// count reaches or passes the period, so a rate shortened mid-count steps at once instead of waiting
// for the counter to wrap. The per-sample part is inline because it runs for every voice every
// sample, on the voice's live fields (sound/dsp_internal.h); the step itself lives in dsp_env.cpp.
#pragma once

#include "sound/dsp_internal.h"

// One envelope step of the voice's current mode from `env` in `state`, then the ADSR state change it
// causes: the new level in the low 16 bits, the new state above them.
u32 dsp_env_step(const DspVoice& v, u32 state, u32 env);

// One sample of the envelope. False when the voice sounds nothing this sample (its release went
// below 0).
__attribute__((always_inline)) inline bool dsp_env_run(const DspVoice& v, DspVoiceLive& st) {
    if (st.env_state == DSP_ENV_RELEASE) {
        const i32 e = st.env - 8;
        if (e < 0) {
            st.env = 0;
            return false;
        }
        st.env = static_cast<u16>(e);
        return true;
    }
    if (v.use_gain && v.gain_direct) {
        st.env = v.gain_level;
        return true;
    }
    u32 period;
    if (v.use_gain)
        period = v.gain_period;
    else if (st.env_state == DSP_ENV_ATTACK)
        period = v.attack_period;
    else if (st.env_state == DSP_ENV_DECAY)
        period = v.decay_period;
    else
        period = v.sustain_period;  // any other stored state counts as sustain
    const u32 count = st.env_counter + 1u;
    if (period == 0 || count < period) {
        st.env_counter = static_cast<u16>(count);
        return true;
    }
    st.env_counter = 0;
    const u32 stepped = dsp_env_step(v, st.env_state, st.env);
    st.env = static_cast<u16>(stepped);
    st.env_state = static_cast<u8>(stepped >> 16);
    return true;
}
