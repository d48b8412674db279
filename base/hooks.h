// Process-wide switches and hook pointers that more than one unit reads or calls.
//
// They live here, in the base library, so that the units below the host (machine, picture processor,
// game engine) can see them without depending on the host itself.
#pragma once

#include "base/types.h"

// The host's per-frame work, called by the game's NMI entry once per frame with the work RAM.
// Null until the host installs it.
using HostFrameHook = void (*)(u8* wram);
extern HostFrameHook host_frame_hook_ptr;

// Option bits the frame driver hands to the picture processor each frame (the PPU_FLAG_ bits); at
// start the line renderer without the sprite line limits.
constexpr u32 HOST_PPU_FLAGS_START = 9;
extern u32 host_ppu_flags;

// The enhancement layer's master switch (on at start).
constexpr u8 HOST_ENHANCEMENTS_ON_START = 1;
extern u8 host_enhancements_on;

// Set while the host's sound-wait hook runs; the enhancement layer skips its own port traffic then.
extern u8 host_apu_hook_busy;
// Set for a headless run (no sound output): the enhancement layer sends no sounds of its own.
extern u8 host_sound_off;

// The horizontal culling window of the game's OAM builder: sprites outside wsm_cull_left ..
// wsm_cull_right are not drawn. The enhancement layer widens it with the widescreen margins.
constexpr i16 WSM_CULL_LEFT_START = -16;
constexpr i16 WSM_CULL_RIGHT_START = 256;
extern i16 wsm_cull_left;
extern i16 wsm_cull_right;

// Puts the base's process-wide values (every value above, the debug channels) back to their start-up
// values.
void base_reset_process_state();
