// The voices: pitch (with modulation), BRR block fetches, Gaussian interpolation or noise, key-on
// and key-off, the envelope, and the main stereo sums. One sample of one voice is worked out by
// dsp_voice_sample, either for all eight voices of one output sample (dsp_voices_run) or for one
// voice over a run of samples (dsp_voice_run_batch), where its changing fields stay in registers. A
// voice that plays plainly through a run (no keys, noise or modulation) has the run's blocks decoded
// first, one after another, and its samples worked out across them in long steady stretches
// (dsp_voice_run_ahead).
#include <algorithm>
#include <cstring>

#include "sound/dsp_env.h"
#include "sound/dsp_internal.h"

// The pitch step of a voice with pitch modulation, from the previous voice's output.
__attribute__((always_inline)) static inline i32 dsp_voice_modulate(i32 pitch, i32 prev_out) {
    const i32 step = (((prev_out >> 4) + 0x400) * pitch) >> 10;
    return step > 0x3FFF ? 0x3FFF : step;
}

// A key-on taken, on the record: the voice restarts its sample from the start word of its directory
// entry, with the filter history and the decoded samples cleared and the first block decoded at
// once (dsp_voice_keys restarts the position and the envelope).
__attribute__((noinline)) static void dsp_voice_key_on(DspState* dsp, DspVoice& v) {
    const u32 x = static_cast<u32>(&v - dsp->voices);
    v.key_on = 0;
    v.brr_flags = 0;
    v.brr_addr = dsp_dir_word(dsp, v.srcn, 0);
    v.brr_p1 = 0;
    v.brr_p2 = 0;
    v.samples[0] = 0;
    v.samples[1] = 0;
    v.samples[2] = 0;
    dsp_brr_block(dsp, v, x, v.samples + 3);  // no end bit before it, so no release
}

// The keys of one key-taking sample: KOFF releases the voice and drops a pending key-on; otherwise
// a pending key-on is taken, with the position at 0 and the envelope from 0 in attack with its
// counter at 0. True when the voice was keyed on: its key-on sample sounds nothing, and the envelope
// runs from the next one.
__attribute__((always_inline)) static inline bool dsp_voice_keys(DspState* dsp, DspVoice& v,
                                                                 DspVoiceLive& st) {
    if (v.key_off) {
        st.env_state = DSP_ENV_RELEASE;
        v.key_on = 0;
        return false;
    }
    if (!v.key_on) return false;
    dsp_voice_key_on(dsp, v);
    st.position = 0;
    st.env = 0;
    st.env_counter = 0;
    st.env_state = DSP_ENV_ATTACK;
    return true;
}

// One sample of voice x moved on by `step`: its output, with its changing fields in `st`.
__attribute__((always_inline)) static inline i32 dsp_voice_sample(DspState* dsp, DspVoice& v, u32 x,
                                                                  DspVoiceLive& st, i32 step,
                                                                  bool take_keys, bool soft_reset,
                                                                  i32 noise) {
    const u32 pos = st.position + static_cast<u32>(step);
    if (pos > 0xFFFF) [[unlikely]] {
        if (dsp_brr_next(dsp, v, x)) {
            st.env_state = DSP_ENV_RELEASE;
            st.env = 0;
        }
    }
    st.position = pos & 0xFFFF;

    const bool keyed = take_keys && dsp_voice_keys(dsp, v, st);
    if (soft_reset) {
        st.env_state = DSP_ENV_RELEASE;
        st.env = 0;
        return 0;
    }
    if (keyed) return 0;
    // The sample (noise or the interpolation at the new position) is only worked out when it is
    // heard: with the envelope at 0 the voice's output is 0 anyway.
    if (!dsp_env_run(v, st) || st.env == 0) return 0;
    const i32 sample = v.non ? noise : dsp_interpolate(v.samples, st.position);
    return (st.env * sample) >> 11;
}

static DspVoiceLive dsp_voice_load(const DspVoice& v) {
    return DspVoiceLive{v.position, v.env, v.env_counter, v.env_state};
}

