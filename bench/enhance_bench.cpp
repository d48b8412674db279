// The crop sway: one frame with four crops swaying on a synthetic farm scene (three tile decodes, the
// plant mask and the shifted copy for each).
#include <benchmark/benchmark.h>

#include "enhance/enh.h"
#include "enhance/overlay.h"
#include "enhance/sway.h"
#include "game/engine/wram_map.h"
#include "machine/machine.h"
#include "machine/wram.h"
#include "tests/support/machine_start.h"
#include "tests/support/sway_scene.h"

namespace {

void BM_SwayFrameFourSlots(benchmark::State& state) {
    static RomBuilder rom = romb_new();
    static u8 sram[8192];
    sway_scene_rom(rom);
    Machine* m = test_machine_start(rom, sram, sizeof sram);
    sway_scene_ppu(m->ppu, mach_wram);
    static Settings settings{};
    settings.WalkThroughCrops = 1;
    enh_settings = &settings;
    wram_wr8(mach_wram, w_map_id, 0);
    wram_wr16(mach_wram, w_player_x, 16 * 20);
    wram_wr16(mach_wram, w_player_y, 16 * 20);
    sway_reset();
    for (i32 k = 0; k < SWAY_SLOTS; ++k) sway_slot_claim(SWAY_SCENE_CROP_X0 + k, SWAY_SCENE_CROP_Y, 1, 100);
    for (auto _ : state) {
        for (SwaySlot& s : sway_state.slots) s.frame = 3;
        overlay_begin();
        sway_frame(mach_wram, m->ppu);
        benchmark::DoNotOptimize(sway_state.overlays[3].x);
    }
}
BENCHMARK(BM_SwayFrameFourSlots)->Unit(benchmark::kMicrosecond);

}  // namespace
