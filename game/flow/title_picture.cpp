// The title's pictures: the reset of picture and objects before a scene, a frame of the opening
// scene on its map, the title picture set up one screen off after that scene, the menu faded in over
// it, and the menu's highlight.
#include "game/engine/frame.h"
#include "game/engine/nmi.h"
#include "game/engine/palette.h"
#include "game/engine/snd_request.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "game/flow/scene.h"
#include "game/flow/title.h"
#include "machine/rc.h"

namespace {

constexpr u16 PICTURE_OFF_SCREEN = 0x0100;  // the title picture's start: one screen right and down

// Call sites (bank $82).
constexpr u16 SITE_INIT_FIRST = 0xDFD2;     // the first of the seven long calls, 4 bytes apart
constexpr u16 SITE_WORLD_WAIT_PC = 0xD950, SITE_WORLD_TASKS = 0xD962;
constexpr u16 SITE_SETUP_BLANK = 0xD9A2, SITE_SETUP_MODE = 0xD9A9, SITE_SETUP_INIT = 0xD9AC;
constexpr u16 SITE_SETUP_SCENE = 0xD9B3, SITE_SETUP_PALETTE = 0xD9B9, SITE_SETUP_CGRAM = 0xD9BF;
constexpr u16 SITE_SETUP_PICK = 0xD9D6, SITE_SETUP_MUSIC = 0xD9D9, SITE_SETUP_UNBLANK = 0xD9DC;
constexpr u16 SITE_SETUP_WAIT = 0xD9E0;
constexpr u16 SITE_RELOAD_STATE = 0xDFF8, SITE_RELOAD_SCENE = 0xDFFC, SITE_RELOAD_MUSIC = 0xDFFF;
constexpr u16 SITE_RELOAD_UNBLANK = 0xE002, SITE_RELOAD_WAIT = 0xE006;

}  // namespace

// Runs every FRAME_INIT_TABLE routine in table order as a long call. Each entry reports its own
// call site, SITE_INIT_FIRST + 4 × i, so entry 2 reports 0xDFDA.
void scene_init_run(u8* wram, CpuRegs* cpu) {
    for (u16 i = 0; i < FRAME_INIT_TABLE.size(); ++i) {
        const FarTask& t = FRAME_INIT_TABLE[i];
        rc_call_long(wram, cpu, static_cast<u16>(SITE_INIT_FIRST + 4 * i), t.bank, t.routine);
    }
}

// Waits for the V-blank flag by entering the NMI with the M bit forced on. It then sets the
// frame's DMA budget before the frame tasks run, since the tasks spend it.
bool title_world_frame(u8* wram, CpuRegs* cpu) {
    while (dp_rd8(wram, cpu, w_vblank_flag) == 0)
        nmi_enter(wram, cpu, SITE_WORLD_WAIT_PC, static_cast<u8>(cpu->p | CPU_P_M));
    dp_wr16(wram, cpu, w_dma_budget, FRAME_DMA_BUDGET);
    frame_tasks_run(wram, cpu, SITE_WORLD_TASKS);
    // When the scene is over, the V-blank flag and frame_next_address are left for the caller;
    // title_picture_setup clears the flag itself.
    if (wram_rd16(wram, w_event_word(1)) & TITLE_EVENT1_SCENE_OVER) return true;
    dp_wr8(wram, cpu, w_vblank_flag, 0);
    // The scene goes on one frame at a time: the next frame comes back through
    // TITLE_INTRO_ADDRESS.
    frame_next_address = TITLE_INTRO_ADDRESS;
    return false;
}

