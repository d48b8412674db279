// The speed yardstick of the picture benchmarks: a plain per-pixel kernel of the shape of the line
// composer's output work, over one 256x224 frame. The picture benchmarks report their time also as a
// ratio to it, measured in the same run, so that their figures hold on a busy or slower machine.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

#include "base/types.h"

// The yardstick frame's time in seconds now: the median of a few frames.
double yardstick_seconds();

// A benchmark loop timed against the yardstick, measured just before and just after the loop:
//
//     const BenchYardstick ys = bench_yardstick_start(state);
//     for (auto _ : state) { ... }
//     bench_yardstick_report(ys);
//
// reports the loop's time per iteration over the yardstick's as the counter "x_yardstick".
struct BenchYardstick {
    benchmark::State* state;
    double before;  // the yardstick's time before the loop
    std::chrono::steady_clock::time_point start;
};
BenchYardstick bench_yardstick_start(benchmark::State& state);
void bench_yardstick_report(const BenchYardstick& ys);
