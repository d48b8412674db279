// The area load: the picture (overlay scene, shared graphics, tile array, scene), the palettes, the
// player with what it carries, the animals and the music, two world frames in the dark, the fade-in.
#include "game/engine/frame.h"
#include "game/engine/nmi.h"
#include "game/engine/palette.h"
#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/engine/sprite.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "game/farm/animal.h"
#include "game/farm/farm.h"
#include "game/farm/tool.h"
#include "game/flow/area.h"
#include "game/flow/scene.h"
#include "game/world/actor.h"
#include "game/world/map_params.h"
#include "game/world/map_tiles.h"
#include "machine/rc.h"

namespace {

// SITE_PAL_SEND + 3 and SITE_WORLD_FRAME + 3 stand for the second of two calls made back to back.
constexpr u16 SITE_PARAM = 0x9BB0, SITE_OVERLAY_87 = 0x9BD9, SITE_OVERLAY_88 = 0x9C05;
constexpr u16 SITE_OVERLAY_89 = 0x9C14, SITE_ANIM = 0x9C2A, SITE_ANIM_START = 0x9DC6, SITE_SHARED_GFX = 0x9C45;
constexpr u16 SITE_TILES = 0x9C4E, SITE_SCENE = 0x9C52, SITE_PAL_TOD = 0x9C56, SITE_PAL_OBJ = 0x9C5A;
constexpr u16 SITE_PAL_PICK = 0x9C5E, SITE_PAL_NIGHT = 0x9C62, SITE_PAL_TICK = 0x9C66;
constexpr u16 SITE_PAL_SEND = 0x9C85, SITE_ITEM_GFX = 0x9D20, SITE_ITEM_SPAWN = 0x9D4C;
constexpr u16 SITE_PLAYER_SPRITE = 0x9D5F, SITE_PLAYER = 0x9D63, SITE_ANIMALS = 0x9D72;
constexpr u16 SITE_MUSIC_STOP = 0x9D7B, SITE_MUSIC_CHANGE = 0x9D7F, SITE_MUSIC_START = 0x9D83;
constexpr u16 SITE_TOOL_SOUND = 0x9D87, SITE_WAIT = 0x9D91, SITE_WORLD_FRAME = 0x9D94;
constexpr u16 SITE_BLANK_OFF = 0x9D9A, SITE_FADE_IN = 0x9DAD, SITE_SCENE_LOAD = 0x9DBC;
constexpr u16 SITE_WF_ITEMS = 0x9DD1, SITE_WF_ACTORS = 0x9DD5, SITE_WF_SPR_ANIM = 0x9DD9;
constexpr u16 SITE_WF_SPR_TILES = 0x9DDD, SITE_WF_OAM = 0x9DE1, SITE_WF_WAIT = 0x9DE9;

constexpr u8 PAL_CALL_BANK = 0x80;
constexpr u8 PLAYER_BANK = 0x81;
// 512 bytes is the whole palette buffer, 256 two-byte colours, sent in one transfer.
constexpr u16 PALETTE_BYTES = 512;
constexpr u8 SCENE_OVERLAY_87 = 87, SCENE_OVERLAY_88 = 88, SCENE_OVERLAY_89 = 89;
constexpr u16 PLAYER_CARRIES = 0x0002, PLAYER_EXITING = 0x0080, PLAYER_SCRIPTED = 0x1000;

constexpr u8 HELD_ABOVE_HEAD = 2;  // the held item's state: above the head

constexpr u32 PLAYER_STEPS = 0x7E0919;  // u8: the player's step counter

// Channels 0-3 of an overlay scene.
void area_anims(u8* wram, CpuRegs* cpu, const AreaAnim (&anims)[4]) {
    // Channel ch takes entry ch: for overlay 87, channel 0 plays the stream at $80:B9D7 into
    // colour 12.
    for (u16 ch = 0; ch < 4; ++ch) {
        cpu->x = ch;
        cpu->a = anims[ch].colour;
        cpu->y = anims[ch].stream_low;
        rc_call_short(wram, cpu, SITE_ANIM, area_anim_start);
    }
}

// Step 3: the overlay scene, when the record's byte 1 (f) asks for one.
void area_overlay(u8* wram, CpuRegs* cpu, u8 f) {
    const u16 state = wram_rd16(wram, w_state_flags);
    // Example: f = $40 while bit 2 is set gives wanted = false. A record with only bit 6 therefore
    // never reaches the overlay 88 branch, which needs bit 2.
    const bool wanted = (f & AREA_OVERLAY_ALWAYS) || ((f & AREA_OVERLAY_UNLESS_88) && !(state & STATE_OVERLAY_88));
    // Event word 1 bit 1 overrides both record bits.
    if (!wanted || (wram_rd16(wram, w_event_word(1)) & EVENT1_NO_OVERLAY)) return;
    // Bits 1, 2 and 3 are tested in that order, so only the first one set chooses the scene.
    if (state & STATE_OVERLAY_87) {
        // Overlay 87 writes w_map_id and calls scene_load directly, while 88 and 89 go through
        // area_scene_load, which also restores the status register.
        dp_wr8(wram, cpu, w_map_id, SCENE_OVERLAY_87);
        rc_call_short(wram, cpu, SITE_OVERLAY_87, scene_load);
        area_anims(wram, cpu, AREA_ANIM_87);
    } else if (state & STATE_OVERLAY_88) {
        // Example: at hour 16 overlay 88 loads; at hour 17 nothing loads, and area_load carries
        // on.
        if (wram_rd8(wram, w_hour) > AREA_OVERLAY_88_LAST_HOUR) return;
        cpu->a = SCENE_OVERLAY_88;
        rc_call_short(wram, cpu, SITE_OVERLAY_88, area_scene_load);
    } else if (state & STATE_OVERLAY_89) {
        cpu->a = SCENE_OVERLAY_89;
        rc_call_short(wram, cpu, SITE_OVERLAY_89, area_scene_load);
        area_anims(wram, cpu, AREA_ANIM_89);
    }
}

// Step 6: the palettes of the map and the hour, sent whole to CGRAM at once.
void area_palettes(u8* wram, CpuRegs* cpu) {
    rc_call_long(wram, cpu, SITE_PAL_TOD, PAL_CALL_BANK, pal_load_time_of_day);
    rc_call_long(wram, cpu, SITE_PAL_OBJ, PAL_CALL_BANK, pal_load_area_obj);
    rc_call_long(wram, cpu, SITE_PAL_PICK, PAL_CALL_BANK, pal_anim_pick);
    rc_call_long(wram, cpu, SITE_PAL_NIGHT, PAL_CALL_BANK, pal_load_area_night);
    rc_call_long(wram, cpu, SITE_PAL_TICK, PAL_CALL_BANK, pal_anim_tick);
    // vdma_queue gets channel 0, the CGRAM port, the source w_palette_buffer, X = 0 and Y = 512
    // bytes. vdma_channel_run then starts the transfer without waiting for a frame.
    dp_wr8(wram, cpu, w_dmaq_channel, 0);
    dp_wr8(wram, cpu, w_dmaq_bbus, VDMA_BBUS_CGRAM);
    dp_wr24(wram, cpu, w_src_ptr, w_palette_buffer);
    cpu->x = 0;
    cpu->y = PALETTE_BYTES;
    rc_call_short(wram, cpu, SITE_PAL_SEND, vdma_queue);
    rc_call_short(wram, cpu, static_cast<u16>(SITE_PAL_SEND + 3), vdma_channel_run);
}

// Steps 7-8: the BG2 scroll, and the per-area state of the player, the exits and the scripts.
void area_reset_state(u8* wram, CpuRegs* cpu, u8 n) {
    // BG2 starts aligned with the camera, except on map 38. Example: on map 38 with camera Y
    // $0040, BG2 Y is still $0100.
    dp_wr16(wram, cpu, w_move_step, 0);
    wram_wr16(wram, w_bg2_scroll_x, dp_rd16(wram, cpu, w_camera_x));
    wram_wr16(wram, w_bg2_scroll_y, n == AREA_BG2_HIGH_MAP ? AREA_BG2_HIGH_Y : dp_rd16(wram, cpu, w_camera_y));
    wram_wr8(wram, w_bg2_drift_timer, 0);
    wram_wr16(wram, w_event_word(0), static_cast<u16>(wram_rd16(wram, w_event_word(0)) & ~EVENT0_AREA_CLEARED));
    wram_wr16(wram, w_script_flags, 0);
    wram_wr16(wram, w_probe_tiles, 0);
    wram_wr16(wram, w_player_track_x, dp_rd16(wram, cpu, w_player_x));
    wram_wr16(wram, w_player_track_y, dp_rd16(wram, cpu, w_player_y));
    wram_wr8(wram, w_exit_step, 0);
    // The step counter restarts from 0 in every area.
    wram_wr8(wram, PLAYER_STEPS, 0);
    dp_wr16(wram, cpu, w_player_flags,
            static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) & ~(PLAYER_EXITING | PLAYER_SCRIPTED)));
    wram_wr16(wram, w_script_pad, 0);
    wram_wr16(wram, w_script_pad_frames, 0);
}

