// One machine frame as the host runs it: the frame driver drawing a busy mode-1 picture (three
// layers, 64 sprites, colour math, a window, HDMA on two channels) 256 pixels wide, then the sound
// unit brought up to the frame's clock target with eight voices playing, and the frame's samples
// taken.
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/yardstick.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "sound/dsp.h"
#include "tests/support/machine_start.h"
#include "tests/support/process_state.h"
#include "tests/support/scene.h"

namespace {

void BM_machine_frame(benchmark::State& state) {
    static RomBuilder rom = romb_new();
    static u8 sram[8192];
    test_reset_process_state();
    Machine* m = test_machine_start(rom, sram, sizeof sram);
    scene_busy_mode1(m, 7);
    scene_eight_voices(m);
    std::vector<u32> pixels(256 * 224);
    StereoFrame samples[4096];
    const BenchYardstick ys = bench_yardstick_start(state);
    for (auto _ : state) {
        mach_run_frame(pixels.data(), 256, 0, 0);
        bus_apu_run_to(bus_apu_total_cycles() + 17039);
        benchmark::DoNotOptimize(bus_apu_fetch_samples(samples, 4096));
    }
    bench_yardstick_report(ys);
    state.SetItemsProcessed(state.iterations());
    test_reset_process_state();
}
BENCHMARK(BM_machine_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
