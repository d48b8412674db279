// Memory access of the translated code on the common banks.
#include <benchmark/benchmark.h>

#include "machine/machine.h"
#include "machine/rc.h"
#include "tests/support/machine_start.h"

namespace {

// Starts a machine only when none is current, so all captures share one machine and its work RAM.
void bench_machine() {
    static RomBuilder rom = romb_new();
    static u8 sram[8192];
    if (mach_current == nullptr) test_machine_start(rom, sram, sizeof sram);
}

void BM_rc_read8(benchmark::State& state, u32 base) {
    bench_machine();
    u32 sum = 0;
    for (auto _ : state) {
        // i * 13 & 0x1FFF scatters the offsets over an 8 KB window starting at base. For example,
        // i = 700 gives 9100 & 8191 = 908.
        for (u32 i = 0; i < 1024; ++i) sum += rc_read8(mach_wram, base + (i * 13 & 0x1FFF));
        benchmark::DoNotOptimize(sum);
    }
    // One item is one byte access, 1024 per iteration.
    state.SetItemsProcessed(state.iterations() * 1024);
}

void BM_rc_write8(benchmark::State& state, u32 base) {
    bench_machine();
    for (auto _ : state) {
        for (u32 i = 0; i < 1024; ++i) rc_write8(mach_wram, base + (i * 13 & 0x1FFF), static_cast<u8>(i));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}

BENCHMARK_CAPTURE(BM_rc_read8, bank7E, 0x7E0000u);
BENCHMARK_CAPTURE(BM_rc_read8, bank7F, 0x7F4000u);
BENCHMARK_CAPTURE(BM_rc_read8, lowram_mirror, 0x800000u);
BENCHMARK_CAPTURE(BM_rc_read8, rom, 0x8D8000u);
BENCHMARK_CAPTURE(BM_rc_read8, sram, 0x700000u);
// Writes are measured on the RAM banks only, not on ROM or SRAM.
BENCHMARK_CAPTURE(BM_rc_write8, bank7E, 0x7E0000u);
BENCHMARK_CAPTURE(BM_rc_write8, bank7F, 0x7F4000u);
BENCHMARK_CAPTURE(BM_rc_write8, lowram_mirror, 0x800000u);

}  // namespace
