// Frame pacing and fast forward. Every pass of the frame hook and of the modal loops ends in
// pace_frame, which waits until the next frame is due: on the clock (an absolute deadline advanced
// by one period, with a precise sleep), or by vsync (the present has already waited for the
// display). Vsync is dropped for the clock when the display delivers fewer than 55 frames a second,
// or far more than the game's rate (a present that does not wait).
// Fast forward divides the period by FastForward, speeds the sound up by as much and shows at most
// one picture every 16 ms. The statistics gathered here end up in the log at exit.
#pragma once

#include "base/types.h"

extern u8 host_vsync_active;   // vsync is on in the renderer and paces the frames
extern u8 host_fast_forward;

extern u64 pace_deadline_ns;   // the clock's next deadline; 0 = none yet
extern u64 pace_last_ns;       // when the last pacing ended; 0 = not yet, or just reset
extern u64 pace_first_ns;      // the first pacing ever
extern u64 pace_game_frames;   // paced game frames (menu passes not counted)
extern u64 pace_late_frames;
extern i32 pace_vsync_count;   // the vsync rate check: frames counted and start time
extern u64 pace_vsync_start_ns;
extern u64 pace_work_ns;       // time from a pacing's end to the next present (fast forward left out)
extern u64 pace_work_max_ns;
extern u64 pace_show_ns;       // time spent presenting (fast forward left out)
extern u64 pace_last_present_ns;

// The clock pacing reads and sleeps on; tests put a simulated one here.
struct PaceClock {
    u64 (*now)();
    void (*sleep)(u64 ns);
};
extern PaceClock pace_clock;

// The rate the game runs at for a display's refresh rate: the display's own between 58.5 and
// 61.5 Hz (inclusive), else the console's 60.0988.
struct PaceRate {
    u8 display_ok;
    double rate;
    u64 period_ns;  // 1e9 / rate, truncated
};
PaceRate pace_rate_for_display(double refresh_hz);

// Waits for the next frame: `game` 1 for a frame of the game (counted, late frames detected), 0 for
// a pass of a modal loop.
void pace_frame(u8 game);
// Switches fast forward (the sound's speed and vsync with it) and resets the pacing.
void pace_set_fast_forward(u8 on);
// Forgets the deadline, the vsync check and the last pacing time.
void pace_reset();

// Around a present of the frame hook: true when the picture is to be shown now (fast forward shows
// at most one every 16 ms); gathers the work time. `now` is the time before presenting.
bool pace_present_begin(u64 now);
// After a present that started at `start`: gathers the time spent showing.
void pace_present_end(u64 start, u64 end);

// The statistics line that host_exit appends to the log ("" when pacing never ran).
void pace_stats_line(char* out, u64 size, u64 now);

// Puts every value above back to its start (the clock to the platform's).
void pace_globals_reset();
