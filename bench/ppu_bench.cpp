// The picture processor's frame: 224 lines of mode 1 with three layers, 64 sprites, one window and
// colour math (the scene of the picture test).
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/yardstick.h"
#include "ppu/ppu.h"
#include "tests/support/ppu_scene.h"

namespace {

void BM_ppu_frame(benchmark::State& state, u32 flags) {
    PpuState* ppu = ppu_create();
    ppu_reset(ppu);
    ppu_scene_build(ppu);
    std::vector<u32> pixels(256 * 224);
    const BenchYardstick ys = bench_yardstick_start(state);
    for (auto _ : state) {
        ppu_scene_render(ppu, pixels.data(), flags);
        benchmark::DoNotOptimize(pixels.data());
    }
    bench_yardstick_report(ys);
    state.SetItemsProcessed(state.iterations());
    ppu_free(ppu);
}

BENCHMARK_CAPTURE(BM_ppu_frame, line_renderer, PPU_FLAGS_DEFAULT)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ppu_frame, line_renderer_limits, PPU_FLAG_LINE_RENDERER)->Unit(benchmark::kMicrosecond);

// A frame of nothing but the backdrop: display on, no layer on either screen, no colour math.
void BM_ppu_frame_backdrop(benchmark::State& state) {
    PpuState* ppu = ppu_create();
    ppu_reset(ppu);
    ppu_write_reg(ppu, 0x21, 0x00);  // CGADD 0
    ppu_write_reg(ppu, 0x22, 0x1F);  // the backdrop: red
    ppu_write_reg(ppu, 0x22, 0x00);
    ppu_write_reg(ppu, 0x00, 0x0F);  // INIDISP: display on, full brightness
    std::vector<u32> pixels(256 * 224);
    const BenchYardstick ys = bench_yardstick_start(state);
    for (auto _ : state) {
        ppu_scene_render(ppu, pixels.data(), PPU_FLAGS_DEFAULT);
        benchmark::DoNotOptimize(pixels.data());
    }
    bench_yardstick_report(ys);
    state.SetItemsProcessed(state.iterations());
    ppu_free(ppu);
}
BENCHMARK(BM_ppu_frame_backdrop)->Unit(benchmark::kMicrosecond);

}  // namespace