// Step 9: a carried item stays held above the head, except those the change drops.
void area_carried_item(u8* wram, CpuRegs* cpu) {
    const u8 item = wram_rd8(wram, w_item_carried);
    const u16 facing = dp_rd16(wram, cpu, w_player_facing);
    // An empty hand counts as dropped. Example: item 14 is in AREA_DROPPED_ITEMS, so it is cleared
    // along with the carry flag.
    bool dropped = item == 0;
    for (u8 d : AREA_DROPPED_ITEMS) dropped = dropped || item == d;
    if (dropped) {
        // Only a real item resets w_player_anim from the carry pose back to the plain facing
        // value; item 0 leaves the pose untouched.
        if (item != 0) wram_wr16(wram, w_player_anim, facing);
        wram_wr8(wram, w_item_carried, 0);
        dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) & ~PLAYER_CARRIES));
        return;
    }
    // The HELD_ slot is filled in, with its screen position taken from the player's, before
    // spr_spawn runs. Y = 1 is passed to item_load_graphics.
    wram_wr8(wram, HELD_ITEM, item);
    cpu->y = 1;
    rc_call_long(wram, cpu, SITE_ITEM_GFX, ITEM_BANK, item_load_graphics);
    wram_wr16(wram, HELD_X, wram_rd16(wram, w_player_screen_x));
    wram_wr16(wram, HELD_Y, wram_rd16(wram, w_player_screen_y));
    wram_wr8(wram, HELD_FLAGS, 1);
    wram_wr8(wram, HELD_BYTE_1, 1);
    wram_wr8(wram, HELD_STATE, HELD_ABOVE_HEAD);
    rc_call_long(wram, cpu, SITE_ITEM_SPAWN, SPR_OBJECT_BANK, spr_spawn);
    // Example: facing 2 gives pose 22.
    wram_wr16(wram, w_player_anim, static_cast<u16>(facing + AREA_CARRY_POSE));
}

