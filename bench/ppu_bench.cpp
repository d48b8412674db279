// The picture processor's frame: 224 lines of mode 1 with three layers, 64 sprites, one window and
// colour math (the scene of the picture test).
#include <vector>

#include <benchmark/benchmark.h>

#include "ppu/ppu.h"
#include "tests/support/ppu_scene.h"

namespace {

void BM_ppu_frame(benchmark::State& state, u32 flags) {
    PpuState* ppu = ppu_create();
    ppu_reset(ppu);
    ppu_scene_build(ppu);
    std::vector<u32> pixels(256 * 224);
    for (auto _ : state) {
        ppu_scene_render(ppu, pixels.data(), flags);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations());
    ppu_free(ppu);
}

BENCHMARK_CAPTURE(BM_ppu_frame, line_renderer, PPU_FLAGS_DEFAULT)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ppu_frame, line_renderer_limits, PPU_FLAG_LINE_RENDERER)->Unit(benchmark::kMicrosecond);

}  // namespace
