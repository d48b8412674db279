// The pause menu's picture as the modal loop draws it every pass, at the widest frame, on each tab.
#include <vector>

#include <benchmark/benchmark.h>

#include "enhance/enh.h"
#include "enhance/link.h"
#include "enhance/pause.h"
#include "game/engine/wram_map.h"
#include "machine/machine.h"
#include "machine/wram.h"
#include "tests/support/machine_start.h"

namespace {

void BM_pause_render_wide(benchmark::State& state, i32 tab) {
    static RomBuilder rom = romb_new();
    static u8 sram[8192];
    // A machine is started only when none is current, so every tab capture shares one machine and
    // its work RAM, which the writes below overwrite each time.
    if (mach_current == nullptr) test_machine_start(rom, sram, sizeof sram);
    // Static so that enh_settings still points at live storage after this function returns.
    static Settings settings{};
    settings.PauseMenu = settings.CropBag = settings.OneSeedAtATime = 1;
    enh_settings = &settings;
    u8* wram = mach_wram;
    wram_wr8(wram, w_day, 12);
    wram_wr8(wram, w_stamina_max, 100);
    wram_wr8(wram, w_stamina, 70);
    wram_wr8(wram, w_mode, 1);
    wram_wr8(wram, w_hour, 10);
    wram_wr8(wram, w_tool_hand, 5);
    wram_wr8(wram, w_seed_bags + 1, 3);
    wram_wr8(wram, w_tools_owned, 0xFF);
    // Six cow records, 16 bytes apart, each with 0x09 in its first byte.
    for (u32 i = 0; i < 6; ++i) wram_wr8(wram, w_cows + 16 * i, 0x09);
    enh_link.crop_bag[0] = 16;
    pause_state.tab = tab;
    // The width 398 must match the width passed to pause_render_wide; 224 is the number of lines.
    std::vector<u32> picture(398 * 224);
    for (auto _ : state) {
        pause_render_wide(picture.data(), 398);
        benchmark::ClobberMemory();
    }
}

}  // namespace

// One capture per tab; each capture sets pause_state.tab before its timed loop.
BENCHMARK_CAPTURE(BM_pause_render_wide, inventory, PAUSE_TAB_INVENTORY);
BENCHMARK_CAPTURE(BM_pause_render_wide, hearts, PAUSE_TAB_HEARTS);
BENCHMARK_CAPTURE(BM_pause_render_wide, farm, PAUSE_TAB_FARM);
BENCHMARK_CAPTURE(BM_pause_render_wide, animals, PAUSE_TAB_ANIMALS);
