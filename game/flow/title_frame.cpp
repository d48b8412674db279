// The title screen's entries and its frame: the opening picture set up after the reset, then one
// title_frame per frame, each acting on w_title_state after the state's input handler has run.
//
// States: 0 the opening picture (two seconds, then faded out), 1 the opening scene on its map, 2 and
// 3 the title picture scrolling in (a step every second frame), 6 straight to the menu, 4 the menu
// appearing (60 frames), 5 the menu, 7 the new-game screen, 8 the continue screen, 9 back to the
// menu after a scene, 10 the story introduction. Any other state only waits.
#include "game/engine/frame.h"
#include "game/engine/nmi.h"
#include "game/engine/palette.h"
#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/engine/spr_access.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "game/flow/area.h"
#include "game/flow/flow.h"
#include "game/flow/diary.h"
#include "game/flow/modes.h"
#include "game/flow/scene.h"
#include "game/flow/title.h"
#include "game/world/actor.h"
#include "game/world/map_tiles.h"
#include "machine/rc.h"

namespace {

constexpr u16 OPENING_WAIT_FRAMES = 120;
constexpr u16 SCROLL_X_HOLD_STEPS = 60;
constexpr u8 MENU_APPEAR_FRAMES = 60;
constexpr u16 OPENING_BG3_SCROLL_Y = 0x0100;
constexpr u8 OPENING_ACTOR_GROUP = 9;  // the scripted player of the opening scene: slot 0, script 0

// Call sites (bank $82).
constexpr u16 SITE_START_FARM = 0xD773, SITE_START_MODE = 0xD77A, SITE_START_BLANK = 0xD77E;
constexpr u16 SITE_START_CLEAR = 0xD782, SITE_START_SCENE = 0xD789, SITE_START_PALETTE = 0xD78F;
constexpr u16 SITE_START_CGRAM = 0xD795, SITE_START_UNBLANK = 0xD7A9, SITE_START_WAIT = 0xD7AD;
constexpr u16 SITE_FRAME_WAIT_PC = 0xD80D;  // where a frame waits for V-blank
constexpr u16 SITE_TICK = 0xD819, SITE_DISPATCH = 0xD81D;
constexpr u16 SITE_OPENING_WAIT = 0xD88A;
constexpr u16 SITE_SCENE_INIT = 0xD8A5, SITE_SPAWN = 0xD8D0, SITE_ACTOR_TASK = 0xD8D4;
constexpr u16 SITE_SCENE_PICK = 0xD8DC, SITE_SCENE_MUSIC = 0xD8DF, SITE_AREA = 0xD8E6;
constexpr u16 SITE_INTRO_SETUP = 0xD8EB, SITE_INTRO_ENTRY_SETUP = 0xD945;
constexpr u16 SITE_SKIP_LEAVE = 0xDA20, SITE_SKIP_RELOAD = 0xDA23;
constexpr u16 SITE_MENU_ANIM_CLEAR = 0xDA64, SITE_MENU_CURSOR = 0xDA8C, SITE_REDRAW_CURSOR = 0xDAB4;
constexpr u16 SITE_NEW_SCREEN = 0xDAC4, SITE_NEW_HEADER = 0xDAE0, SITE_NEW_SLOT = 0xDAE7;
constexpr u16 SITE_NEW_MUSIC = 0xDAEA, SITE_NEW_UNBLANK = 0xDAEE, SITE_NEW_WAIT = 0xDAF2;
constexpr u16 SITE_NEW_FRAME = 0xDB08;
constexpr u16 SITE_BACK_LEAVE = 0xDB20, SITE_BACK_MODE = 0xDB27, SITE_BACK_INIT = 0xDB2A;
constexpr u16 SITE_BACK_STATE = 0xDB2D, SITE_BACK_SCENE = 0xDB34, SITE_BACK_PALETTE = 0xDB3A;
constexpr u16 SITE_BACK_CGRAM = 0xDB40, SITE_BACK_RELOAD = 0xDB47;

u8 fade_count(u8* wram, CpuRegs* cpu) {
    return dp_rd8(wram, cpu, w_fade_to);
}
void fade_count_step(u8* wram, CpuRegs* cpu) {
    dp_wr8(wram, cpu, w_fade_to, static_cast<u8>(fade_count(wram, cpu) + 1));
}
bool even_frame(u8* wram, CpuRegs* cpu) {
    return (fade_count(wram, cpu) & 1) == 0;
}
void state_set(u8* wram, CpuRegs* cpu, u8 state) {
    dp_wr8(wram, cpu, w_title_state, state);
}
void vblank_clear(u8* wram, CpuRegs* cpu) {
    dp_wr8(wram, cpu, w_vblank_flag, 0);
}

// State 0: the opening picture stays two seconds, then fades out.
void step_opening_picture(u8* wram, CpuRegs* cpu) {
    for (u16 i = 0; i < OPENING_WAIT_FRAMES; ++i)
        rc_call_long(wram, cpu, SITE_OPENING_WAIT, NMI_BANK, nmi_wait_frame);
    title_fade(wram, cpu, 15, 3, 1, nmi_fade_out);
    state_set(wram, cpu, TITLE_STATE_OPENING_SCENE);
    dp_wr8(wram, cpu, w_fade_to, 0);
    vblank_clear(wram, cpu);
}

// State 1: the opening scene starts on w_next_map with its scripted player; it then runs through
// $82:D93F.
void step_opening_scene(u8* wram, CpuRegs* cpu) {
    rc_call_short(wram, cpu, SITE_SCENE_INIT, scene_init_run);
    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) | 1));
    dp_wr16(wram, cpu, w_player_action, 0);
    dp_wr16(wram, cpu, w_player_facing, 0);
    wram_wr16(wram, w_player_dir, 0);
    wram_wr16(wram, w_player_anim, 0);
    wram_wr16(wram, w_bg3_scroll_y, OPENING_BG3_SCROLL_Y);
    actor_spawn_call(wram, cpu, actor_spawn, SITE_SPAWN, 0, OPENING_ACTOR_GROUP, 0);
    rc_call_long(wram, cpu, SITE_ACTOR_TASK, ACTOR_BANK, actor_task);
    const u8 map = wram_rd8(wram, w_next_map);
    dp_wr8(wram, cpu, w_map_id, map);
    rc_call_long(wram, cpu, SITE_SCENE_PICK, SND_PICK_BANK, snd_music_pick_for_map);
    rc_call_short(wram, cpu, SITE_SCENE_MUSIC, title_music_start);
    cpu->a = wram_rd8(wram, w_next_map);
    rc_call_long(wram, cpu, SITE_AREA, AREA_BANK, area_load);
    if (title_world_frame(wram, cpu)) rc_call_short(wram, cpu, SITE_INTRO_SETUP, title_picture_setup);
}