// Step 13: the map's music, and the tool's sounds.
void area_music(u8* wram, CpuRegs* cpu) {
    rc_call_long(wram, cpu, SITE_MUSIC_STOP, SND_BANK, snd_music_stop_if_changed);
    rc_call_long(wram, cpu, SITE_MUSIC_CHANGE, SND_BANK, snd_music_change);
    rc_call_long(wram, cpu, SITE_MUSIC_START, SND_BANK, snd_music_start_requested);
    rc_call_long(wram, cpu, SITE_TOOL_SOUND, TOOL_BANK, tool_sound_update);
    // The request is copied to w_music_current only after the three music calls, so those calls
    // still see the previous value.
    wram_wr8(wram, w_music_current, wram_rd8(wram, w_music_request));
}

}  // namespace

void area_load(u8* wram, CpuRegs* cpu) {
    // Only the low byte of A is used as the map number n.
    const u8 n = static_cast<u8>(cpu->a);
    dp_wr8(wram, cpu, w_map_id, n);
    // n is pushed because the overlay step can overwrite w_map_id (both overlay 87 and
    // area_scene_load write it); it is pulled back before map_load_tiles.
    rc_push8(wram, cpu, n);
    // The clock starts stopped and runs only when record byte 1 has the clock bit and event word 1
    // bit 0 is clear. Y = 1 selects that byte from map_param_byte, which returns it in A.
    wram_wr8(wram, w_clock_state, 0);
    cpu->y = 1;
    rc_call_long(wram, cpu, SITE_PARAM, MAP_PARAMS_BANK, map_param_byte);
    const u8 f = static_cast<u8>(cpu->a);
    if ((f & MAP_PARAM_CLOCK_RUNS) && !(wram_rd16(wram, w_event_word(1)) & EVENT1_CLOCK_STOPPED))
        wram_wr8(wram, w_clock_state, 1);
    area_overlay(wram, cpu, f);
    rc_call_short(wram, cpu, SITE_SHARED_GFX, scene_gfx_load);

    dp_wr8(wram, cpu, w_map_id, rc_pull8(wram, cpu));
    rc_call_long(wram, cpu, SITE_TILES, MAP_BANK, map_load_tiles);
    rc_call_short(wram, cpu, SITE_SCENE, scene_load);
    area_palettes(wram, cpu);
    area_reset_state(wram, cpu, n);
    area_carried_item(wram, cpu);

    rc_call_long(wram, cpu, SITE_PLAYER_SPRITE, SPR_BANK, spr_player_create);
    rc_call_long(wram, cpu, SITE_PLAYER, PLAYER_BANK, player_update);
    // Event word 2 bit 1 skips the animal spawn.
    if (!(wram_rd16(wram, w_event_word(2)) & EVENT2_NO_ANIMALS))
        rc_call_long(wram, cpu, SITE_ANIMALS, ANIMAL_BANK, animal_spawn_on_area_entry);
    // w_player_action is zeroed only after player_update and the animal spawn.
    dp_wr16(wram, cpu, w_player_action, 0);
    area_music(wram, cpu);

    // Two world frames run while the screen is still blank, so sprites and actors are built before
    // vdma_blank_off shows the screen.
    rc_call_short(wram, cpu, SITE_WAIT, nmi_wait_frame);
    rc_call_short(wram, cpu, SITE_WORLD_FRAME, area_wait_frame);
    rc_call_short(wram, cpu, static_cast<u16>(SITE_WORLD_FRAME + 3), area_wait_frame);
    rc_call_short(wram, cpu, SITE_BLANK_OFF, vdma_blank_off);
    // The fade-in rises from 3 to 15, not from the 1 that area_change_task faded down to.
    dp_wr8(wram, cpu, w_fade_from, 3);
    dp_wr8(wram, cpu, w_fade_frames, 3);
    dp_wr8(wram, cpu, w_fade_to, 15);
    rc_call_short(wram, cpu, SITE_FADE_IN, nmi_fade_in);
}

