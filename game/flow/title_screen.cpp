// The title screen's routines that the diary-selection screens share: the fades, the highlights,
// the palette upload, the music, leaving a title picture and building the diary-selection picture.
#include "game/engine/nmi.h"
#include "game/engine/palette.h"
#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "game/flow/front_draw.h"
#include "game/flow/scene.h"
#include "game/flow/title.h"
#include "machine/rc.h"

namespace {

// Shared by every fade, whichever routine it calls.
constexpr u16 SITE_FADE = 0xDF55;
constexpr u32 TITLE_PALETTE_BANK = 0xA90000;  // the whole palettes of the front end
// CGRAM's whole 512 bytes: 256 colours of two bytes each.
constexpr u16 TITLE_PALETTE_BYTES = 0x200;

}  // namespace

// The three values go to the direct page before the long call, and the fade routine takes them
// from there. w_fade_to also serves as the title's frame counter, so callers reset it to 0 after a
// fade.
void title_fade(u8* wram, CpuRegs* cpu, u8 from, u8 frames, u8 to, RcRoutine fade) {
    dp_wr8(wram, cpu, w_fade_from, from);
    dp_wr8(wram, cpu, w_fade_frames, frames);
    dp_wr8(wram, cpu, w_fade_to, to);
    rc_call_long(wram, cpu, SITE_FADE, NMI_BANK, fade);
}

void title_anim_start(u8* wram, CpuRegs* cpu, u16 stream, u8 colour, u8 channel, u8 kind) {
    constexpr u16 SITE_START = 0xDF6C;
    dp_wr16(wram, cpu, w_src_ptr, stream);
    // The bank byte after the word completes a 3-byte source pointer into TITLE_BANK.
    dp_wr8(wram, cpu, w_src_ptr + 2, TITLE_BANK);
    // pal_anim_start takes colour in A, channel in X and kind in Y.
    cpu->a = colour;
    cpu->x = channel;
    cpu->y = kind;
    rc_call_long(wram, cpu, SITE_START, TITLE_PAL_BANK, pal_anim_start);
}

void title_slot_show(u8* wram, CpuRegs* cpu) {
    constexpr u8 COLOUR = 6;
    // A low byte of 0 gives channel 4 the selected stream and channel 5 the other. Any other value
    // swaps them; slot 1, for example, selects channel 5.
    const bool first = (cpu->a & 0xFF) == 0;
    const u16 selected = TITLE_SLOT_STREAM_SELECTED, other = TITLE_SLOT_STREAM_OTHER;
    title_anim_start(wram, cpu, first ? selected : other, COLOUR, 4, 0);
    title_anim_start(wram, cpu, first ? other : selected, COLOUR, 5, 1);
}

// Clears the player position, the entry point and the state flags before a title scene is loaded
// over them.
void title_play_state_clear(u8* wram, CpuRegs* cpu) {
    dp_wr16(wram, cpu, w_player_x, 0);
    dp_wr16(wram, cpu, w_player_y, 0);
    wram_wr16(wram, w_entry_x, 0);
    wram_wr16(wram, w_entry_y, 0);
    wram_wr16(wram, w_state_flags, 0);
}

void title_cgram_upload(u8* wram, CpuRegs* cpu) {
    constexpr u16 SITE_QUEUE = 0xDF86, SITE_RUN = 0xDF8A;
    dp_wr8(wram, cpu, w_dmaq_channel, 0);
    dp_wr8(wram, cpu, w_dmaq_bbus, VDMA_BBUS_CGRAM);
    // A's low byte is dropped, so a palette always starts on a 256-byte boundary: A = 0x8C00 gives
    // $A9:8C00.
    dp_wr24(wram, cpu, w_src_ptr, TITLE_PALETTE_BANK | (cpu->a & 0xFF00));
    cpu->x = 0;
    cpu->y = TITLE_PALETTE_BYTES;
    // The transfer is queued on channel 0 and then run at once rather than at a later V-blank.
    rc_call_long(wram, cpu, SITE_QUEUE, VDMA_BANK, vdma_queue);
    rc_call_long(wram, cpu, SITE_RUN, VDMA_BANK, vdma_channel_run);
}

