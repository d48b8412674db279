// The enhancement layer's per-frame costs: the endless game's snapshot, taken in every free-play
// frame of Summer 29 of Year 3, and one of the wife's path searches over the farm.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "enhance/endless.h"
#include "enhance/enh.h"
#include "enhance/wife.h"
#include "game/engine/wram_map.h"
#include "machine/machine.h"
#include "machine/snap.h"
#include "machine/wram.h"
#include "tests/support/machine_start.h"

namespace {

void bench_machine() {
    static RomBuilder rom = romb_new();
    static u8 sram[8192];
    if (mach_current == nullptr) test_machine_start(rom, sram, sizeof sram);
}

// What the main loop does before a game frame on Summer 29: asks, saves the state, reports.
void BM_endless_snapshot_frame(benchmark::State& state) {
    bench_machine();
    u8* wram = mach_wram;
    static Settings settings{};
    settings.Endless = 1;
    enh_settings = &settings;
    wram_wr8(wram, w_year, 2);
    wram_wr8(wram, w_season, 1);
    wram_wr8(wram, w_day, 29);
    wram_wr8(wram, w_mode, 1);
    std::vector<u8> buffer(snap_size());
    for (auto _ : state) {
        if (endless_want_snapshot()) endless_set_have_snapshot(snap_save(buffer.data(), buffer.size()));
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(buffer.size());
}
BENCHMARK(BM_endless_snapshot_frame)->Unit(benchmark::kMicrosecond);

// A farm of open ground between fences (jumped) and walls, 64 x 64, tile table in work RAM.
void farm_map(u8* wram) {
    constexpr u32 TABLE = 0x7F8000;
    wram_wr24(wram, w_tile_table_ptr, TABLE);
    for (u32 code = 0; code < 256; ++code) wram_wr8(wram, TABLE + 4 * code + 2, code == 1 || code == 5 ? 1 : 0);
    wram_wr8(wram, w_map_id, 0);
    wram_wr8(wram, w_map_width_class, 4);
    for (u32 y = 0; y < 64; ++y) {
        for (u32 x = 0; x < 64; ++x) {
            u8 code = 0;
            if (x % 12 == 6 && y % 16 != 3) code = 5;  // fence lines with a gap
            if (y % 10 == 5 && x % 20 < 14) code = 1;  // walls
            wram_wr8(wram, w_map_tiles + x + 64 * y, code);
        }
    }
}

void BM_wife_find_path(benchmark::State& state, bool crops) {
    bench_machine();
    u8* wram = mach_wram;
    farm_map(wram);
    bool found = false;
    for (auto _ : state) {
        found = crops ? wife_find_path(wram, 8, 21, -1, -1, false) : wife_find_path(wram, 8, 21, 50, 50, true);
        benchmark::DoNotOptimize(found);
    }
    state.counters["steps"] = found ? wife_state.path_len : -1;
}
// To a far corner of the farm, and a crop search that finds no crop (the whole map searched).
BENCHMARK_CAPTURE(BM_wife_find_path, far_goal, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_wife_find_path, crop_search_whole_farm, true)->Unit(benchmark::kMicrosecond);

}  // namespace
