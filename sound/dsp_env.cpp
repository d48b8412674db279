#include "sound/dsp_env.h"

// Exponential decrease: env - 1 - ((env - 1) >> 8), arithmetic shift; 0 stays 0.
static i32 dsp_env_exp_down(i32 env) {
    return env - 1 - ((env - 1) >> 8);
}

u32 dsp_env_step(const DspVoice& v, u32 state, u32 level) {
    i32 env = static_cast<i32>(level);
    if (v.use_gain) {
        switch (v.gain_mode & 3) {
        case 0:  // linear decrease
            env = env >= 32 ? env - 32 : 0;
            break;
        case 1:  // exponential decrease
            env = dsp_env_exp_down(env);
            break;
        case 2:  // linear increase
            env += 32;
            break;
        default:  // bent increase
            env += env < 0x600 ? 32 : 8;
            break;
        }
    } else if (state == DSP_ENV_ATTACK) {
        env += v.attack_period == 1 ? 1024 : 32;
    } else {
        env = dsp_env_exp_down(env);
    }
    if (env > 0x7FF) env = 0x7FF;

    // Attack ends at $7E0; decay ends as soon as the level's top three bits equal the sustain level
    // (so at once when the attack ends at sustain level 7), and a decay that starts below its level
    // goes on towards 0.
    if (state == DSP_ENV_ATTACK && env >= 0x7E0) state = DSP_ENV_DECAY;
    if (state == DSP_ENV_DECAY && (static_cast<u32>(env) | 0xFF) + 1 == v.sustain_boundary)
        state = DSP_ENV_SUSTAIN;
    return static_cast<u32>(env) | state << 16;
}
