// The new day's field passes (growth, then weather damage) over a full 64 x 64 farm store.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

#include "game/engine/wram_map.h"
#include "game/farm/field.h"
#include "game/farm/weather.h"
#include "machine/cpu.h"
#include "machine/machine.h"
#include "machine/wram.h"
#include "tests/support/machine_start.h"

namespace {

void bench_machine() {
    static RomBuilder rom = romb_new();
    static u8 sram[8192];
    if (mach_current == nullptr) test_machine_start(rom, sram, sizeof sram);
}

// Every cell cultivated: tilled soil, seeds, crops at every stage and grass, so that each cell
// changes overnight and, on a hurricane day, draws the generator.
std::array<u8, 4096> full_farm() {
    std::array<u8, 4096> cells{};
    for (u32 i = 0; i < cells.size(); ++i) cells[i] = static_cast<u8>(7 + i % 153);
    return cells;
}

void BM_field_passes(benchmark::State& state, u16 weather, u8 season) {
    bench_machine();
    u8* wram = mach_wram;
    const std::array<u8, 4096> farm = full_farm();
    CpuRegs cpu{};
    cpu.s = 0x1F00;
    cpu.pb = 0x82;
    wram_wr24(wram, w_rng_state, 0x123456);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(wram + wram_elem(w_farm_store), farm.data(), farm.size());
        wram_wr16(wram, w_state_flags, weather);
        wram_wr8(wram, w_season, season);
        wram_wr8(wram, w_day, 4);
        state.ResumeTiming();
        field_new_day(wram, &cpu);
        field_weather_damage(wram, &cpu);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 4096);
}

BENCHMARK_CAPTURE(BM_field_passes, summer_rain, DAY_RAIN, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_field_passes, summer_hurricane, DAY_HURRICANE, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_field_passes, fall_fair_day, DAY_FAIR, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