void title_music_start(u8* wram, CpuRegs* cpu) {
    constexpr u16 SITE_STOP = 0xDF9A, SITE_CHANGE = 0xDF9E, SITE_START = 0xDFA2;
    rc_call_long(wram, cpu, SITE_STOP, SND_BANK, snd_music_stop_if_changed);
    rc_call_long(wram, cpu, SITE_CHANGE, SND_BANK, snd_music_change);
    rc_call_long(wram, cpu, SITE_START, SND_BANK, snd_music_start_requested);
    // Recording the request as current lets the next stop-if-changed test compare against the
    // music now playing.
    wram_wr8(wram, w_music_current, wram_rd8(wram, w_music_request));
}

void title_leave(u8* wram, CpuRegs* cpu) {
    constexpr u16 SITE_PICK = 0xDFB3, SITE_STOP = 0xDFB7, SITE_BLANK = 0xDFC9;
    // Setting the menu's scene id first lets the music pick choose the menu's music.
    dp_wr8(wram, cpu, w_map_id, TITLE_SCENE_MENU);
    rc_call_long(wram, cpu, SITE_PICK, SND_PICK_BANK, snd_music_pick_for_map);
    rc_call_long(wram, cpu, SITE_STOP, SND_BANK, snd_music_stop_if_changed_slow);
    title_fade(wram, cpu, 15, 1, 1, nmi_fade_out);
    // The screen is left blanked; title_menu_reload unblanks it after loading.
    rc_call_long(wram, cpu, SITE_BLANK, VDMA_BANK, vdma_blank_on);
}

void title_diary_screen_open(u8* wram, CpuRegs* cpu) {
    constexpr u16 SITE_PICK = 0xE06B, SITE_STOP = 0xE06F, SITE_BLANK = 0xE081, SITE_CLEAR = 0xE085;
    constexpr u16 SITE_MODE = 0xE08C, SITE_SCENE = 0xE090, SITE_PALETTE = 0xE097, SITE_CGRAM = 0xE09D;
    constexpr u16 SITE_FRAME = 0xE0A0, SITE_PANEL_0 = 0xE0A9, SITE_PANEL_1 = 0xE0B2, SITE_ANIM = 0xE0B5;
    constexpr u8 DIARY_SCREEN_SETUP = 4, DIARY_SCREEN_SCENE = 94, DIARY_SCREEN_PALETTE = 111;
    constexpr u16 DIARY_SCREEN_CGRAM = 0x8C00;  // $A9:8C00
    // Y is saved here because the calls below may change it; each panel draw gets it back.
    const u16 kind = cpu->y;
    dp_wr8(wram, cpu, w_map_id, DIARY_SCREEN_SCENE);
    rc_call_long(wram, cpu, SITE_PICK, SND_PICK_BANK, snd_music_pick_for_map);
    rc_call_long(wram, cpu, SITE_STOP, SND_BANK, snd_music_stop_if_changed_slow);
    title_fade(wram, cpu, 15, 3, 1, nmi_fade_out);
    rc_call_long(wram, cpu, SITE_BLANK, VDMA_BANK, vdma_blank_on);
    // Unlike title_leave, VRAM is cleared before the diary picture is built.
    rc_call_long(wram, cpu, SITE_CLEAR, VDMA_BANK, vdma_vram_clear);
    cpu->a = DIARY_SCREEN_SETUP;
    rc_call_long(wram, cpu, SITE_MODE, VDMA_BANK, vdma_ppu_mode_setup);
    rc_call_long(wram, cpu, SITE_SCENE, SCENE_BANK, scene_load);
    cpu->a = DIARY_SCREEN_PALETTE;
    rc_call_long(wram, cpu, SITE_PALETTE, TITLE_PAL_BANK, pal_load_scene);
    cpu->a = DIARY_SCREEN_CGRAM;
    rc_call_short(wram, cpu, SITE_CGRAM, title_cgram_upload);
    rc_call_short(wram, cpu, SITE_FRAME, scene_diary_frame_draw);
    for (u16 slot = 0; slot < 2; ++slot) {
        cpu->a = slot;
        cpu->y = kind;
        // Each panel has its own call site, and Y is reloaded with the kind before every draw.
        rc_call_short(wram, cpu, slot == 0 ? SITE_PANEL_0 : SITE_PANEL_1, scene_diary_panels_draw);
    }
    // Palette animations are cleared last, so the caller's title_slot_show starts its highlights
    // on free channels.
    rc_call_long(wram, cpu, SITE_ANIM, TITLE_PAL_BANK, pal_anim_clear_all);
}