void title_picture_setup(u8* wram, CpuRegs* cpu) {
    // If the scene was skipped with Start, the picture is built by step_after_scene instead, so
    // this only closes the frame.
    if (dp_rd8(wram, cpu, w_title_state) == TITLE_STATE_AFTER_SCENE) {
        dp_wr8(wram, cpu, w_vblank_flag, 0);
        title_idle_test(wram, cpu);
        return;
    }
    title_fade(wram, cpu, 15, 3, 1, nmi_fade_out);
    rc_call_long(wram, cpu, SITE_SETUP_BLANK, VDMA_BANK, vdma_blank_on);
    cpu->a = TITLE_PICTURE_SETUP;
    rc_call_long(wram, cpu, SITE_SETUP_MODE, VDMA_BANK, vdma_ppu_mode_setup);
    rc_call_short(wram, cpu, SITE_SETUP_INIT, scene_init_run);
    dp_wr8(wram, cpu, w_map_id, TITLE_SCENE_PICTURE);
    rc_call_long(wram, cpu, SITE_SETUP_SCENE, SCENE_BANK, scene_load);
    cpu->a = TITLE_PAL_PICTURE;
    rc_call_long(wram, cpu, SITE_SETUP_PALETTE, TITLE_PAL_BANK, pal_load_scene);
    cpu->a = TITLE_CGRAM_PICTURE;
    rc_call_short(wram, cpu, SITE_SETUP_CGRAM, title_cgram_upload);
    // All four scrolls start at 0x100. step_scroll_x takes BG1's x down by one every second frame:
    // 256 steps, or 512 frames. Then 60 hold steps, or 120 frames, pass before the vertical
    // scroll-in.
    for (u32 place : {w_bg1_scroll_x, w_bg2_scroll_x, w_bg1_scroll_y, w_bg2_scroll_y})
        wram_wr16(wram, place, PICTURE_OFF_SCREEN);
    rc_call_long(wram, cpu, SITE_SETUP_PICK, SND_PICK_BANK, snd_music_pick_for_map);
    rc_call_short(wram, cpu, SITE_SETUP_MUSIC, title_music_start);
    rc_call_long(wram, cpu, SITE_SETUP_UNBLANK, VDMA_BANK, vdma_blank_off);
    rc_call_long(wram, cpu, SITE_SETUP_WAIT, NMI_BANK, nmi_wait_frame);
    title_fade(wram, cpu, 1, 6, 15, nmi_fade_in);
    dp_wr8(wram, cpu, w_title_state, TITLE_STATE_SCROLL_X);
    // w_fade_to doubles as the title's frame counter; zero makes the first frame of
    // TITLE_STATE_SCROLL_X an even frame.
    dp_wr8(wram, cpu, w_fade_to, 0);
    dp_wr8(wram, cpu, w_title_hold, 0);
    dp_wr8(wram, cpu, w_vblank_flag, 0);
    title_idle_test(wram, cpu);
}

// Scrolls are set to zero, so the menu picture shows in place. The state becomes
// TITLE_STATE_MENU_APPEARING with the counter at 0, and step_menu_appearing then counts its 60
// frames from there.
void title_menu_reload(u8* wram, CpuRegs* cpu) {
    dp_wr16(wram, cpu, w_title_idle, 0);
    for (u32 place : {w_bg1_scroll_x, w_bg1_scroll_y, w_bg2_scroll_x, w_bg2_scroll_y}) wram_wr16(wram, place, 0);
    rc_call_short(wram, cpu, SITE_RELOAD_STATE, title_play_state_clear);
    // scene_load reads w_map_id, which both callers set to TITLE_SCENE_MENU beforehand
    // (title_leave or step_after_scene).
    rc_call_long(wram, cpu, SITE_RELOAD_SCENE, SCENE_BANK, scene_load);
    rc_call_short(wram, cpu, SITE_RELOAD_MUSIC, title_music_start);
    rc_call_long(wram, cpu, SITE_RELOAD_UNBLANK, VDMA_BANK, vdma_blank_off);
    rc_call_long(wram, cpu, SITE_RELOAD_WAIT, NMI_BANK, nmi_wait_frame);
    title_fade(wram, cpu, 1, 1, 15, nmi_fade_in);
    dp_wr8(wram, cpu, w_title_state, TITLE_STATE_MENU_APPEARING);
    dp_wr8(wram, cpu, w_fade_to, 0);
    dp_wr8(wram, cpu, w_vblank_flag, 0);
    title_idle_test(wram, cpu);
}

void title_cursor_show(u8* wram, CpuRegs* cpu) {
    // A's low byte is the entry. Every channel is restarted, the matching one with the selected
    // stream and the rest with the other stream, so an entry beyond the channel count leaves none
    // selected.
    const u8 entry = static_cast<u8>(cpu->a);
    for (u8 e = 0; e < TITLE_CURSOR_CHANNELS.size(); ++e) {
        const TitleCursorChannel& c = TITLE_CURSOR_CHANNELS[e];
        const u16 stream = e == entry ? TITLE_CURSOR_STREAM_SELECTED : TITLE_CURSOR_STREAM_OTHER;
        title_anim_start(wram, cpu, stream, c.colour, c.channel, c.kind);
    }
}

// One pixel per call, wrapping from 0xFFFF to 0. The frame steps call it only on even frames, so
// BG2 drifts one pixel every two frames.
void title_bg2_scroll_step(u8* wram, CpuRegs*) {
    wram_wr16(wram, w_bg2_scroll_x, static_cast<u16>(wram_rd16(wram, w_bg2_scroll_x) + 1));
}
