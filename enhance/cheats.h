// The cheats and the small per-frame improvements of enh_frame: the money, stamina, stock, bag,
// frozen-clock and weather cheats, fast text, the longer days and the quicker sowing.
#pragma once

#include "base/types.h"

// What the clock cheats keep from frame to frame; zero at start and after enh_reset.
struct ClockCheatState {
    u32 cycle;          // the longer days' cycle counter
    u8 cycle_valid;     // last_frames holds last frame's w_clock_frames
    u8 last_frames;
    u8 frozen_valid;    // the time below was captured while the clock ran
    u8 frozen_frames;   // w_clock_frames held with the time (at most 58, so it never rolls the step)
    u16 frozen_time;    // the word at w_hour: the hour and the four-minute step
    u8 frozen_day;
    u8 frozen_season;
    u8 frozen_year;
};
static_assert(sizeof(ClockCheatState) == 16);

extern ClockCheatState clock_cheat_state;
// The quicker sowing's parity counter (every second frame of a sowing pose counts).
extern u32 sowing_parity;

// The longer days: of every DAY_LENGTH_MOD[n] ticks of the clock's frame counter, those whose cycle
// count is at least DAY_LENGTH_THRESHOLD[n] are undone (DayLength n = 1..4: 1.5, 2, 3, 4 times).
constexpr u8 DAY_LENGTH_MOD[5] = {1, 3, 2, 3, 4};
constexpr u8 DAY_LENGTH_THRESHOLD[5] = {1, 2, 1, 1, 1};

// Steps 1 to 3 of enh_frame: the cheats (in a game), fast text (always), the longer days.
void cheats_frame(u8* wram);
// Step 5: the quicker sowing.
void sowing_frame(u8* wram);
