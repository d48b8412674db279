// Sound output over SDL2's queued audio.
#include <cmath>
#include <cstdlib>

#include "host/platform/plat_audio.h"
#include "host/platform/plat_sdl.h"

// State of one open device: the SDL device id, the gain and ratio applied on each push, and the
// input position carried between pushes. plat_audio_open fills it with calloc, so next_pos starts
// at 0.
struct PlatAudio {
    SDL_AudioDeviceID device;
    float gain;
    double ratio;
    double next_pos;  // conversion position carried between pushes
};

PlatAudio* plat_audio_open(i32 rate) {
    const PlatSdl* api = plat_sdl();
    if (api == nullptr) return nullptr;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    want.samples = 512;
    SDL_AudioSpec have{};
    // The spec SDL reports back in `have` is not read again, so each push is queued in the
    // requested layout: 4 bytes a frame (two 16-bit channels), the size plat_audio_put multiplies
    // by.
    const SDL_AudioDeviceID dev = api->SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) return nullptr;
    auto* a = static_cast<PlatAudio*>(std::calloc(1, sizeof(PlatAudio)));
    if (a == nullptr) {
        api->SDL_CloseAudioDevice(dev);
        api->SDL_SetError("out of memory");
        return nullptr;
    }
    a->device = dev;
    a->gain = 1.0f;
    a->ratio = 1.0;
    return a;
}

void plat_audio_close(PlatAudio* audio) {
    if (audio == nullptr) return;
    plat_sdl()->SDL_CloseAudioDevice(audio->device);
    std::free(audio);
}

void plat_audio_resume(PlatAudio* audio) {
    if (audio != nullptr) plat_sdl()->SDL_PauseAudioDevice(audio->device, 0);
}

void plat_audio_set_gain(PlatAudio* audio, float gain) {
    if (audio == nullptr) return;
    // Example: a gain of 5.0 is stored as 4.0, and -1.0 is stored as 0.0.
    audio->gain = gain < 0.0f ? 0.0f : gain > 4.0f ? 4.0f : gain;
}

void plat_audio_set_ratio(PlatAudio* audio, float ratio) {
    if (audio == nullptr) return;
    audio->ratio = ratio < 0.125f ? 0.125 : ratio > 16.0f ? 16.0 : static_cast<double>(ratio);
}

// Rounds to the nearest integer, then saturates to the i16 range, so a gain above 1 clips instead
// of wrapping: 20000 at gain 2 gives 32767.
static i16 plat_audio_scale(double v) {
    v = std::nearbyint(v);
    return static_cast<i16>(v < -32768.0 ? -32768.0 : v > 32767.0 ? 32767.0 : v);
}

i32 plat_audio_convert(const i16* in, i32 frames, float gain, double ratio, double* next_pos, i16* out,
                       i32 out_max) {
    i32 n = 0;
    double pos = *next_pos;
    if (pos < 0.0) pos = 0.0;
    // Example: ratio 1.5, 4 input frames and next_pos 0 give outputs at positions 0, 1.5 and 3.0
    // (1.5 mixes frames 1 and 2 half and half), and the loop ends at 4.5.
    while (pos < frames && n < out_max) {
        const i32 i = static_cast<i32>(pos);
        const double frac = pos - i;
        const i32 j = i + 1 < frames ? i + 1 : i;  // the last frame of a push is held
        for (int c = 0; c < 2; ++c) {
            const double a = in[2 * i + c];
            const double b = in[2 * j + c];
            out[2 * n + c] = plat_audio_scale((a + (b - a) * frac) * gain);
        }
        ++n;
        pos += ratio;
    }
    *next_pos = pos >= frames ? pos - frames : pos;
    return n;
}

bool plat_audio_put(PlatAudio* audio, const i16* samples, i32 frames) {
    const PlatSdl* api = plat_sdl();
    if (audio == nullptr || frames <= 0) return true;
    // With gain 1 and ratio 1 the caller's frames are queued byte for byte, with no conversion.
    if (audio->gain == 1.0f && audio->ratio == 1.0)
        return api->SDL_QueueAudio(audio->device, samples, static_cast<u32>(frames) * 4) == 0;
    constexpr i32 CHUNK = 256;             // input frames converted at a time
    // Sizing: 256 input frames at the lowest ratio of 0.125 make at most 2048 output frames, plus
    // 2 for the carried fraction, in two channels each.
    static i16 out[2 * (CHUNK * 8 + 2)];   // room for a ratio down to 0.125
    bool ok = true;
    for (i32 start = 0; start < frames; start += CHUNK) {
        const i32 len = frames - start < CHUNK ? frames - start : CHUNK;
        const i32 made = plat_audio_convert(samples + 2 * start, len, audio->gain, audio->ratio,
                                            &audio->next_pos, out, CHUNK * 8 + 2);
        // A refused chunk marks the push as failed, but later chunks are still converted and
        // queued, so next_pos keeps advancing.
        if (made > 0 && api->SDL_QueueAudio(audio->device, out, static_cast<u32>(made) * 4) != 0) ok = false;
    }
    return ok;
}

u64 plat_audio_queued(PlatAudio* audio) {
    return audio != nullptr ? plat_sdl()->SDL_GetQueuedAudioSize(audio->device) : 0;
}