static void dsp_voice_store(DspVoice& v, const DspVoiceLive& st) {
    v.position = static_cast<u16>(st.position);
    v.env = st.env;
    v.env_counter = st.env_counter;
    v.env_state = st.env_state;
}

// The voices of one sample under soft reset: all silent at 0 in release, so the previous voice's
// output that pitch modulation reads is 0 as well; positions, blocks and key-ons still move.
static DspSums dsp_voices_silent(DspState* dsp, bool take_keys) {
    for (u32 x = 0; x < 8; ++x) {
        DspVoice& v = dsp->voices[x];
        const i32 step = x != 0 && v.pmon ? dsp_voice_modulate(v.pitch, 0) : v.pitch;
        const u32 pos = v.position + static_cast<u32>(step);
        if (pos > 0xFFFF) [[unlikely]] dsp_brr_next(dsp, v, x);
        v.position = static_cast<u16>(pos);
        if (take_keys && (v.key_on || v.key_off)) [[unlikely]] {
            // dsp_voice_keys on the record (its live fields in registers cost the loop here), with
            // the envelope held at 0 below.
            if (v.key_off) {
                v.key_on = 0;
            } else {
                dsp_voice_key_on(dsp, v);
                v.position = 0;
                v.env_counter = 0;
            }
        }
        v.env_state = DSP_ENV_RELEASE;
        v.env = 0;
        v.out = 0;
        dsp->regs[x * 16 + DSP_V_ENVX] = 0;
        dsp->regs[x * 16 + DSP_V_OUTX] = 0;
    }
    return DspSums{0, 0, 0, 0};
}

