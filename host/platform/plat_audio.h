// Sound output: one stream of signed 16-bit stereo frames pushed to the default playback device.
// Part of the thin layer between the host and the operating system (see platform.h).
//
// The gain (volume) and the frequency ratio (played faster by that factor) are applied here as the
// frames are pushed, so the device plays exactly what was queued. Queued sizes are counted in bytes
// as the device will play them: at a ratio of 3, pushing 3 seconds of frames queues 1 second.
#pragma once

#include "base/types.h"

struct PlatAudio;

// Opens the default playback device for `rate` frames a second of 16-bit stereo, paused.
// Null with plat_error() set when there is no device.
PlatAudio* plat_audio_open(i32 rate);
void plat_audio_close(PlatAudio* audio);
// Starts (or goes on) playing what is queued.
void plat_audio_resume(PlatAudio* audio);
// 1.0 leaves the samples as they are; values are clamped to 0..4.
void plat_audio_set_gain(PlatAudio* audio, float gain);
// 1.0 plays at the stream's rate, 3.0 three times as fast; clamped to 0.125..16.
void plat_audio_set_ratio(PlatAudio* audio, float ratio);
// Queues `frames` interleaved stereo frames (left, right) after gain and ratio. False when the
// device refused them.
bool plat_audio_put(PlatAudio* audio, const i16* samples, i32 frames);
// Bytes queued and not yet played.
u64 plat_audio_queued(PlatAudio* audio);

// The conversion plat_audio_put applies: stereo frames in, stereo frames out, each output frame
// taken at input position `*next_pos`, `*next_pos` + ratio and so on (linear between two input
// frames), `*next_pos` carried over to the next call. Stops when `out_max` frames are written.
// Returns the number of output frames.
i32 plat_audio_convert(const i16* in, i32 frames, float gain, double ratio, double* next_pos, i16* out,
                       i32 out_max);
