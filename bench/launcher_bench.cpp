// One launcher picture as the modal loop draws it every pass: the farm backdrop or the kept frame,
// and a page of rows with its help box.
#include <vector>

#include <benchmark/benchmark.h>

#include "host/host_start.h"
#include "host/input/touch.h"
#include "host/launcher/launcher.h"
#include "host/settings/settings.h"

namespace {

void BM_launcher_draw(benchmark::State& state, i32 page, bool backdrop, i32 width) {
    launcher_reset();
    host_install_launcher_records();
    cfg_defaults(&host_settings);
    launcher.page = page;
    std::vector<u32> pic(static_cast<size_t>(width) * 224);
    std::vector<u32> kept(static_cast<size_t>(width) * 224, 0xFF406080);
    i32 anim = 0;
    for (auto _ : state) {
        launcher_draw(pic.data(), width, 224, backdrop ? nullptr : kept.data(), anim++);
        benchmark::ClobberMemory();
    }
}

void BM_touch_present(benchmark::State& state) {
    touch_reset();
    cfg_defaults(&host_settings);
    host_settings.Controls = 1;
    touch_set_pointer_callback(0, nullptr);
    TouchPicture out;
    for (auto _ : state) {
        touch_present(1280, 720, {160, 0, 960, 720}, &out);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_launcher_draw, main_backdrop_256, LAUNCHER_PAGE_MAIN, true, 256);
BENCHMARK_CAPTURE(BM_launcher_draw, options_kept_256, LAUNCHER_PAGE_OPTIONS, false, 256);
BENCHMARK_CAPTURE(BM_launcher_draw, options_backdrop_398, LAUNCHER_PAGE_OPTIONS, true, 398);
BENCHMARK(BM_touch_present);