// State 6 (and the end of state 3): the title picture's menu.
void step_to_menu(u8* wram, CpuRegs* cpu) {
    rc_call_short(wram, cpu, SITE_SKIP_LEAVE, title_leave);
    rc_call_short(wram, cpu, SITE_SKIP_RELOAD, title_menu_reload);
}

// State 2: BG1 moves in from the right one pixel a step, then 60 steps of hold before state 3.
void step_scroll_x(u8* wram, CpuRegs* cpu) {
    if (even_frame(wram, cpu)) {
        title_bg2_scroll_step(wram, cpu);
        const u16 x = wram_rd16(wram, w_bg1_scroll_x);
        if (x != 0) {
            wram_wr16(wram, w_bg1_scroll_x, static_cast<u16>(x - 1));
        } else {
            const u8 hold = static_cast<u8>(dp_rd8(wram, cpu, w_title_hold) + 1);
            dp_wr8(wram, cpu, w_title_hold, hold);
            if (hold == SCROLL_X_HOLD_STEPS) {
                state_set(wram, cpu, TITLE_STATE_SCROLL_Y);
                dp_wr8(wram, cpu, w_fade_to, 0);
                return;
            }
        }
    }
    fade_count_step(wram, cpu);
}

// State 3: BG1 and BG2 move in from below; at the end the menu follows at once. False when the menu
// has been brought up.
bool step_scroll_y(u8* wram, CpuRegs* cpu) {
    if (!even_frame(wram, cpu)) {
        fade_count_step(wram, cpu);
        return true;
    }
    title_bg2_scroll_step(wram, cpu);
    const u16 y = wram_rd16(wram, w_bg1_scroll_y);
    if (y == 0) {
        step_to_menu(wram, cpu);
        return false;
    }
    wram_wr16(wram, w_bg1_scroll_y, static_cast<u16>(y - 1));
    wram_wr16(wram, w_bg2_scroll_y, static_cast<u16>(wram_rd16(wram, w_bg2_scroll_y) - 1));
    fade_count_step(wram, cpu);
    return true;
}

