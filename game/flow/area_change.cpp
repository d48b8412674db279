// Area changes: the pending change served by frame task 0, and the change itself.
#include "game/engine/nmi.h"
#include "game/engine/palette.h"
#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/engine/sprite.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "game/flow/area.h"
#include "game/flow/flow.h"
#include "game/world/actor.h"
#include "game/world/pop.h"
#include "machine/rc.h"

namespace {

// Each SITE_ value is the call-site address handed to one rc_call helper in this file.
constexpr u16 SITE_TASK_PICK = 0x9B1C, SITE_TASK_STOP = 0x9B20, SITE_TASK_FADE = 0x9B3D;
constexpr u16 SITE_TASK_BLANK = 0x9B41, SITE_TASK_CHANGE = 0x9B44;
constexpr u16 SITE_FILL = 0x9B62, SITE_ANIM_CLEAR = 0x9B66, SITE_SOURCE_CLEAR = 0x9B6A;
constexpr u16 SITE_TILES_RESET = 0x9B6E, SITE_RECORDS_RESET = 0x9B72, SITE_EFFECTS_CLEAR = 0x9B76;
constexpr u16 SITE_ACTORS_CLEAR = 0x9B7A, SITE_POP = 0x9B82, SITE_ACTOR_TASK = 0x9B86;
constexpr u16 SITE_LOAD = 0x9B8D;

constexpr u16 TILE_MAP_CLEARED = 0x7000;  // VRAM word: 4 KB of the tile maps cleared
constexpr u16 PLAYER_ENTERING = 0x4000;   // w_player_flags bit 14

// ANDs event word k with mask; callers clear bits by passing their complement.
void event_and(u8* wram, u32 k, u16 mask) {
    wram_wr16(wram, w_event_word(k), static_cast<u16>(wram_rd16(wram, w_event_word(k)) & mask));
}

}  // namespace

// Returns at once until w_state_flags bit 14 is set; past the hold check there is no early return,
// and bit 14 is cleared only later, inside area_change through AREA_STATE_KEEP.
void area_change_task(u8* wram, CpuRegs* cpu) {
    if (!(wram_rd16(wram, w_state_flags) & STATE_AREA_PENDING)) return;
    if (!(wram_rd16(wram, w_event_word(2)) & EVENT2_NO_HOLD)) {
        const u16 word3 = wram_rd16(wram, w_event_word(3));
        // A story hold (bit 6) that is not yet released (bit 8) returns with bit 14 still set, so
        // the change is retried on the next frame.
        if (!(word3 & EVENT3_HOLD_RELEASED) && (word3 & EVENT3_HOLD)) return;  // held back this frame
        // The destination goes into w_map_id before the two music calls, so they run with the new
        // map in place.
        dp_wr8(wram, cpu, w_map_id, wram_rd8(wram, w_next_map));
        rc_call_long(wram, cpu, SITE_TASK_PICK, SND_PICK_BANK, snd_music_pick_for_map);
        rc_call_long(wram, cpu, SITE_TASK_STOP, SND_BANK, snd_music_stop_if_changed_slow);
    }
    // The detour comes after the music calls, so those calls saw the destination stored before map
    // 60 replaced it.
    if (wram_rd16(wram, w_event_word(3)) & EVENT3_TO_MAP_60) wram_wr8(wram, w_next_map, AREA_DETOUR_MAP);
    // The screen fades from level 15 down to 1, with w_fade_frames set to 3.
    dp_wr8(wram, cpu, w_fade_from, 15);
    dp_wr8(wram, cpu, w_fade_frames, 3);
    dp_wr8(wram, cpu, w_fade_to, 1);
    rc_call_long(wram, cpu, SITE_TASK_FADE, NMI_BANK, nmi_fade_out);
    // The screen is left forced blank; area_load turns the blank off itself just before its
    // fade-in.
    rc_call_long(wram, cpu, SITE_TASK_BLANK, VDMA_BANK, vdma_blank_on);
    rc_call_long(wram, cpu, SITE_TASK_CHANGE, AREA_BANK, area_change);
}

void area_change(u8* wram, CpuRegs* cpu) {
    // Clearing bit 14 here ends the pending change, so area_change_task returns at once from then
    // on.
    wram_wr16(wram, w_state_flags, static_cast<u16>(wram_rd16(wram, w_state_flags) & AREA_STATE_KEEP));
    event_and(wram, 1, static_cast<u16>(~EVENT1_AREA_CLEARED));
    // Bit 14 is ORed in, so the other player flags are kept.
    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) | PLAYER_ENTERING));
    cpu->a = TILE_MAP_CLEARED;
    rc_call_short(wram, cpu, SITE_FILL, vdma_vram_fill_range);
    rc_call_short(wram, cpu, SITE_ANIM_CLEAR, pal_anim_clear_all);
    rc_call_short(wram, cpu, SITE_SOURCE_CLEAR, pal_source_clear);
    // The sprite tiles, sprite records, effects and actors are all emptied before the destination
    // is set and population runs, so the new map starts from empty tables.
    rc_call_long(wram, cpu, SITE_TILES_RESET, SPR_BANK, spr_tiles_reset);
    rc_call_long(wram, cpu, SITE_RECORDS_RESET, SPR_BANK, spr_records_reset);
    rc_call_long(wram, cpu, SITE_EFFECTS_CLEAR, SPR_OBJECT_BANK, spr_effects_clear);
    rc_call_long(wram, cpu, SITE_ACTORS_CLEAR, ACTOR_BANK, actor_clear_all);
    // This may be map 60 if the task applied the detour.
    dp_wr8(wram, cpu, w_map_id, wram_rd8(wram, w_next_map));
    rc_call_long(wram, cpu, SITE_POP, POP_BANK, pop_run_for_map);
    rc_call_long(wram, cpu, SITE_ACTOR_TASK, ACTOR_BANK, actor_task);
    // A population handler may have rewritten the destination: the load takes it afresh.
    cpu->a = wram_rd8(wram, w_next_map);
    // A reaches area_load as the map number, which it keeps in a byte.
    rc_call_short(wram, cpu, SITE_LOAD, area_load);
}
