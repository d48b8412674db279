// The clock: ticks, four-minute steps and hours, the music stop at 18:00, the time-of-day palette,
// and the noon and five-o'clock events.
#include "game/farm/clock.h"

#include "game/engine/palette.h"
#include "game/engine/rng.h"
#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/engine/wram_map.h"
#include "game/farm/day.h"
#include "game/farm/events.h"
#include "game/farm/stamina.h"
#include "game/flow/flow.h"
#include "game/world/world.h"
#include "machine/rc.h"

namespace {

constexpr u8 PAL_BANK = 0x80;
constexpr u8 TEXT_BANK = 0x83;

// w_player_flags bits the hour events use.
constexpr u16 FLAG_SCENE = 0x0004;          // a short player scene is pending
constexpr u16 FLAG_INTERACTION = 0x0040;    // an interaction runs
constexpr u16 FLAG_NOON = 0x0400;           // the pending scene is the noon one
// Bits 4, 5, 10 and 11; bit 10 is FLAG_NOON itself, so a noon scene still pending blocks another
// one.
constexpr u16 NOON_BLOCKERS = 0x0C30;       // any of these: no noon scene

// Long-call sites in bank $82.
constexpr u16 SITE_NOON = 0xA06D, SITE_5PM = 0xA071, SITE_MUSIC_STOP = 0xA082;
constexpr u16 SITE_PAL_UPDATE = 0xA08E, SITE_PAL_CLEAR = 0xA09C, SITE_PAL_PICK = 0xA0A0;
constexpr u16 SITE_NOON_STAMINA = 0xA0AD, SITE_NOON_RNG = 0xA0DE;
constexpr u16 SITE_VISITOR_SPAWN = 0xA111, SITE_NOTICE_OPEN = 0xA154, SITE_VISITOR_LEAVE = 0xA160;

// One tick of the running clock; the hour's events and the 18:00 music stop when an hour passes.
void clock_advance(u8* wram, CpuRegs* cpu) {
    // The counters are WRAM bytes: 60 ticks make a step and 15 steps an hour, so an hour takes 900
    // calls of clock_advance.
    const u8 ticks = static_cast<u8>(wram_rd8(wram, w_clock_frames) + 1);
    wram_wr8(wram, w_clock_frames, ticks);
    if (ticks != CLOCK_TICKS_PER_STEP) return;
    wram_wr8(wram, w_clock_frames, 0);
    const u8 steps = static_cast<u8>(wram_rd8(wram, w_minute_step) + 1);
    wram_wr8(wram, w_minute_step, steps);
    if (steps != CLOCK_STEPS_PER_HOUR) return;
    wram_wr8(wram, w_minute_step, 0);
    // At 18:00 the counters keep cycling but the hour stays, so no hour event fires again and the
    // music stop below runs only on the step to 18.
    if (wram_rd8(wram, w_hour) == CLOCK_HOUR_END) return;
    wram_wr8(wram, w_hour, static_cast<u8>(wram_rd8(wram, w_hour) + 1));
    // Both events run on every hour change and test the hour themselves, so only 12:00 and 17:00
    // do anything.
    rc_call_long(wram, cpu, SITE_NOON, CLOCK_BANK, clock_event_noon);
    rc_call_long(wram, cpu, SITE_5PM, CLOCK_BANK, clock_event_5pm);
    if (wram_rd8(wram, w_hour) != CLOCK_HOUR_END) return;
    if (event_has(wram, 2, CLOCK_KEEP_MUSIC)) return;
    // The current track is silenced before the stop routine runs, and the request only after it
    // returns.
    wram_wr8(wram, w_music_current, SND_TRACK_SILENCE);
    rc_call_long(wram, cpu, SITE_MUSIC_STOP, SND_BANK, snd_music_stop_if_changed_slow);
    wram_wr8(wram, w_music_request, SND_TRACK_SILENCE);
}

// Keeps the time-of-day palette in step; a new palette restarts channels 4-15 of its animation.
void clock_palette_step(u8* wram, CpuRegs* cpu) {
    const u8 before = wram_rd8(wram, w_pal_tod_current);
    rc_call_long(wram, cpu, SITE_PAL_UPDATE, PAL_BANK, pal_update_time_of_day);
    // Only when the update changes w_pal_tod_current is the animation cleared and picked again.
    if (wram_rd8(wram, w_pal_tod_current) == before) return;
    cpu->y = 4;
    rc_call_long(wram, cpu, SITE_PAL_CLEAR, PAL_BANK, pal_anim_clear_from);
    rc_call_long(wram, cpu, SITE_PAL_PICK, PAL_BANK, pal_anim_pick);
}

// True when the player is busy: any blocker flag, or action 15-19, 23 or 24; both words are read
// through the direct page.
bool noon_scene_blocked(const u8* wram, const CpuRegs* cpu) {
    if (dp_rd16(wram, cpu, w_player_flags) & NOON_BLOCKERS) return true;
    switch (dp_rd16(wram, cpu, w_player_action)) {
    case 15: case 16: case 17: case 18: case 19: case 23: case 24: return true;
    default: return false;
    }
}

}  // namespace

