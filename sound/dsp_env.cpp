#include "sound/dsp_env.h"

// Exponential decrease: env - 1 - ((env - 1) >> 8), arithmetic shift; 0 stays 0.
static i32 dsp_env_exp_down(i32 env) {
    return env - 1 - ((env - 1) >> 8);
}

void dsp_env_step(DspVoice& v) {
    i32 env = v.env;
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
    } else if (v.env_state == DSP_ENV_ATTACK) {
        env += v.attack_period == 1 ? 1024 : 32;
    } else {
        env = dsp_env_exp_down(env);
    }
    if (env > 0x7FF) env = 0x7FF;
    v.env = static_cast<u16>(env);

    if (v.env_state == DSP_ENV_ATTACK && env >= 0x7E0)
        v.env_state = DSP_ENV_DECAY;
    else if (v.env_state == DSP_ENV_DECAY && env < v.sustain_boundary)
        v.env_state = DSP_ENV_SUSTAIN;
}
