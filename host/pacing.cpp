// Frame pacing and fast forward.
#include "host/pacing.h"

#include <cstdio>

#include "host/audio_out.h"
#include "host/frame_hook.h"
#include "host/host_log.h"
#include "host/platform/plat_app.h"
#include "host/platform/plat_audio.h"
#include "host/runtime.h"
#include "host/settings/settings.h"
#include "host/video/video.h"

u8 host_vsync_active = 0;
u8 host_fast_forward = 0;
u64 pace_deadline_ns = 0;
u64 pace_last_ns = 0;
u64 pace_first_ns = 0;
u64 pace_game_frames = 0;
u64 pace_late_frames = 0;
i32 pace_vsync_count = 0;
u64 pace_vsync_start_ns = 0;
u64 pace_work_ns = 0;
u64 pace_work_max_ns = 0;
u64 pace_show_ns = 0;
u64 pace_last_present_ns = 0;
// pace_globals_reset puts this default platform clock back.
PaceClock pace_clock = {plat_ticks_ns, plat_delay_precise_ns};

// A picture is shown only when more than 15,999,999 ns have passed since the last one.
constexpr u64 PACE_PRESENT_GAP_NS = 15'999'999;  // fast forward: one picture every 16 ms at most
constexpr double PACE_VSYNC_MIN_RATE = 55.0;
constexpr i32 PACE_VSYNC_CHECK_FRAMES = 120;

// At 59.94 Hz the display's rate is used, with a period of 16,683,350 ns. At 75 Hz the console's
// rate and period are used instead.
PaceRate pace_rate_for_display(double refresh_hz) {
    if (refresh_hz >= 58.5 && refresh_hz <= 61.5)
        return PaceRate{1, refresh_hz, static_cast<u64>(1e9 / refresh_hz)};
    return PaceRate{0, HOST_CONSOLE_RATE, HOST_CONSOLE_PERIOD_NS};
}

static i32 pace_ff_factor() {
    // A FastForward setting below 1 is treated as 1.
    return host_settings.FastForward >= 1 ? host_settings.FastForward : 1;
}

void pace_reset() {
    pace_deadline_ns = 0;
    pace_vsync_count = 0;
    pace_last_ns = 0;
}

static void pace_sleep_until(u64 now, u64 deadline) {
    // Sleeps only when the deadline is still ahead.
    if (now < deadline) pace_clock.sleep(deadline - now);
}

// The vsync rate check: every 120 frames the rate over them. Below 55 frames a second the display
// cannot keep up; above 1.5 times the game's rate the present does not wait (a minimised window, a
// driver that ignores vsync). Either way the clock takes over.
static void pace_vsync_check(u64 now) {
    // The first call only records the start time. The check runs when the count reaches 121, which
    // is 120 intervals later. That is why the rate is 1.2e11 / span: 120 frames over 2e9 ns give
    // 60.
    if (pace_vsync_count == 0) {
        pace_vsync_start_ns = now;
        pace_vsync_count = 1;
        return;
    }
    if (++pace_vsync_count < PACE_VSYNC_CHECK_FRAMES + 1) return;
    pace_vsync_count = 0;
    const u64 span = now - pace_vsync_start_ns;
    const double rate = span > 0 ? 1.2e11 / static_cast<double>(span) : 0.0;
    // The allowed range is 55 up to 1.5 times host_frame_rate. For example, a measured 144 on a 60
    // Hz game is above that limit. Out of range, vsync is turned off, the clock takes over and the
    // switch is logged.
    if (rate >= PACE_VSYNC_MIN_RATE && rate <= host_frame_rate * 1.5) return;
    video_set_vsync(0);
    host_vsync_active = 0;
    host_log_append("frame %llu: %s %.1f\n", static_cast<unsigned long long>(host_frame_count),
                    "frames a second with vsync, now the clock:", rate);
}

