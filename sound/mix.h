// The shadow mixer: an opt-in second mix of the eight DSP voices in floating point, with cubic
// interpolation in place of the hardware's Gaussian filter and integer steps.
//
// It exists only when KORVAL_AUDIO_SHADOW is set (to anything but "0") at start-up. It runs beside
// the DSP every sample, compares its level with the hardware mix over windows of 1,024 points (one
// point per 64 samples, about two seconds), calibrates its gain from three agreeing windows, and only
// once its windows have followed the hardware mix does it replace the main mix (the echo still comes
// from the hardware). When the two drift apart it hands the output back, says so on standard error
// and must prove itself again, with twice as many good windows (at most 16).
//
// Nothing here is saved with the machine state; a reset of the sound unit does not touch it.
#pragma once

#include <cstdio>

#include "base/types.h"

struct DspState;

constexpr u32 MIX_WINDOW_POINTS = 1024;
constexpr u32 MIX_DECIMATE = 64;
constexpr u32 MIX_REASON_LEN = 160;

// mix_compare results.
constexpr i32 MIX_WINDOW_NONE = 0;  // filling, too quiet, or used for calibration
constexpr i32 MIX_WINDOW_GOOD = 1;
constexpr i32 MIX_WINDOW_BAD = 2;

struct ShadowMixer {
    float levels[4];                          // smoothed |x|: hardware L, R, shadow L, R
    float canon_window[MIX_WINDOW_POINTS][2]; // hardware levels, one point per 64 samples
    float shadow_window[MIX_WINDOW_POINTS][2];
    u32 window_pos;                           // points in the current window, 0-1024
    u32 decimate;                             // samples since the last point, 0-63
    u32 strikes;                              // bad windows counted against a verified mixer
    float gain;                               // level correction of the shadow mix
    u8 calibrated;                            // gain set from three agreeing windows
    float calib_ratios[3];                    // the last three ratios offered for calibration
    u32 calib_count;                          // calibration windows seen (at most 6 are used)
    u8 verified;                              // the shadow mix replaces the hardware mix
    u32 required;                             // good windows needed to verify (1, doubled up to 16)
    u32 good_count;                           // consecutive good windows while not verified
    char reason[MIX_REASON_LEN];              // pending degradation message (empty = none)
    u32 enabled;                              // 1 once created
};

// True when the value of KORVAL_AUDIO_SHADOW (null when unset) arms the mixer: anything but unset
// or exactly "0"; an empty value arms it.
bool mix_wanted(const char* value);
// A mixer when KORVAL_AUDIO_SHADOW (read once) arms it, else null; see mix_new.
ShadowMixer* mix_create();
// An armed mixer regardless of the environment, with the ARMED line on standard error; null when
// memory is short.
ShadowMixer* mix_new();
// All zero, gain 1.0, one good window required.
void mix_init(ShadowMixer* mixer);
void mix_free(ShadowMixer* mixer);
// Called by the DSP after the main volume and before the echo is added: the outputs start as the
// hardware mix and become the shadow mix while the mixer is verified.
void mix_sample(ShadowMixer* mixer, const DspState* dsp, i32 hw_left, i32 hw_right, i32* left,
                i32* right);
// The window logic over one sample's hardware and shadow values scaled to +-1.0; returns one of
// the MIX_WINDOW_ results.
i32 mix_compare(ShadowMixer* mixer, float hw_left, float hw_right, float sh_left, float sh_right);
// Formatted text of at most 160 bytes (and `size`), always terminated.
void mix_format(char* buffer, u32 size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Formatted print to `stream`.
void mix_log(std::FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
