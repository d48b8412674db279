// The per-second point: a history row and the statistics line that KORVAL_AUDIO_STATS asks for,
// and the clocks they are timed by.
#include <time.h>

#include <chrono>
#include <cstdarg>
#include <cstring>

#include "base/env.h"
#include "sound/astat_internal.h"

u64 astat_ticks_ms() {
    // The coarse clock is read once per sample; millisecond resolution is all the per-second test
    // needs.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<u64>(ts.tv_sec) * 1000u + static_cast<u64>(ts.tv_nsec) / 1000000u;
}

u64 astat_now_ns() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<u64>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

void astat_log(std::FILE* stream, const char* format, ...) {
    if (stream == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stream, format, args);
    va_end(args);
}

// Decides once where the lines go: unset, empty or "0" nowhere; "1" standard error; anything else
// the file of that name, opened for appending (nowhere when it cannot be opened).
static void astat_output_decide() {
    AudioStats& s = astat_stats;
    const char* v = env_text("KORVAL_AUDIO_STATS");
    s.out_mode = ASTAT_OUT_OFF;
    s.out = nullptr;
    if (v == nullptr || v[0] == '\0' || std::strcmp(v, "0") == 0) return;
    s.out = std::strcmp(v, "1") == 0 ? stderr : std::fopen(v, "a");
    if (s.out != nullptr) s.out_mode = ASTAT_OUT_ON;
}

void astat_output_forget() {
    AudioStats& s = astat_stats;
    if (s.out != nullptr && s.out != stderr) std::fclose(s.out);
    s.out = nullptr;
    s.out_mode = ASTAT_OUT_UNDECIDED;
    s.header_printed = 0;
}

void astat_second(u64 now_ms) {
    AudioStats& s = astat_stats;
    if (now_ms - s.last_tick_ms < 1000) return;
    s.last_tick_ms = now_ms;

    const u64* c = s.counters;
    const u64 slot = c[ASTAT_OCCUPANCY];
    const u32 occupancy = static_cast<u32>(slot >> 32);
    const u32 hiwater = static_cast<u32>(slot);
    s.history[c[ASTAT_HISTORY_INDEX] % ASTAT_HISTORY] =
        AstatHistoryRow{now_ms, c[ASTAT_PRODUCED], c[ASTAT_DROPPED], c[ASTAT_CONSUMED], occupancy, 0};
    ++s.counters[ASTAT_HISTORY_INDEX];

    if (s.out_mode == ASTAT_OUT_UNDECIDED) astat_output_decide();
    if (s.out_mode != ASTAT_OUT_ON) return;
    if (!s.header_printed) {
        astat_log(s.out,
                  "# ms produced consumed dropped dropped_audible drop_runs underflows consume_calls "
                  "occupancy hiwater prod_cpu prod_audio missing_frames priming\n");
        s.header_printed = 1;
    }
    using ull = unsigned long long;
    astat_log(s.out, "%llu %llu %llu %llu %llu %llu %llu %llu %u %u %llu %llu %llu %llu\n", ull(now_ms),
              ull(c[ASTAT_PRODUCED]), ull(c[ASTAT_CONSUMED]), ull(c[ASTAT_DROPPED]),
              ull(c[ASTAT_DROPPED_AUDIBLE]), ull(c[ASTAT_DROP_RUNS]), ull(c[ASTAT_UNDERFLOWS]),
              ull(c[ASTAT_CONSUME_CALLS]), occupancy, hiwater, ull(c[ASTAT_PROD_CPU]),
              ull(c[ASTAT_PROD_AUDIO]), ull(c[ASTAT_MISSING]), ull(c[ASTAT_PRIMING]));
    std::fflush(s.out);
}
