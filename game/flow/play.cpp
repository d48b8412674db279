// The start of play: the fade, the reset of the state of play and the area change into the house.
#include "game/engine/frame.h"
#include "game/engine/nmi.h"
#include "game/engine/rng.h"
#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "game/farm/heart.h"
#include "game/farm/weather.h"
#include "game/flow/area.h"
#include "game/flow/flow.h"
#include "game/flow/modes.h"
#include "game/flow/play.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_PICK = 0xA5D5, SITE_STOP = 0xA5D9, SITE_FADE = 0xA5EE, SITE_BLANK = 0xA5F2;
constexpr u16 SITE_VRAM_CLEAR = 0xA5F6, SITE_CGRAM_CLEAR = 0xA5FA, SITE_RESET = 0xA5FE;
constexpr u16 SITE_PICK_AGAIN = 0xA602, SITE_HEARTS = 0xA62B, SITE_CHANGE = 0xA62F;
constexpr u16 SITE_SCENE_RNG = 0xA64D, SITE_SEASON = 0x8C21, SITE_RESET_WAIT = 0x8CF0;
// The bank that scene_play_reset is called in.
constexpr u8 PLAY_RESET_BANK = 0x83;

constexpr u16 EVENT7_NOON_SCENE = 0x0001, EVENT5_BIG_ORDERS = 0x0040;
constexpr u16 PLAYER_UNDER_CONTROL = 0x0001, PLAYER_SCENE = 0x0004;
constexpr u16 BUILD_LUMBER = 250, BUILD_LUMBER_BIG = 500;
constexpr u16 BG3_SCROLL_Y = 0x0100;
constexpr u32 EVENT_WORDS_CLEARED = 5;                       // words 0-4
constexpr u32 EVENT_BYTES_HIGH = 0x7F1F74, EVENT_BYTES_HIGH_COUNT = 8;  // words 13-15, scripts 0-15
constexpr u32 PLAY_RESET_LAST_BYTE = 0x7E0148;  // u8: cleared at the end of the reset

// An offset into bank $7E: 0x0148 gives 0x7E0148.
constexpr u32 wram7e(u16 offset) {
    return 0x7E0000u | offset;
}

// Writes a zero byte at each listed bank-$7E offset; clear_words does the same with 16-bit stores.
template <size_t N>
void clear_bytes(u8* wram, const std::array<u16, N>& places) {
    for (u16 p : places) wram_wr8(wram, wram7e(p), 0);
}

template <size_t N>
void clear_words(u8* wram, const std::array<u16, N>& places) {
    for (u16 p : places) wram_wr16(wram, wram7e(p), 0);
}

}  // namespace

// Clears the state of play in a fixed order. Lists and single fields are zeroed, the clock is set
// to PLAY_START_HOUR, the player fields and stamina are reset, and then one frame is waited out.
void scene_play_reset(u8* wram, CpuRegs* cpu) {
    clear_words(wram, PLAY_RESET_LIST_B_WORDS);
    wram_wr8(wram, w_msg_flags, 0);
    wram_wr8(wram, w_mode, 0);
    dp_wr24(wram, cpu, w_pal_fade_source, 0);
    for (u32 i = 0; i < 9; ++i) dp_wr8(wram, cpu, w_pal_anim_ptr + i, 0);  // channels 0-2
    dp_wr8(wram, cpu, w_dmaq_pending, 0);
    wram_wr24(wram, w_shipped_today, 0);
    // The season parameters load mid-reset, after the shipped total is cleared and before list B's
    // bytes.
    rc_call_long(wram, cpu, SITE_SEASON, WEATHER_BANK, season_load_params);
    clear_bytes(wram, PLAY_RESET_LIST_B_BYTES);
    clear_words(wram, PLAY_RESET_LIST_A_WORDS);

    // The player flags are zeroed here, and further down only PLAYER_UNDER_CONTROL is set again.
    dp_wr16(wram, cpu, w_player_flags, 0);
    dp_wr16(wram, cpu, w_probe_code_1, 0);
    dp_wr16(wram, cpu, w_probe_code_2, 0);
    dp_wr24(wram, cpu, w_tile_seq_ptr, 0);
    dp_wr16(wram, cpu, w_player_x, 0);
    dp_wr16(wram, cpu, w_player_y, 0);
    wram_wr16(wram, w_hour, PLAY_START_HOUR);  // the hour and the minute step in one store
    wram_wr8(wram, w_clock_frames, 0);
    // Only event words 0-4 are cleared. Word 5 therefore still holds the big-orders bit read
    // below, and word 7 the scene bit that frame_play_enter reads.
    for (u32 k = 0; k < EVENT_WORDS_CLEARED; ++k) wram_wr16(wram, w_event_word(k), 0);
    for (u32 i = 0; i < EVENT_BYTES_HIGH_COUNT; ++i) wram_wr8(wram, EVENT_BYTES_HIGH + i, 0);

    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) | PLAYER_UNDER_CONTROL));
    dp_wr16(wram, cpu, w_player_action, 0);
    dp_wr16(wram, cpu, w_player_facing, 0);
    wram_wr16(wram, w_player_dir, 0);
    wram_wr16(wram, w_player_anim, 0);
    wram_wr16(wram, w_player_anim_state, 0);
    // Stamina starts full.
    wram_wr8(wram, w_stamina, wram_rd8(wram, w_stamina_max));
    clear_bytes(wram, PLAY_RESET_LIST_A_BYTES);
    clear_words(wram, PLAY_RESET_LIST_C_WORDS);
    dp_wr16(wram, cpu, w_spr_count, 0);
    const bool big = wram_rd16(wram, w_event_word(5)) & EVENT5_BIG_ORDERS;
    // Lumber for a build is 500 when event word 5 has bit 0x0040 set, and 250 otherwise.
    wram_wr16(wram, w_build_lumber, big ? BUILD_LUMBER_BIG : BUILD_LUMBER);
    dp_wr8(wram, cpu, w_vblank_flag, 0);
    wram_wr8(wram, PLAY_RESET_LAST_BYTE, 0);
    // The reset ends by waiting out one frame, after the vblank flag has been cleared.
    rc_call_long(wram, cpu, SITE_RESET_WAIT, NMI_BANK, nmi_wait_frame);
}