// State 4: 60 frames, then the menu's animated lines and highlight start and the menu takes input.
void step_menu_appearing(u8* wram, CpuRegs* cpu) {
    if (even_frame(wram, cpu)) title_bg2_scroll_step(wram, cpu);
    if (fade_count(wram, cpu) != MENU_APPEAR_FRAMES) {
        fade_count_step(wram, cpu);
        return;
    }
    rc_call_long(wram, cpu, SITE_MENU_ANIM_CLEAR, TITLE_PAL_BANK, pal_anim_clear_all);
    title_anim_start(wram, cpu, TITLE_MENU_STREAM_LINE_A, 10, 4, 7);
    title_anim_start(wram, cpu, TITLE_MENU_STREAM_LINE_B, 11, 5, 7);
    cpu->a = wram_rd8(wram, w_title_cursor);
    rc_call_short(wram, cpu, SITE_MENU_CURSOR, title_cursor_show);
    state_set(wram, cpu, TITLE_STATE_MENU);
    dp_wr8(wram, cpu, w_fade_to, 0);
}

// State 5: the menu; the highlight follows the cursor and the idle count runs.
void step_menu(u8* wram, CpuRegs* cpu) {
    if (even_frame(wram, cpu)) title_bg2_scroll_step(wram, cpu);
    fade_count_step(wram, cpu);
    if (dp_rd8(wram, cpu, w_title_redraw) != 0) {
        dp_wr8(wram, cpu, w_title_redraw, 0);
        cpu->a = wram_rd8(wram, w_title_cursor);
        rc_call_short(wram, cpu, SITE_REDRAW_CURSOR, title_cursor_show);
    }
    dp_wr16(wram, cpu, w_title_idle, static_cast<u16>(dp_rd16(wram, cpu, w_title_idle) + 1));
}

// State 7: the new-game screen opens on the preselected slot and runs its first frame.
void step_new_game(u8* wram, CpuRegs* cpu) {
    cpu->y = 0;
    rc_call_short(wram, cpu, SITE_NEW_SCREEN, title_diary_screen_open);
    for (u32 i = 0; i < 6; ++i) wram_wr16(wram, w_bg1_scroll_x + 2 * i, 0);
    cpu->a = wram_rd8(wram, w_diary_slot);
    rc_call_long(wram, cpu, SITE_NEW_HEADER, DIARY_BANK, diary_header_read);
    cpu->a = wram_rd8(wram, w_diary_slot);
    rc_call_short(wram, cpu, SITE_NEW_SLOT, title_slot_show);
    rc_call_short(wram, cpu, SITE_NEW_MUSIC, title_music_start);
    rc_call_long(wram, cpu, SITE_NEW_UNBLANK, VDMA_BANK, vdma_blank_off);
    rc_call_long(wram, cpu, SITE_NEW_WAIT, NMI_BANK, nmi_wait_frame);
    title_fade(wram, cpu, 3, 3, 15, nmi_fade_in);
    dp_wr8(wram, cpu, w_fade_to, 0);
    dp_wr8(wram, cpu, w_title_hold, 0);
    dp_wr8(wram, cpu, w_title_redraw, 0);
    rc_call_short(wram, cpu, SITE_NEW_FRAME, title_new_game_frame);
}

// State 9: the title picture with its menu, after a scene.
void step_after_scene(u8* wram, CpuRegs* cpu) {
    rc_call_short(wram, cpu, SITE_BACK_LEAVE, title_leave);
    cpu->a = TITLE_PICTURE_SETUP;
    rc_call_long(wram, cpu, SITE_BACK_MODE, VDMA_BANK, vdma_ppu_mode_setup);
    rc_call_short(wram, cpu, SITE_BACK_INIT, scene_init_run);
    rc_call_short(wram, cpu, SITE_BACK_STATE, title_play_state_clear);
    dp_wr8(wram, cpu, w_map_id, TITLE_SCENE_PICTURE);
    rc_call_long(wram, cpu, SITE_BACK_SCENE, SCENE_BANK, scene_load);
    cpu->a = TITLE_PAL_PICTURE;
    rc_call_long(wram, cpu, SITE_BACK_PALETTE, TITLE_PAL_BANK, pal_load_scene);
    cpu->a = TITLE_CGRAM_PICTURE;
    rc_call_short(wram, cpu, SITE_BACK_CGRAM, title_cgram_upload);
    dp_wr8(wram, cpu, w_map_id, TITLE_SCENE_MENU);
    rc_call_short(wram, cpu, SITE_BACK_RELOAD, title_menu_reload);
}

}  // namespace

void title_idle_test(u8* wram, CpuRegs* cpu) {
    const bool idle = dp_rd16(wram, cpu, w_title_idle) == TITLE_IDLE_FRAMES;
    frame_next_address = idle ? TITLE_DEMO_ADDRESS : TITLE_FRAME_ADDRESS;
}

