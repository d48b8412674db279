// Start-up and shut-down of the platform, its error text, the nanosecond clock and the precise
// delay. Part of the thin layer between the host and the operating system (see platform.h).
#pragma once

#include "base/types.h"

// Loads the platform's library. The layer loads it the first time something needs it (a window,
// sound, gamepads, key names), so that a run without a window never pays for it. False with
// plat_error() set when it cannot be loaded.
bool plat_load();
// Starts video, events and gamepads. Gamepad buttons are reported by their position (south, east,
// west, north), never by the letters printed on them. False with plat_error() set on failure.
bool plat_init();
// Starts only gamepads and events (no window can be made); for tools and tests.
// `background_events`: gamepad events arrive even when no window of ours has the focus.
bool plat_init_gamepads(bool background_events);
// Starts the sound part on its own, so that a machine without a sound device still runs.
bool plat_init_audio();
// Shuts everything down that plat_init* started.
void plat_quit();
// The platform's text for the last failure ("" when it has none).
const char* plat_error();

// Nanoseconds on a steady clock; never 0, never goes back.
u64 plat_ticks_ns();
// Sleeps `ns` nanoseconds: the operating system's sleep for most of it, then a short spin, so that
// the wake-up lands within a few microseconds of the target.
void plat_delay_precise_ns(u64 ns);
