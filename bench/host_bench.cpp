// The host's frame hook in a headless run: the stand-in cartridge booted through the game's reset,
// then the game waiting for vertical blank as its frame loop does, frame after frame. Each
// iteration is one frame: the hook (picture, sound unit and its samples, the joypad) and the game's
// V-blank work.
#include <benchmark/benchmark.h>

#include "base/hooks.h"
#include "game/engine/boot.h"
#include "game/engine/nmi.h"
#include "host/frame_hook.h"
#include "host/runtime.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "machine/wram.h"
#include "tests/support/machine_start.h"
#include "tests/support/process_state.h"
#include "tests/support/standin_rom.h"

namespace {

void BM_host_frame_hook_headless(benchmark::State& state) {
    static RomBuilder rom = standin_rom_build();
    static u8 sram[8192];
    test_reset_process_state();
    host_headless = 1;
    host_enhancements_on = 0;
    if (test_machine_start(rom, sram, sizeof sram) == nullptr) {
        state.SkipWithError("no machine");
        return;
    }
    host_game_running = 1;
    host_frame_hook_ptr = host_frame_hook;
    bus_apu_wait_hook = host_apu_wait_hook;
    host_cpu = CpuRegs{};
    host_cpu.s = 0x1EFC;
    host_cpu.p = 0x34;
    boot_reset(mach_wram, &host_cpu);
    host_cpu.s = 0x1F00;
    for (auto _ : state) nmi_wait_frame(mach_wram, &host_cpu);
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
    test_reset_process_state();
}
BENCHMARK(BM_host_frame_hook_headless)->Unit(benchmark::kMicrosecond);

}  // namespace
