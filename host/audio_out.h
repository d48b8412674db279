// Audio output. Once per frame (and once per pass of a modal loop while a game is loaded) the sound
// unit runs one frame's worth of its 1.024 MHz clock, and the stereo frames it made are pushed to
// the platform's sound stream and appended to the --wav file. The sound clock follows the game's
// frame rate, not the wall clock, so sound and frames stay together; the stream's queue limit keeps
// the delay bounded.
#pragma once

#include "base/types.h"

constexpr double AUDIO_UNIT_CLOCK = 1'024'000.0;
constexpr i32 AUDIO_RATE = 32000;
constexpr i32 AUDIO_FRAMES_PER_CALL = 4096;     // stereo frames taken from the sound unit at most
// Sound queued in the stream, counted as the device will play it: 200 ms. While fast forward plays
// FastForward times as fast, the same 200 ms hold FastForward times as many of the game's frames.
constexpr u64 AUDIO_QUEUE_LIMIT_BYTES = 25600;
constexpr u64 AUDIO_START_SILENCE_BYTES = 6400;  // 50 ms queued when the stream opens

// The sound-unit clock count the sound unit should have reached; only grows.
extern double audio_cycle_target;

// One frame of sound.
void audio_frame();
// The stream's gain from the Volume setting.
void audio_apply_volume();
// Opens the stream with its 50 ms of silence and starts it; false with the platform's error.
bool audio_open();
// Puts the frame target back to 0.
void audio_globals_reset();