DspSums dsp_voices_run(DspState* dsp) {
    // Read once: the byte stores below could alias them as far as the compiler knows.
    const bool take_keys = (dsp->key_phase & 1) != 0;
    const bool soft_reset = dsp->soft_reset != 0;
    if (soft_reset) return dsp_voices_silent(dsp, take_keys);
    const i32 noise = dsp->noise;
    u8* regs = dsp->regs;
    i32 l = 0;
    i32 r = 0;
    i32 el = 0;
    i32 er = 0;
    i32 prev_out = 0;
    for (u32 x = 0; x < 8; ++x) {
        DspVoice& v = dsp->voices[x];
        const i32 step = x != 0 && v.pmon ? dsp_voice_modulate(v.pitch, prev_out) : v.pitch;
        DspVoiceLive st = dsp_voice_load(v);
        const i32 out = dsp_voice_sample(dsp, v, x, st, step, take_keys, soft_reset, noise);
        dsp_voice_store(v, st);

        // The same scaled output feeds the main mix and, for EON voices, the echo input.
        const i32 sl = (v.vol_l * out) >> 6;
        const i32 sr = (v.vol_r * out) >> 6;
        const bool eon = v.eon != 0;
        v.out = static_cast<i16>(out);
        prev_out = v.out;
        regs[x * 16 + DSP_V_ENVX] = static_cast<u8>(st.env >> 4);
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

// Samples between envelope steps of the voice's rate in `state` (counting as in dsp_env_run), or
// past any count when the rate never steps; meaningless in release and under direct GAIN.
static u32 dsp_voice_period(const DspVoice& v, u32 state) {
    u32 period;
    if (v.use_gain)
        period = v.gain_period;
    else if (state == DSP_ENV_ATTACK)
        period = v.attack_period;
    else if (state == DSP_ENV_DECAY)
        period = v.decay_period;
    else
        period = v.sustain_period;
    return period != 0 ? period : 0x10001;
}

// One sample of the envelope of a voice with no keys to take (dsp_env_run with the period at hand).
__attribute__((always_inline)) static inline void dsp_voice_env_sample(const DspVoice& v, bool direct,
                                                                       u32 gain_level, u32& env, u16& counter,
                                                                       u32& state, u32& period) {
    if (state == DSP_ENV_RELEASE) {
        env = env >= 8 ? env - 8 : 0;
    } else if (direct) {
        env = gain_level;
    } else {
        const u32 c = counter + 1u;
        if (c < period) {
            counter = static_cast<u16>(c);
        } else {
            counter = 0;
            const u32 stepped = dsp_env_step(v, state, env);
            env = stepped & 0xFFFF;
            state = stepped >> 16;
            period = dsp_voice_period(v, state);
        }
    }
}

// Samples s .. s + run - 1 of a voice whose position stays within the samples at hand (its block,
// or the blocks decoded ahead) and whose envelope does not step: in release the level falls by 8 a sample; otherwise it is `level` throughout.
template <bool Noise>
static inline void dsp_voice_steady(const i16* samples, u32 s, u32 run, u32 pitch, u32& position, u32& env,
                                    bool release, u32 level, const i16* noise, i16* out) {
    const u32 end = s + run;
    if (!release) env = level;
    if (env == 0) {
        // Silent: nothing to work out but where the position ends.
        for (u32 k = s; k < end; ++k) out[k] = 0;
        position += run * pitch;
        return;
    }
    if constexpr (!Noise) {
        dsp_steady_kernel()(samples, position, pitch, env, release ? 8 : 0, run, out + s);
        position += run * pitch;
        if (release) env = env >= 8 * run ? env - 8 * run : 0;
        return;
    }
    if (release) {
        for (u32 k = s; k < end; ++k) {
            position += pitch;
            env = env >= 8 ? env - 8 : 0;
            const i32 sample = Noise ? noise[k] : dsp_interpolate(samples, position);
            out[k] = static_cast<i16>(env != 0 ? (static_cast<i32>(env) * sample) >> 11 : 0);
        }
        return;
    }
    for (u32 k = s; k < end; ++k) {
        position += pitch;
        const i32 sample = Noise ? noise[k] : dsp_interpolate(samples, position);
        out[k] = static_cast<i16>((static_cast<i32>(level) * sample) >> 11);
    }
}

// A voice with no key pending and no soft reset over a run of samples: dsp_voice_sample with what
// cannot happen taken out and the envelope's period kept at hand. Without pitch modulation, the
// stretches between block decodes and envelope steps go through dsp_voice_steady.
template <bool Modulated, bool Noise>
static void dsp_voice_run_plain(DspState* dsp, DspVoice& v, u32 x, u32 count, const i16* noise,
                                const i16* prev_out, i16* out) {
    const i32 pitch = v.pitch;
    const bool direct = v.use_gain && v.gain_direct;
    const u32 gain_level = v.gain_level;
    u32 position = v.position;
    u32 env = v.env;
    u16 counter = v.env_counter;
    u32 state = v.env_state;
    u32 period = dsp_voice_period(v, state);
    for (u32 s = 0; s < count; ++s) {
        if constexpr (!Modulated) {
            // The samples before the next block or envelope step go at once.
            u32 run = count - s;
            if (pitch != 0) run = std::min(run, (0xFFFF - position) / static_cast<u32>(pitch));
            if (state != DSP_ENV_RELEASE && !direct) {
                const u32 c = counter + 1u;
                run = std::min(run, c < period ? period - c : 0u);
            }
            if (run != 0) {
                dsp_voice_steady<Noise>(v.samples, s, run, static_cast<u32>(pitch), position, env,
                                        state == DSP_ENV_RELEASE, direct ? gain_level : env, noise, out);
                if (state != DSP_ENV_RELEASE && !direct) counter = static_cast<u16>(counter + run);
                s += run - 1;
                continue;
            }
        }
        const i32 step = Modulated ? dsp_voice_modulate(pitch, prev_out[s]) : pitch;
        position += static_cast<u32>(step);
        if (position > 0xFFFF) [[unlikely]] {
            if (dsp_brr_next(dsp, v, x)) {
                state = DSP_ENV_RELEASE;
                env = 0;
            }
            position &= 0xFFFF;
        }
        dsp_voice_env_sample(v, direct, gain_level, env, counter, state, period);
        i32 o = 0;
        if (env != 0) {
            const i32 sample = Noise ? noise[s] : dsp_interpolate(v.samples, position);
            o = (static_cast<i32>(env) * sample) >> 11;
        }
        out[s] = static_cast<i16>(o);
    }
    v.position = static_cast<u16>(position);
    v.env = static_cast<u16>(env);
    v.env_counter = counter;
    v.env_state = static_cast<u8>(state);
}

// A voice under soft reset with no key-on pending, over a run of samples: silent at 0 in release,
// so pitch modulation (from a silent voice as well) gives its own pitch, at most $3FFF; the position
// moves on and the blocks it passes are decoded, one per overflow.
static void dsp_voice_run_reset(DspState* dsp, DspVoice& v, u32 x, u32 count, i16* out) {
    u32 step = v.pitch;
    if (x != 0 && v.pmon && step > 0x3FFF) step = 0x3FFF;
    const u32 total = v.position + count * step;  // each sample overflows at most once
    for (u32 d = total >> 16; d > 0; --d) dsp_brr_next(dsp, v, x);
    v.position = static_cast<u16>(total);
    v.env_state = DSP_ENV_RELEASE;
    v.env = 0;
    v.out = 0;
    dsp->regs[x * 16 + DSP_V_ENVX] = 0;
    dsp->regs[x * 16 + DSP_V_OUTX] = 0;
    std::memset(out, 0, count * sizeof(i16));
}

// The voice's output and envelope registers after a run whose last output is `last`.
static void dsp_voice_run_end(DspState* dsp, u32 x, i32 last) {
    DspVoice& v = dsp->voices[x];
    v.out = static_cast<i16>(last);
    dsp->regs[x * 16 + DSP_V_ENVX] = static_cast<u8>(v.env >> 4);
    dsp->regs[x * 16 + DSP_V_OUTX] = static_cast<u8>(last >> 7);
}

// A voice's blocks for a whole run, decoded before its samples are worked out: its 19 samples, then
// each block's 16 after them, so that with `position` counted on past $FFFF (16 samples a block) the
// interpolation reads them as if each block had been decoded in its turn.
constexpr u32 DSP_AHEAD_BLOCKS = 64;  // the most a run of DSP_BATCH samples at pitch $3FFF decodes
struct DspAhead {
    u32 blocks;   // decoded for the run
    u32 release;  // the first of them (from 1) whose fetch ended the sample without a loop; 0 none
    alignas(32) i16 samples[19 + 16 * DSP_AHEAD_BLOCKS];
};

// The blocks of voice x's next `count` samples into `ahead`.
static void dsp_voice_decode_ahead(DspState* dsp, u32 x, u32 count, DspAhead& ahead) {
    DspVoice& v = dsp->voices[x];
    ahead.blocks = (v.position + count * v.pitch) >> 16;
    ahead.release = 0;
    std::memcpy(ahead.samples, v.samples, sizeof v.samples);
    for (u32 j = 1; j <= ahead.blocks; ++j)
        if (dsp_brr_block(dsp, v, x, ahead.samples + 3 + 16 * j) && ahead.release == 0) ahead.release = j;
}

// A voice with no keys to take, no noise and no pitch modulation, its pitch within 14 bits, over
// `count` samples with its blocks decoded ahead: as dsp_voice_run_plain would run it.
static void dsp_voice_run_ahead(DspState* dsp, DspVoice& v, u32 x, u32 count, i16* out) {
    DspAhead ahead;
    dsp_voice_decode_ahead(dsp, x, count, ahead);
    const u32 pitch = v.pitch;
    const bool direct = v.use_gain && v.gain_direct;
    const u32 gain_level = v.gain_level;
    const u32 start = v.position;
    u32 position = start;
    u32 env = v.env;
    u16 counter = v.env_counter;
    u32 state = v.env_state;
    u32 period = dsp_voice_period(v, state);
    // The sample whose block fetch ends the sample without a loop: the first k with start + (k + 1)
    // * pitch at or past the block's start (a pitch of 0 fetches nothing).
    const u32 released = ahead.release != 0 ? ((ahead.release << 16) - start + pitch - 1) / pitch - 1 : count;
    for (u32 s = 0; s < released;) {
        // The samples before the next envelope step go at once.
        u32 run = released - s;
        if (state != DSP_ENV_RELEASE && !direct) {
            const u32 c = counter + 1u;
            run = std::min(run, c < period ? period - c : 0u);
        }
        if (run != 0) {
            dsp_voice_steady<false>(ahead.samples, s, run, pitch, position, env, state == DSP_ENV_RELEASE,
                                    direct ? gain_level : env, nullptr, out);
            if (state != DSP_ENV_RELEASE && !direct) counter = static_cast<u16>(counter + run);
            s += run;
            continue;
        }
        position += pitch;
        dsp_voice_env_sample(v, direct, gain_level, env, counter, state, period);
        out[s] = static_cast<i16>(env != 0 ? (static_cast<i32>(env) * dsp_interpolate(ahead.samples, position)) >> 11
                                           : 0);
        ++s;
    }
    if (released < count) {
        // Released at 0 on that sample's fetch: silent from there on.
        std::memset(out + released, 0, (count - released) * sizeof(i16));
        state = DSP_ENV_RELEASE;
        env = 0;
    }
    std::memcpy(v.samples, ahead.samples + 16 * ahead.blocks, sizeof v.samples);
    v.position = static_cast<u16>(start + count * pitch);
    v.env = static_cast<u16>(env);
    v.env_counter = counter;
    v.env_state = static_cast<u8>(state);
}

bool dsp_voice_run_batch(DspState* dsp, u32 x, u32 count, u32 key_phase, const i16* noise,
                         const i16* prev_out, i16* out) {
    DspVoice& v = dsp->voices[x];
    if (dsp->soft_reset && !v.key_on) {
        dsp_voice_run_reset(dsp, v, x, count, out);
        return false;
    }
    // Released at 0 with no key-on to come: silent throughout.
    const bool silent = !v.key_on && v.env_state == DSP_ENV_RELEASE && v.env == 0;
    const bool modulated = x != 0 && v.pmon;
    // A voice held released by KOFF takes nothing from its keys: they only release it again.
    if (!v.key_on && (!v.key_off || v.env_state == DSP_ENV_RELEASE) && !dsp->soft_reset) {
        if (!modulated && !v.non && !(v.brr_flags & DSP_BRR_UNKEYED) && v.pitch <= 0x3FFF) {
            dsp_voice_run_ahead(dsp, v, x, count, out);
        } else if (modulated) {
            if (v.non)
                dsp_voice_run_plain<true, true>(dsp, v, x, count, noise, prev_out, out);
            else
                dsp_voice_run_plain<true, false>(dsp, v, x, count, noise, prev_out, out);
        } else {
            if (v.non)
                dsp_voice_run_plain<false, true>(dsp, v, x, count, noise, prev_out, out);
            else
                dsp_voice_run_plain<false, false>(dsp, v, x, count, noise, prev_out, out);
        }
        dsp_voice_run_end(dsp, x, out[count - 1]);
        return !silent;
    }
    const bool soft_reset = dsp->soft_reset != 0;
    const i32 pitch = v.pitch;
    // Keys only change by register writes and by the key-on itself, so a voice with neither
    // pending takes none in the whole run.
    const bool keys = v.key_on || v.key_off;
    DspVoiceLive st = dsp_voice_load(v);
    for (u32 s = 0; s < count; ++s) {
        const i32 step = modulated ? dsp_voice_modulate(pitch, prev_out[s]) : pitch;
        const bool take_keys = keys && ((key_phase ^ s) & 1) != 0;
        out[s] = static_cast<i16>(dsp_voice_sample(dsp, v, x, st, step, take_keys, soft_reset, noise[s]));
    }
    dsp_voice_store(v, st);
    dsp_voice_run_end(dsp, x, out[count - 1]);
    return true;
}
