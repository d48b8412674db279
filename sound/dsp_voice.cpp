// The eight voices of one sample: pitch (with modulation), BRR block fetches, Gaussian
// interpolation or noise, key-on and key-off, the envelope, and the main stereo sums.
#include "sound/dsp_env.h"
#include "sound/dsp_internal.h"
#include "sound/dsp_tables.h"

// The 4-tap Gaussian interpolation around the voice's position, halved to 15 bits.
__attribute__((always_inline)) static inline i32 dsp_voice_interpolate(const DspVoice& v) {
    const u32 i = static_cast<u32>(v.position >> 12);  // 0-15, so samples[i + 3] is in range
    const u32 f = (v.position >> 4) & 0xFF;
    const i16* s = v.samples + i;
    const i16* g = DSP_GAUSS_BY_FRACTION[f].w;
    i32 t = (g[0] * s[0]) >> 10;
    t += (g[1] * s[1]) >> 10;
    t += (g[2] * s[2]) >> 10;
    t = static_cast<i16>(t);
    t += (g[3] * s[3]) >> 10;
    return dsp_clamp16(t) >> 1;
}

// A key-on taken: the voice starts its sample from the directory entry, with the envelope at 0 in
// attack. Position, filter history and envelope counter stay as they are, so the first block of the
// new sample is decoded when the position next overflows.
static void dsp_voice_key_on(DspState* dsp, DspVoice& v) {
    v.key_on = 0;
    v.brr_flags = 0;
    v.brr_addr = dsp_dir_word(dsp, v.srcn, 0);
    for (i16& s : v.samples) s = 0;
    v.env_state = DSP_ENV_ATTACK;
    v.env = 0;
}

DspSums dsp_voices_run(DspState* dsp) {
    // Read once: the byte stores below could alias them as far as the compiler knows.
    const bool take_keys = (dsp->key_phase & 1) != 0;
    const bool soft_reset = dsp->soft_reset != 0;
    const i32 noise = dsp->noise;
    u8* regs = dsp->regs;
    i32 l = 0;
    i32 r = 0;
    i32 el = 0;
    i32 er = 0;
    i32 prev_out = 0;
    for (u32 x = 0; x < 8; ++x) {
        DspVoice& v = dsp->voices[x];

        i32 step = v.pitch;
        if (x != 0 && v.pmon) {
            step = (((prev_out >> 4) + 0x400) * step) >> 10;
            if (step > 0x3FFF) step = 0x3FFF;
        }
        const i32 pos = v.position + step;
        if (pos > 0xFFFF) dsp_brr_decode(dsp, x);
        v.position = static_cast<u16>(pos);

        // The sample (noise or the interpolation at the new position) is only worked out when it is
        // heard: with the envelope at 0 the voice's output is 0 anyway. A key-on clears the samples,
        // so a keyed voice takes its sample first.
        i32 sample = 0;
        bool have_sample = false;
        if (take_keys) {
            if (v.key_off) {
                v.env_state = DSP_ENV_RELEASE;
            } else if (v.key_on) {
                sample = v.non ? noise : dsp_voice_interpolate(v);
                have_sample = true;
                dsp_voice_key_on(dsp, v);
            }
        }

        i32 out = 0;
        if (soft_reset) {
            v.env_state = DSP_ENV_RELEASE;
            v.env = 0;
        } else if (dsp_env_run(v) && v.env != 0) {
            if (!have_sample) sample = v.non ? noise : dsp_voice_interpolate(v);
            out = (v.env * sample) >> 11;
        }

        // The same scaled output feeds the main mix and, for EON voices, the echo input.
        const i32 sl = (v.vol_l * out) >> 6;
        const i32 sr = (v.vol_r * out) >> 6;
        const bool eon = v.eon != 0;
        v.out = static_cast<i16>(out);
        prev_out = v.out;
        regs[x * 16 + DSP_V_ENVX] = static_cast<u8>(v.env >> 4);
        regs[x * 16 + DSP_V_OUTX] = static_cast<u8>(out >> 7);

        l = dsp_clamp16(l + sl);
        r = dsp_clamp16(r + sr);
        if (eon) {
            el = dsp_clamp16(el + sl);
            er = dsp_clamp16(er + sr);
        }
    }
    return DspSums{l, r, el, er};
}
