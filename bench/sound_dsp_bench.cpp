// The S-DSP under full load: all eight voices keyed on looping samples, echo with the FIR and
// feedback on, noise on one voice. One iteration is one emulated second (32,000 samples), with the
// host taking the frames as it would every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "sound/dsp.h"

namespace {

// Lays out eight looping two-block samples and keys every voice.
void bench_dsp_setup(DspState* dsp, u8* ram) {
    auto w = [dsp](u8 reg, u8 v) { dsp_reg_write(dsp, reg, v); };
    w(DSP_DIR, 0x02);
    for (u32 s = 0; s < 8; ++s) {
        const u32 at = 0x1000 + s * 0x40;
        for (u32 b = 0; b < 2; ++b) {
            u8* block = ram + at + b * 9;
            block[0] = static_cast<u8>(0xB0 | (s & 3) << 2 | (b == 1 ? 3 : 0));  // filters 0-3
            for (u32 k = 1; k < 9; ++k) block[k] = static_cast<u8>(0x17 * (k + s + b));
        }
        ram[0x200 + s * 4] = static_cast<u8>(at);
        ram[0x201 + s * 4] = static_cast<u8>(at >> 8);
        ram[0x202 + s * 4] = static_cast<u8>(at);
        ram[0x203 + s * 4] = static_cast<u8>(at >> 8);
    }
    for (u32 x = 0; x < 8; ++x) {
        const u8 base = static_cast<u8>(x * 0x10);
        const u16 pitch = static_cast<u16>(0x0800 + x * 0x0230);
        w(base + DSP_V_VOLL, 0x30);
        w(base + DSP_V_VOLR, 0x28);
        w(base + DSP_V_PITCHL, static_cast<u8>(pitch));
        w(base + DSP_V_PITCHH, static_cast<u8>(pitch >> 8));
        w(base + DSP_V_SRCN, static_cast<u8>(x));
        w(base + DSP_V_ADSR1, 0xCF);
        w(base + DSP_V_ADSR2, 0xF0);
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
}

void BM_dsp_one_second(benchmark::State& state) {
    std::vector<u8> ram(65536);
    DspState* dsp = dsp_create(ram.data());
    dsp_reset(dsp);
    bench_dsp_setup(dsp, ram.data());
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

}  // namespace
