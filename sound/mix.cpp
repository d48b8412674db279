// The shadow mixer's life and its per-sample mix of the eight voices.
#include "sound/mix.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "base/env.h"
#include "sound/dsp.h"

bool mix_wanted(const char* value) {
    return value != nullptr && std::strcmp(value, "0") != 0;
}

ShadowMixer* mix_create() {
    // The static local reads the environment once, on the first call; later changes to
    // KORVAL_AUDIO_SHADOW have no effect for the rest of the process.
    static const bool wanted = mix_wanted(env_text("KORVAL_AUDIO_SHADOW"));
    return wanted ? mix_new() : nullptr;
}

ShadowMixer* mix_new() {
    // The memory comes from malloc and no constructor runs, so mix_init must fill every field
    // before use.
    auto* mixer = static_cast<ShadowMixer*>(std::malloc(sizeof(ShadowMixer)));
    if (mixer == nullptr) return nullptr;
    mix_init(mixer);
    mixer->enabled = 1;
    mix_log(stderr,
            "[audio] SNES S-DSP shadow mixer ARMED (verified-enhancement; reverts to hardware mix on "
            "divergence)\n");
    return mixer;
}

void mix_init(ShadowMixer* mixer) {
    // Zeroing clears the windows, counters and flags, and leaves reason empty, meaning no pending
    // message. Gain 1.0 starts the shadow mix at unity, and required 1 lets the first good window
    // verify.
    std::memset(static_cast<void*>(mixer), 0, sizeof *mixer);
    mixer->gain = 1.0f;
    mixer->required = 1;
}

void mix_free(ShadowMixer* mixer) {
    std::free(mixer);
}

// The voice's sample between samples[i + 2] and samples[i + 3] by a Catmull-Rom cubic over
// samples[i + 1..i + 3] (the last point doubled), halved.
static float mix_voice_sample(const DspVoice& v) {
    // The position is fixed point: bits 12 and up give the index and bits 4 to 11 the fraction.
    // For example, 0x3480 gives i = 3 and t = 0x48 / 256 = 72 / 256, about 0.28.
    const u32 i = static_cast<u32>(v.position >> 12);
    const float t = static_cast<float>((v.position >> 4) & 0xFF) / 256.0f;
    const float p0 = v.samples[i + 1];
    const float p1 = v.samples[i + 2];
    const float p2 = v.samples[i + 3];
    const float p3 = p2;
    const float cubic = 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                                (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t * t);
    return cubic * 0.5f;
}

static i32 mix_to_i16(float x) {
    if (x >= 32767.0f) return 32767;
    if (x <= -32768.0f) return -32768;
    return static_cast<i32>(x);
}

void mix_sample(ShadowMixer* mixer, const DspState* dsp, i32 hw_left, i32 hw_right, i32* left,
                i32* right) {
    *left = hw_left;
    *right = hw_right;
    // The outputs already hold the hardware mix, so returning here leaves the hardware sound
    // unchanged.
    if (mixer == nullptr || !mixer->enabled) return;

    float l = 0.0f;
    float r = 0.0f;
    for (const DspVoice& v : dsp->voices) {
        const float x = v.non ? static_cast<float>(dsp->noise) : mix_voice_sample(v);
        // The envelope scales by 1/2048, voice volume by 1/64 and main volume by 1/128. For
        // example, env 1024 with vol_l 64 adds half of x to the left side before main volume.
        const float e = static_cast<float>(v.env) / 2048.0f * x;
        l += static_cast<float>(v.vol_l) / 64.0f * e;
        r += static_cast<float>(v.vol_r) / 64.0f * e;
    }
    l = l * static_cast<float>(dsp->mvol_l) / 128.0f * mixer->gain;
    r = r * static_cast<float>(dsp->mvol_r) / 128.0f * mixer->gain;

    // Both mixes are scaled to +-1.0. mix_compare may clear verified and fill reason; its return
    // value is not used here.
    mix_compare(mixer, static_cast<float>(hw_left) / 32768.0f, static_cast<float>(hw_right) / 32768.0f,
                l / 32768.0f, r / 32768.0f);

    if (mixer->reason[0] != '\0') {
        mix_log(stderr, "[audio] SNES S-DSP shadow DEGRADED: %s\n", mixer->reason);
        // Clearing the message makes it print once, not on every later sample.
        mixer->reason[0] = '\0';
    }
    // This is tested after the compare, so a mixer that loses verification hands back the hardware
    // mix on this same sample.
    if (mixer->enabled && mixer->verified) {
        *left = mix_to_i16(l);
        *right = mix_to_i16(r);
    }
}

void mix_format(char* buffer, u32 size, const char* format, ...) {
    if (buffer == nullptr || size == 0) return;
    if (size > MIX_REASON_LEN) size = MIX_REASON_LEN;
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, size, format, args);
    va_end(args);
}

void mix_log(std::FILE* stream, const char* format, ...) {
    if (stream == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stream, format, args);
    va_end(args);
    // Flushing makes each line appear at once, even on a buffered stream.
    std::fflush(stream);
}
