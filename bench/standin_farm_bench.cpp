// The stand-in world in play: whole frames of the game on the farm, headless, as the host runs
// them (the game's frame loop, the NMI, the frame driver and the picture processor, the sound unit
// a frame at a time), with the player walking back and forth. Target: 2,000 frames a second.
#include <benchmark/benchmark.h>

#include <array>

#include "game/engine/wram_map.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "machine/wram.h"
#include "tests/support/machine_start.h"
#include "tests/support/standin_play.h"
#include "tests/support/standin_rom.h"
#include "tests/support/standin_world.h"

namespace {

// A new game on the stand-in world, walked out of the house onto the farm; false when it fails.
bool bench_farm_setup(CpuRegs& cpu) {
    static RomBuilder rom = [] {
        RomBuilder r = standin_rom_build();
        standin_rom_add_world(r);
        standin_rom_checksum(r);
        return r;
    }();
    static std::array<u8, 8192> sram{};
    if (test_machine_start(rom, sram.data(), static_cast<u32>(sram.size())) == nullptr) return false;
    standin_play_attach(&cpu);
    if (!standin_play_new_game(mach_wram)) return false;
    for (u32 f = 0; wram_rd16(mach_wram, w_player_x) != STANDIN_FARM_ENTRY_X; ++f)
        if (f == 200 || !standin_play_run(mach_wram, 1, JOY_DOWN)) return false;
    return standin_play_run(mach_wram, 60, 0) && wram_rd8(mach_wram, w_map_id) == 0;
}

void BM_standin_farm_frame(benchmark::State& state) {
    CpuRegs cpu{};
    if (!bench_farm_setup(cpu)) {
        state.SkipWithError("the stand-in world did not reach the farm");
        standin_play_detach();
        return;
    }
    u32 step = 0;
    for (auto _ : state) {
        // Walking right a second, left a second, with a standing pause between.
        const u32 phase = step++ % 150;
        const u16 pad = phase < 60 ? JOY_RIGHT : phase < 75 ? 0 : phase < 135 ? JOY_LEFT : 0;
        if (!standin_play_run(mach_wram, 1, pad)) {
            state.SkipWithError("the play stopped");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    standin_play_detach();
}

BENCHMARK(BM_standin_farm_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