void clock_tick(u8* wram, CpuRegs* cpu) {
    const u8 state = wram_rd8(wram, w_clock_state);
    // A pending new day takes the whole frame, ahead of the run bit and the visit hold.
    if (state & CLOCK_DAY_PENDING) {
        day_begin_new_day(wram, cpu);
        return;
    }
    if (!(state & CLOCK_RUNS)) return;
    // While the visit holds the clock, only the notice is retried each frame; ticks and the
    // palette stay frozen until the notice clears bit 10.
    if (event_has(wram, 0, CLOCK_VISIT_HOLD)) {
        clock_notice_5pm(wram, cpu);
        return;
    }
    clock_advance(wram, cpu);
    clock_palette_step(wram, cpu);
}

void clock_event_noon(u8* wram, CpuRegs* cpu) {
    if (wram_rd8(wram, w_hour) != CLOCK_HOUR_NOON) return;
    // The stamina gain comes before the busy check, so it is given even when no scene starts.
    stamina_change_by(wram, cpu, SITE_NOON_STAMINA, CLOCK_NOON_GAIN);
    if (noon_scene_blocked(wram, cpu)) return;
    cpu->a = static_cast<u16>((cpu->a & 0xFF00) | 3);
    rc_call_long(wram, cpu, SITE_NOON_RNG, RNG_RANGE_BANK, rng_range);
    // The drawn value in A's low byte becomes the scene kind; bits 2 and 10 then mark a pending
    // noon scene.
    wram_wr8(wram, w_player_scene_kind, static_cast<u8>(cpu->a));
    dp_wr16(wram, cpu, w_player_flags,
            static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) | FLAG_SCENE | FLAG_NOON));
}

void clock_event_5pm(u8* wram, CpuRegs* cpu) {
    if (wram_rd8(wram, w_hour) != CLOCK_HOUR_VISIT) return;
    if (dp_rd8(wram, cpu, w_map_id) > 3) return;
    wram_wr8(wram, w_mode, 0);
    event_set(wram, cpu, 0, CLOCK_VISIT_HOLD);
    cpu->a = CLOCK_VISITOR_SLOT;
    cpu->x = 0;
    cpu->y = CLOCK_VISITOR_ARRIVE_SCRIPT;
    rc_call_long(wram, cpu, SITE_VISITOR_SPAWN, ACTOR_BANK, actor_spawn);
    // Tried at once; until the arrival script sets bit 11 it returns, and clock_tick retries it
    // every frame while bit 10 holds.
    clock_notice_5pm(wram, cpu);
}

void clock_notice_5pm(u8* wram, CpuRegs* cpu) {
    if (!event_has(wram, 0, CLOCK_VISIT_ARRIVED)) return;
    if (dp_rd16(wram, cpu, w_player_flags) & FLAG_INTERACTION) return;
    wram_wr16(wram, w_mode, 2);
    // The shipped total is three bytes; only a zero total picks message 795, any other total 794.
    const u16 msg = wram_rd24(wram, w_shipped_today) == 0 ? CLOCK_MSG_NOTHING_SHIPPED : CLOCK_MSG_SHIPPED;
    wram_wr8(wram, w_msg_window_pos, 0);
    cpu->x = msg;
    rc_call_long(wram, cpu, SITE_NOTICE_OPEN, TEXT_BANK, text_message_open);
    cpu->a = CLOCK_VISITOR_SLOT;
    cpu->x = 0;
    cpu->y = CLOCK_VISITOR_LEAVE_SCRIPT;
    rc_call_long(wram, cpu, SITE_VISITOR_LEAVE, ACTOR_BANK, actor_spawn_from_script);
    // Clearing the hold lets the next clock_tick advance the clock again; bit 11 is left set.
    event_clear(wram, cpu, 0, CLOCK_VISIT_HOLD);
}