void pace_frame(u8 game) {
    const u64 now = pace_clock.now();
    if (pace_first_ns == 0) pace_first_ns = now;
    if (game) ++pace_game_frames;
    const u64 period = host_frame_period_ns;

    if (host_fast_forward) {
        // Fast forward moves the deadline on by period / FastForward, so a factor of 4 gives a
        // quarter period. More than four short periods behind, it restarts from now. pace_last_ns
        // is zeroed, so the next present gathers no work time from this frame.
        const u64 ff_period = period / static_cast<u64>(pace_ff_factor());
        u64 base = pace_deadline_ns;
        if (base == 0 || base + 4 * ff_period < now) base = now;
        pace_deadline_ns = base + ff_period;
        pace_sleep_until(now, pace_deadline_ns);
        pace_last_ns = 0;
        return;
    }
    if (host_vsync_active) {
        pace_vsync_check(now);
        // The present has already waited for the display. A game frame counts as late when more
        // than 1.5 periods passed since the last pacing, for example above 24 ms for a 16 ms
        // period.
        if (game && pace_last_ns != 0 && now - pace_last_ns > period * 3 / 2) ++pace_late_frames;
        pace_last_ns = now;
        return;
    }
    // The clock; more than four periods behind (a stall, or the very start) it starts from now.
    const u64 base = (pace_deadline_ns != 0 && pace_deadline_ns + 4 * period >= now) ? pace_deadline_ns : now;
    // A frame counts as late when it arrives more than half a period after the deadline but no
    // more than four periods after it. It still keeps the schedule. Further behind than that, base
    // becomes now and the frame is not counted.
    if (game && base + period / 2 < now) ++pace_late_frames;
    pace_deadline_ns = base + period;
    pace_sleep_until(now, pace_deadline_ns);
    // The time is read after the sleep, so the work time measured in pace_present_begin starts
    // when the wait ends.
    pace_last_ns = pace_clock.now();
}

void pace_set_fast_forward(u8 on) {
    // The value is normalised to 0 or 1, and an unchanged setting does nothing.
    on = on ? 1 : 0;
    if (on == host_fast_forward) return;
    host_fast_forward = on;
    if (host_audio_stream != nullptr)
        plat_audio_set_ratio(host_audio_stream, on ? static_cast<float>(pace_ff_factor()) : 1.0f);
    // Vsync is touched only when it is active. Turning fast forward on disables it; turning it off
    // tries -1 and then 1. Any failure hands pacing to the clock.
    if (host_vsync_active) {
        if (on) {
            if (!video_set_vsync(0)) host_vsync_active = 0;
        } else if (!video_set_vsync(-1) && !video_set_vsync(1)) {
            host_vsync_active = 0;
        }
    }
    pace_reset();
}

bool pace_present_begin(u64 now) {
    // During fast forward a present within the gap returns false and the picture is skipped. Work
    // time is gathered only outside fast forward, and only when a pacing end time exists.
    if (host_fast_forward) {
        if (now - pace_last_present_ns <= PACE_PRESENT_GAP_NS) return false;
    } else if (pace_last_ns != 0) {
        const u64 work = now - pace_last_ns;
        pace_work_ns += work;
        if (work > pace_work_max_ns) pace_work_max_ns = work;
    }
    pace_last_present_ns = now;
    return true;
}

void pace_present_end(u64 start, u64 end) {
    if (!host_fast_forward && end > start) pace_show_ns += end - start;
}

void pace_stats_line(char* out, u64 size, u64 now) {
    if (size == 0) return;
    out[0] = 0;
    // Without any pacing the line stays empty. The averages divide by game frames, and 0 is
    // printed while there are none.
    if (pace_first_ns == 0) return;
    const double secs = now > pace_first_ns ? static_cast<double>(now - pace_first_ns) / 1e9 : 0.0;
    const double frames = static_cast<double>(pace_game_frames);
    std::snprintf(out, size,
                  "%llu frames in %.1f s (%.2f a second, fast forward and menus left out); work %.2f ms "
                  "a frame (at most %.1f), showing it %.2f ms; %llu frames late; vsync %s\n",
                  static_cast<unsigned long long>(pace_game_frames), secs, secs > 0 ? frames / secs : 0.0,
                  pace_game_frames > 0 ? static_cast<double>(pace_work_ns) / 1e6 / frames : 0.0,
                  static_cast<double>(pace_work_max_ns) / 1e6,
                  pace_game_frames > 0 ? static_cast<double>(pace_show_ns) / 1e6 / frames : 0.0,
                  static_cast<unsigned long long>(pace_late_frames), host_vsync_active ? "on" : "off");
}

void pace_globals_reset() {
    host_vsync_active = 0;
    host_fast_forward = 0;
    pace_deadline_ns = pace_last_ns = pace_first_ns = 0;
    pace_game_frames = pace_late_frames = 0;
    pace_vsync_count = 0;
    pace_vsync_start_ns = 0;
    pace_work_ns = pace_work_max_ns = pace_show_ns = pace_last_present_ns = 0;
    // The clock goes back to the platform's.
    pace_clock = PaceClock{plat_ticks_ns, plat_delay_precise_ns};
}
