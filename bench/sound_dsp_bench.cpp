// The S-DSP under full load, alone and inside the whole sound unit: all eight voices keyed on looping
// samples, echo with the FIR and feedback on, noise on one voice. One iteration is one emulated
// second, with the host taking the frames as it would every frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "bench/bench_sound.h"
#include "sound/apu.h"
#include "sound/dsp.h"
#include "sound/spc.h"

namespace {

void BM_dsp_one_second(benchmark::State& state) {
    std::vector<u8> ram(65536);
    DspState* dsp = dsp_create(ram.data());
    dsp_reset(dsp);
    for (const RegWrite& r : bench_sound_setup(ram.data())) dsp_reg_write(dsp, r.reg, r.value);
    std::vector<StereoFrame> frames(4096);
    for (auto _ : state) {
        for (u32 i = 0; i < 32000; ++i) {
            dsp_run_sample(dsp);
            if ((i & 511) == 511) dsp_ring_read(dsp, frames.data(), 4096);
        }
        benchmark::DoNotOptimize(frames.data());
    }
    state.SetItemsProcessed(state.iterations() * 32000);
    dsp_free(dsp);
}

BENCHMARK(BM_dsp_one_second)->Unit(benchmark::kMicrosecond);

// The same second in runs of a frame's samples (dsp_run_samples), as the sound unit hands them over
// while its sound CPU waits.
void BM_dsp_one_second_in_runs(benchmark::State& state) {
    std::vector<u8> ram(65536);
    DspState* dsp = dsp_create(ram.data());
    dsp_reset(dsp);
    for (const RegWrite& r : bench_sound_setup(ram.data())) dsp_reg_write(dsp, r.reg, r.value);
    std::vector<StereoFrame> frames(4096);
    for (auto _ : state) {
        for (u32 done = 0; done < 32000; done += 533) {
            dsp_run_samples(dsp, done + 533 <= 32000 ? 533 : 32000 - done);
            dsp_ring_read(dsp, frames.data(), 4096);
        }
        benchmark::DoNotOptimize(frames.data());
    }
    state.SetItemsProcessed(state.iterations() * 32000);
    dsp_free(dsp);
}

BENCHMARK(BM_dsp_one_second_in_runs)->Unit(benchmark::kMicrosecond);

// The whole sound unit for one emulated second (1,024,000 clocks) under the full load above: the
// sound CPU sets the DSP up through $F2/$F3, starts timer 0 and then polls port 0 in a busy loop;
// the unit runs a frame's worth of clocks at a time and the host takes the frame's samples.
void BM_sound_unit_full_load(benchmark::State& state) {
    ApuState* apu = apu_create();
    apu_reset(apu);
    std::vector<u8> program;
    auto emit = [&program](std::initializer_list<u8> bytes) { program.insert(program.end(), bytes); };
    for (const RegWrite& r : bench_sound_setup(apu->ram)) {
        emit({0x8F, r.reg, 0xF2});    // MOV $F2,#reg
        emit({0x8F, r.value, 0xF3});  // MOV $F3,#value
    }
    emit({0x8F, 0x20, 0xFA});  // MOV $FA,#$20: timer 0 target
    emit({0x8F, 0x01, 0xF1});  // MOV $F1,#$01: timer 0 on, boot ROM off
    emit({0xE4, 0xF4});        // loop: MOV A,$F4
    emit({0x68, 0x55});        // CMP A,#$55
    emit({0xD0, 0xFA});        // BNE loop
    std::copy(program.begin(), program.end(), apu->ram + 0x0400);
    apu->spc->pc = 0x0400;
    apu->cycles_left = 0;

    std::vector<StereoFrame> frames(4096);
    for (auto _ : state) {
        for (u32 frame = 0; frame < 60; ++frame) {
            apu_run(apu, APU_CLOCK_HZ / 60);
            dsp_ring_read(apu->dsp, frames.data(), 4096);
        }
        apu_run(apu, APU_CLOCK_HZ % 60);
        benchmark::DoNotOptimize(frames.data());
    }
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    apu_free(apu);
}

BENCHMARK(BM_sound_unit_full_load)->Unit(benchmark::kMicrosecond);

}  // namespace
