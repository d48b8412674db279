// The in-game frame loop and its task table.
#include "game/engine/frame.h"

#include "game/engine/nmi.h"
#include "game/engine/palette.h"
#include "game/engine/scroll.h"
#include "game/engine/sprite.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "game/farm/farm.h"
#include "game/flow/flow.h"
#include "game/flow/menu.h"
#include "game/flow/scripted_scene.h"
#include "game/flow/title.h"
#include "game/world/tile_seq.h"
#include "game/world/world.h"
#include "machine/rc.h"

u32 frame_next_address = 0;

void engine_reset_process_state() {
    frame_next_address = 0;
}

// Every top-level loop of the game: the title and its diary screens, the story introduction and the
// attract demo, play, the name entry and its exits. The host stops at an address not listed here.
const std::array<EntryPoint, 23> FRAME_ENTRY_TABLE = {{
    {0x82D75E, title_start},
    {0x82D80D, title_frame_entry},
    {0x82D93F, title_intro_entry},
    {0x82E0EB, title_new_game_entry},
    {0x82D871, title_idle_check},
    {0x82E1F1, title_continue_open},
    {0x82E337, title_continue_entry},
    {0x82D1C0, scene_intro_start},
    {0x82D347, scene_intro_frame},
    {0x82D3C7, scene_demo_start},
    {0x82D6C9, scene_demo_frame},
    {0x82E7F9, title_new_game_begin},
    {0x82E7E9, title_continue_load},
    {0x808083, frame_loop},  // frame_loop
    {0x82E80C, menu_open},
    {0x82E95F, menu_frame_entry},
    {0x8080ED, menu_exit_player},
    {0x80815F, menu_exit_cow_a},
    {0x8081D2, menu_exit_cow_b},
    {0x808254, menu_exit_name_1},
    {0x8082C6, menu_exit_name_2},
    {0x808338, menu_exit_name_3},
    {0x8083AE, menu_exit_name_4},
}};

const std::array<FarTask, 15> FRAME_TASK_TABLE = {{
    {0x80, area_change_task},
    {0x80, exit_task},
    {0x82, clock_tick},
    {0x83, text_task},
    {0x80, pal_fade_tick},
    {0x80, pal_anim_tick},
    {0x84, mode_dispatch},
    {0x81, item_task},
    {0x81, player_update},
    {0x80, scroll_shake_tick},
    {0x84, actor_task},
    {0x81, tile_seq_task},
    {0x85, spr_anim_tick},
    {0x85, spr_tiles_stream},
    {0x85, spr_oam_build},
}};

const std::array<FarTask, 7> FRAME_INIT_TABLE = {{
    {0x80, vdma_vram_clear},
    {0x80, vdma_cgram_clear},
    {0x80, pal_anim_clear_all},
    {0x85, spr_tiles_reset},
    {0x85, spr_records_reset},
    {0x81, spr_effects_clear},
    {0x84, actor_clear_all},
}};

const EntryPoint* frame_entry_find(u32 rom_address) {
    for (const EntryPoint& e : FRAME_ENTRY_TABLE)
        if (e.rom_address == rom_address) return &e;
    return nullptr;
}

void frame_tasks_run(u8* wram, CpuRegs* cpu, u16 call_site) {
    // Each task call is a 4-byte long call entered with an 8-bit accumulator.
    for (u16 i = 0; i < FRAME_TASK_TABLE.size(); ++i) {
        const FarTask& t = FRAME_TASK_TABLE[i];
        rc_call_long_m8(wram, cpu, static_cast<u16>(call_site + 4 * i), t.bank, t.routine);
    }
}

void frame_loop(u8* wram, CpuRegs* cpu) {
    constexpr u16 WAIT_PC = 0x8085;         // where the loop waits for V-blank
    constexpr u16 FIRST_TASK_SITE = 0x809B; // the first of the 15 task calls
    while (dp_rd8(wram, cpu, w_vblank_flag) == 0)
        nmi_enter(wram, cpu, WAIT_PC, static_cast<u8>(cpu->p | CPU_P_M));
    dp_wr16(wram, cpu, w_dma_budget, FRAME_DMA_BUDGET);
    const u16 flags = wram_rd16(wram, w_state_flags);
    if (flags & 0x2000) {
        wram_wr16(wram, w_state_flags, static_cast<u16>(flags & ~0x2000));
        frame_next_address = FRAME_NAME_ENTRY_ADDRESS;
        return;
    }
    frame_tasks_run(wram, cpu, FIRST_TASK_SITE);
    dp_wr8(wram, cpu, w_vblank_flag, 0);
    frame_next_address = FRAME_LOOP_ADDRESS;
}
