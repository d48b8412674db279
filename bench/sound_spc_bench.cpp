// One second of sound-unit time (1,024,000 clocks) with the sound CPU in a busy loop: timer
// polling, arithmetic, memory moves and DSP register reads. Target: at most 1.5 ms per emulated
// second on one core, run as one stretch or a frame's worth (17,066 clocks) at a time.
#include <benchmark/benchmark.h>

#include "sound/apu.h"
#include "sound/spc.h"

namespace {

// clang-format off
const u8 BUSY_LOOP[] = {
    0xE4, 0xFD,        // $0200 mov a,$FD       poll timer 0
    0xF0, 0x02,        // $0202 beq $0206
    0xAB, 0x20,        // $0204 inc $20
    0xCD, 0x10,        // $0206 mov x,#$10
    0xF5, 0x00, 0x03,  // $0208 mov a,$0300+x   move 16 bytes with an add
    0x88, 0x13,        // $020B adc a,#$13
    0xD5, 0x00, 0x04,  // $020D mov $0400+x,a
    0x1D,              // $0210 dec x
    0xD0, 0xF5,        // $0211 bne $0208
    0xBA, 0x20,        // $0213 movw ya,$20
    0x7A, 0x22,        // $0215 addw ya,$22
    0xDA, 0x22,        // $0217 movw $22,ya
    0xCF,              // $0219 mul ya
    0x8F, 0x6C, 0xF2,  // $021A mov $F2,#$6C
    0xE4, 0xF3,        // $021D mov a,$F3
    0x2F, 0xDF,        // $021F bra $0200
};
// clang-format on

// `chunk` clocks per call: 1 is the clock-by-clock path of apu_cycle, 4 a port read's worth.
void BM_sound_unit_one_second(benchmark::State& state) {
    const u32 chunk = static_cast<u32>(state.range(0));
    ApuState* apu = apu_create();
    apu_reset(apu);
    spc_write(apu, 0xFA, 8);     // timer 0: 1 kHz
    spc_write(apu, 0xFC, 100);
    spc_write(apu, 0xF1, 0x05);  // timers 0 and 2 on, boot ROM off
    for (u32 i = 0; i < sizeof BUSY_LOOP; ++i) apu->ram[0x0200 + i] = BUSY_LOOP[i];
    apu->spc->pc = 0x0200;
    apu->cycles_left = 0;
    for (auto _ : state) {
        if (chunk == 1) {
            for (u32 i = 0; i < APU_CLOCK_HZ; ++i) apu_cycle(apu);
        } else {
            for (u32 done = 0; done < APU_CLOCK_HZ; done += chunk) apu_run(apu, chunk);
        }
        benchmark::DoNotOptimize(apu->ram[0x20]);
    }
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    apu_free(apu);
}
BENCHMARK(BM_sound_unit_one_second)->Arg(APU_CLOCK_HZ)->Arg(17066)->Arg(4)->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
