// The S-DSP under full load, alone and inside the whole sound unit: all eight voices keyed on looping
// samples, echo with the FIR and feedback on, noise on one voice. One iteration is one emulated
// second, with the host taking the frames as it would every frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "sound/apu.h"
#include "sound/dsp.h"
#include "sound/spc.h"

namespace {

struct RegWrite {
    u8 reg;
    u8 value;
};

// Lays out eight looping two-block samples (filters 0-3) in audio RAM and returns the register
// writes that key every voice with echo on and noise on voice 7.
std::vector<RegWrite> bench_sound_setup(u8* ram) {
    std::vector<RegWrite> regs;
    auto w = [&regs](u8 reg, u8 v) { regs.push_back(RegWrite{reg, v}); };
    w(DSP_DIR, 0x02);
    for (u32 s = 0; s < 8; ++s) {
        const u32 at = 0x1000 + s * 0x40;
        for (u32 b = 0; b < 2; ++b) {
            u8* block = ram + at + b * 9;
            block[0] = static_cast<u8>(0xB0 | (s & 3) << 2 | (b == 1 ? 3 : 0));
            for (u32 k = 1; k < 9; ++k) block[k] = static_cast<u8>(0x17 * (k + s + b));
        }
        ram[0x200 + s * 4] = static_cast<u8>(at);
        ram[0x201 + s * 4] = static_cast<u8>(at >> 8);
        ram[0x202 + s * 4] = static_cast<u8>(at);
        ram[0x203 + s * 4] = static_cast<u8>(at >> 8);
    }
    for (u32 x = 0; x < 8; ++x) {
        const u8 base = static_cast<u8>(x * 0x10);
        const u16 pitch = static_cast<u16>(0x0800 + x * 0x0230);  // around $1000 on average
        w(base + DSP_V_VOLL, 0x30);
        w(base + DSP_V_VOLR, 0x28);
        w(base + DSP_V_PITCHL, static_cast<u8>(pitch));
        w(base + DSP_V_PITCHH, static_cast<u8>(pitch >> 8));
        w(base + DSP_V_SRCN, static_cast<u8>(x));
        w(base + DSP_V_ADSR1, 0xCF);
        w(base + DSP_V_ADSR2, 0xE0);  // sustain at full level, never decaying
        w(base + DSP_V_FIR, x == 0 ? 0x7F : 0x08);
    }
    w(DSP_MVOLL, 0x7F);
    w(DSP_MVOLR, 0x7F);
    w(DSP_EVOLL, 0x40);
    w(DSP_EVOLR, 0x40);
    w(DSP_EFB, 0x50);
    w(DSP_ESA, 0x80);
    w(DSP_EDL, 0x04);
    w(DSP_EON, 0xFF);
    w(DSP_NON, 0x80);
    w(DSP_FLG, 0x1C);  // sound on, echo writes on, noise at rate 28
    w(DSP_KON, 0xFF);
    return regs;
}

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
