// Audio output.
#include "host/audio_out.h"

#include <cstdio>
#include <cstring>

#include "base/env.h"
#include "host/frame_hook.h"
#include "host/platform/plat_audio.h"
#include "host/runtime.h"
#include "host/settings/settings.h"
#include "machine/machine.h"
#include "sound/dsp.h"

// Kept as a double so that the fraction of a cycle carries from frame to frame. At 60 frames a
// second each frame adds 17066.67 cycles, and only the call to bus_apu_run_to truncates the total.
double audio_cycle_target = 0.0;

bool audio_open() {
    host_audio_stream = plat_audio_open(AUDIO_RATE);
    if (host_audio_stream == nullptr) return false;
    // This is AUDIO_START_SILENCE_BYTES / 2 samples, put as / 4 stereo frames of two 16-bit
    // samples: 1600 frames, which is 50 ms at 32000 Hz, queued before the stream resumes.
    static const i16 silence[AUDIO_START_SILENCE_BYTES / 2] = {};
    plat_audio_put(host_audio_stream, silence, static_cast<i32>(AUDIO_START_SILENCE_BYTES / 4));
    plat_audio_resume(host_audio_stream);
    return true;
}

void audio_apply_volume() {
    // A Volume of 75 gives a gain of 0.75; before the stream opens, nothing is set.
    if (host_audio_stream != nullptr) plat_audio_set_gain(host_audio_stream, static_cast<float>(host_settings.Volume) / 100.0f);
}

// Appends the frames to the --wav file as little-endian 16-bit stereo.
static void audio_wav_append(const StereoFrame* frames, i32 count) {
    // Sized for the most frames one audio_frame call fetches; the cast to u16 keeps each sample's
    // two's-complement bits, written low byte first.
    u8 bytes[AUDIO_FRAMES_PER_CALL * 4];
    for (i32 i = 0; i < count; ++i) {
        const u16 l = static_cast<u16>(frames[i].left);
        const u16 r = static_cast<u16>(frames[i].right);
        bytes[4 * i + 0] = static_cast<u8>(l);
        bytes[4 * i + 1] = static_cast<u8>(l >> 8);
        bytes[4 * i + 2] = static_cast<u8>(r);
        bytes[4 * i + 3] = static_cast<u8>(r >> 8);
    }
    std::fwrite(bytes, 4, static_cast<size_t>(count), host_wav_file);
}

void audio_frame() {
    audio_cycle_target += AUDIO_UNIT_CLOCK / host_frame_rate;
    bus_apu_run_to(static_cast<u64>(audio_cycle_target));
    if (env_text("TL_APU_DEBUG") != nullptr && host_frame_count % 60 == 0)
        std::fprintf(stderr, "[apu] frame %llu: target %.0f run %llu\n", static_cast<unsigned long long>(host_frame_count),
                     audio_cycle_target, static_cast<unsigned long long>(bus_apu_total_cycles()));

    StereoFrame frames[AUDIO_FRAMES_PER_CALL];
    const i32 count = bus_apu_fetch_samples(frames, AUDIO_FRAMES_PER_CALL);
    if (count <= 0) return;
    // At the queue limit this frame's samples are dropped rather than letting the delay grow; the
    // --wav file below still gets every frame.
    if (host_audio_stream != nullptr && plat_audio_queued(host_audio_stream) < AUDIO_QUEUE_LIMIT_BYTES) {
        i16 samples[AUDIO_FRAMES_PER_CALL * 2];
        for (i32 i = 0; i < count; ++i) {
            samples[2 * i] = frames[i].left;
            samples[2 * i + 1] = frames[i].right;
        }
        plat_audio_put(host_audio_stream, samples, count);
    }
    if (host_wav_file != nullptr) audio_wav_append(frames, count);
}

void audio_globals_reset() {
    audio_cycle_target = 0.0;
}