void frame_play_enter(u8* wram, CpuRegs* cpu) {
    dp_wr8(wram, cpu, w_map_id, PLAY_START_MAP);
    rc_call_long(wram, cpu, SITE_PICK, SND_PICK_BANK, snd_music_pick_for_map);
    rc_call_long(wram, cpu, SITE_STOP, SND_BANK, snd_music_stop_if_changed_slow);
    // These are the same 15, 3 and 1 that menu_open passes to title_fade for its fade-out.
    dp_wr8(wram, cpu, w_fade_from, 15);
    dp_wr8(wram, cpu, w_fade_frames, 3);
    dp_wr8(wram, cpu, w_fade_to, 1);
    rc_call_long(wram, cpu, SITE_FADE, NMI_BANK, nmi_fade_out);
    rc_call_long(wram, cpu, SITE_BLANK, VDMA_BANK, vdma_blank_on);
    rc_call_long(wram, cpu, SITE_VRAM_CLEAR, VDMA_BANK, vdma_vram_clear);
    rc_call_long(wram, cpu, SITE_CGRAM_CLEAR, VDMA_BANK, vdma_cgram_clear);
    // The reset runs with the screen blanked and VRAM and CGRAM cleared.
    rc_call_long(wram, cpu, SITE_RESET, PLAY_RESET_BANK, scene_play_reset);
    rc_call_long(wram, cpu, SITE_PICK_AGAIN, SND_PICK_BANK, snd_music_pick_for_map);

    wram_wr16(wram, w_bg3_scroll_y, BG3_SCROLL_Y);
    wram_wr8(wram, w_mode, MODE_FIELD);
    // The entry position and w_next_map are set before area_change loads the area.
    wram_wr16(wram, w_entry_x, PLAY_START_X);
    wram_wr16(wram, w_entry_y, PLAY_START_Y);
    wram_wr8(wram, w_next_map, PLAY_START_MAP);
    rc_call_long(wram, cpu, SITE_HEARTS, HEART_BANK, heart_pick_best_candidate);
    rc_call_long(wram, cpu, SITE_CHANGE, AREA_BANK, area_change);
    // Set before the scene check, so play resumes in the frame loop on both paths.
    frame_next_address = FRAME_LOOP_ADDRESS;
    // While w_event_flags word 7 bit 0 is set, play begins with the player's short scene pending,
    // one of three.
    if (!(wram_rd16(wram, w_event_word(7)) & EVENT7_NOON_SCENE)) return;
    cpu->a = 3;
    // With 3 in a, the result rng_range leaves in a becomes the scene kind.
    rc_call_long(wram, cpu, SITE_SCENE_RNG, RNG_RANGE_BANK, rng_range);
    wram_wr8(wram, w_player_scene_kind, static_cast<u8>(cpu->a));
    // PLAYER_SCENE is set beside the PLAYER_UNDER_CONTROL bit left by the reset.
    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) | PLAYER_SCENE));
}