// The status byte is saved around scene_load so that the caller's flags survive the call.
void area_scene_load(u8* wram, CpuRegs* cpu) {
    dp_wr8(wram, cpu, w_map_id, static_cast<u8>(cpu->a));
    const u8 status = cpu->p;
    rc_call_short(wram, cpu, SITE_SCENE_LOAD, scene_load);
    cpu->p = status;
}

void area_anim_start(u8* wram, CpuRegs* cpu) {
    // The source address is bank $80, page $B9 and the low byte of Y. Example: Y = $D7 gives
    // $80:B9D7. Y is then reused as the kind, 0.
    dp_wr24(wram, cpu, w_src_ptr, (static_cast<u32>(AREA_BANK) << 16) | AREA_ANIM_STREAM_PAGE | (cpu->y & 0xFF));
    cpu->y = 0;
    rc_call_long(wram, cpu, SITE_ANIM_START, PAL_CALL_BANK, pal_anim_start);
}

void area_wait_frame(u8* wram, CpuRegs* cpu) {
    // The DMA budget is refilled at the start of each blank frame, before the sprite calls.
    dp_wr16(wram, cpu, w_dma_budget, FRAME_DMA_BUDGET);
    rc_call_long(wram, cpu, SITE_WF_ITEMS, ITEM_BANK, item_task);
    rc_call_long(wram, cpu, SITE_WF_ACTORS, ACTOR_BANK, actor_task);
    rc_call_long(wram, cpu, SITE_WF_SPR_ANIM, SPR_BANK, spr_anim_tick);
    rc_call_long(wram, cpu, SITE_WF_SPR_TILES, SPR_BANK, spr_tiles_stream);
    rc_call_long(wram, cpu, SITE_WF_OAM, SPR_BANK, spr_oam_build);
    // w_vblank_flag is cleared right before nmi_wait_frame, after all of the frame's sprite work.
    dp_wr8(wram, cpu, w_vblank_flag, 0);
    rc_call_short(wram, cpu, SITE_WF_WAIT, nmi_wait_frame);
}