void title_start(u8* wram, CpuRegs* cpu) {
    wram_wr8(wram, w_mode, MODE_TITLE);
    const bool no_diary = wram_rd16(wram, w_event_word(3)) & TITLE_EVENT3_NO_DIARY;
    wram_wr8(wram, w_title_cursor, no_diary ? 2 : 0);
    wram_wr16(wram, w_demo_scene, 0);
    rc_call_long(wram, cpu, SITE_START_FARM, MAP_BANK, map_farm_store_initial);
    cpu->a = TITLE_PICTURE_SETUP;
    rc_call_long(wram, cpu, SITE_START_MODE, VDMA_BANK, vdma_ppu_mode_setup);
    rc_call_long(wram, cpu, SITE_START_BLANK, VDMA_BANK, vdma_blank_on);
    rc_call_long(wram, cpu, SITE_START_CLEAR, VDMA_BANK, vdma_vram_clear);
    dp_wr8(wram, cpu, w_map_id, TITLE_SCENE_OPENING);
    rc_call_long(wram, cpu, SITE_START_SCENE, SCENE_BANK, scene_load);
    cpu->a = TITLE_PAL_OPENING;
    rc_call_long(wram, cpu, SITE_START_PALETTE, TITLE_PAL_BANK, pal_load_scene);
    cpu->a = TITLE_CGRAM_OPENING;
    rc_call_short(wram, cpu, SITE_START_CGRAM, title_cgram_upload);
    for (u32 place : {w_bg1_scroll_x, w_bg1_scroll_y, w_bg2_scroll_x, w_bg2_scroll_y}) wram_wr16(wram, place, 0);
    rc_call_long(wram, cpu, SITE_START_UNBLANK, VDMA_BANK, vdma_blank_off);
    rc_call_long(wram, cpu, SITE_START_WAIT, NMI_BANK, nmi_wait_frame);
    title_fade(wram, cpu, 3, 3, 15, nmi_fade_in);
    dp_wr8(wram, cpu, w_title_redraw, 0);
    dp_wr16(wram, cpu, w_title_idle, 0);
    dp_wr16(wram, cpu, SPR_PENDING, 1);
    title_frame(wram, cpu);
}

void title_frame_entry(u8* wram, CpuRegs* cpu) {
    title_frame(wram, cpu);
}

void title_intro_entry(u8* wram, CpuRegs* cpu) {
    if (title_world_frame(wram, cpu)) rc_call_short(wram, cpu, SITE_INTRO_ENTRY_SETUP, title_picture_setup);
}

void title_idle_check(u8* wram, CpuRegs* cpu) {
    vblank_clear(wram, cpu);
    title_idle_test(wram, cpu);
}

void title_frame(u8* wram, CpuRegs* cpu) {
    while (dp_rd8(wram, cpu, w_vblank_flag) == 0)
        nmi_enter(wram, cpu, SITE_FRAME_WAIT_PC, static_cast<u8>(cpu->p | CPU_P_M));
    rc_call_long(wram, cpu, SITE_TICK, TITLE_PAL_BANK, pal_anim_tick);
    rc_call_long(wram, cpu, SITE_DISPATCH, MODE_BANK, mode_dispatch);
    switch (dp_rd8(wram, cpu, w_title_state)) {
    case TITLE_STATE_OPENING_PICTURE:
        step_opening_picture(wram, cpu);
        break;
    case TITLE_STATE_OPENING_SCENE:
        step_opening_scene(wram, cpu);
        return;
    case TITLE_STATE_SCROLL_X:
        step_scroll_x(wram, cpu);
        break;
    case TITLE_STATE_SCROLL_Y:
        if (!step_scroll_y(wram, cpu)) return;
        break;
    case TITLE_STATE_MENU_APPEARING:
        step_menu_appearing(wram, cpu);
        break;
    case TITLE_STATE_MENU:
        step_menu(wram, cpu);
        break;
    case TITLE_STATE_SKIP:
        step_to_menu(wram, cpu);
        return;
    case TITLE_STATE_NEW_GAME:
        step_new_game(wram, cpu);
        return;
    case TITLE_STATE_CONTINUE:
        frame_next_address = TITLE_CONTINUE_OPEN_ADDRESS;
        return;
    case TITLE_STATE_AFTER_SCENE:
        step_after_scene(wram, cpu);
        return;
    case TITLE_STATE_STORY:
        frame_next_address = TITLE_STORY_ADDRESS;
        return;
    default:
        break;
    }
    vblank_clear(wram, cpu);
    title_idle_test(wram, cpu);
}
