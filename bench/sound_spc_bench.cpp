// One second of sound-unit time (1,024,000 clocks) with the sound CPU in a busy loop: timer
// polling, arithmetic, memory moves and DSP register reads. Targets on one core, run as one stretch
// or a frame's worth (17,066 clocks) at a time: at most 2.0 ms per emulated second with the voices
// idle, at most 2.2 ms with eight voices, noise and echo playing.
#include <benchmark/benchmark.h>

#include "bench/bench_sound.h"
#include "sound/apu.h"
#include "sound/spc.h"

namespace {

// `chunk` clocks per call: 1 is the clock-by-clock path of apu_cycle, 4 a port read's worth.
void bench_sound_unit_second(benchmark::State& state, bool voices) {
    const u32 chunk = static_cast<u32>(state.range(0));
    ApuState* apu = apu_create();
    apu_reset(apu);
    if (voices) {
        for (const RegWrite& r : bench_sound_setup(apu->ram)) dsp_reg_write(apu->dsp, r.reg, r.value);
    }
    spc_write(apu, 0xFA, 8);     // timer 0: 1 kHz
    spc_write(apu, 0xFC, 100);
    spc_write(apu, 0xF1, 0x05);  // timers 0 and 2 on, boot ROM off
    for (u32 i = 0; i < sizeof BENCH_BUSY_LOOP; ++i) apu->ram[0x0600 + i] = BENCH_BUSY_LOOP[i];
    apu->spc->pc = 0x0600;
    apu->cycles_left = 0;
    StereoFrame frames[4096];
    for (auto _ : state) {
        if (chunk == 1) {
            for (u32 i = 0; i < APU_CLOCK_HZ; ++i) apu_cycle(apu);
        } else {
            for (u32 done = 0; done < APU_CLOCK_HZ; done += chunk) {
                apu_run(apu, chunk);
                if (chunk > 4 || (done & 0x3FFF) == 0) dsp_ring_read(apu->dsp, frames, 4096);
            }
        }
        dsp_ring_read(apu->dsp, frames, 4096);
        benchmark::DoNotOptimize(apu->ram[0x20]);
    }
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    apu_free(apu);
}

void BM_sound_unit_one_second(benchmark::State& state) {
    bench_sound_unit_second(state, false);
}
BENCHMARK(BM_sound_unit_one_second)->Arg(APU_CLOCK_HZ)->Arg(17066)->Arg(4)->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_sound_unit_busy_voices(benchmark::State& state) {
    bench_sound_unit_second(state, true);
}
BENCHMARK(BM_sound_unit_busy_voices)->Arg(APU_CLOCK_HZ)->Arg(17066)->Arg(4)->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
