// The new day's sequence.
#include "game/farm/day.h"

#include "game/engine/nmi.h"
#include "game/engine/rng.h"
#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "game/farm/animal.h"
#include "game/farm/events.h"
#include "game/farm/field.h"
#include "game/farm/heart.h"
#include "game/farm/stamina.h"
#include "game/farm/stock.h"
#include "game/farm/weather.h"
#include "game/flow/diary.h"
#include "game/flow/flow.h"
#include "machine/rc.h"

// DAY_ROUTINES pairs each far routine of the new-day sequence with its bank, and the pairs fill
// the DayRoutines members in declaration order, so moving an entry hands a different routine to
// that call. day_begin_new_day passes this table to day_run. day_run advances the calendar,
// silences the music and fades to a blanked screen, applies today's weather and marks it in event
// words 5 and 11, then runs the season, field, animal, weather and heart passes. It then resets
// the player, pays out the shipping, clears the daily counters, steps the story flags, saves the
// diary when asked and sends the player to the wake map. Routines take their inputs in A or direct
// page, so each value is written just before its call.
const DayRoutines DAY_ROUTINES = {
    {SND_BANK, snd_music_stop_if_changed_slow},
    {NMI_BANK, nmi_fade_out},
    {VDMA_BANK, vdma_blank_on},
    {WEATHER_BANK, weather_apply_today},
    {SND_BANK, snd_music_pick},
    {WEATHER_BANK, season_load_params},
    {FIELD_BANK, field_new_day},
    {FIELD_BANK, field_weather_damage},
    {ANIMAL_BANK, animal_daily_update},
    {WEATHER_BANK, weather_choose_tomorrow},
    {HEART_BANK, heart_pick_best_candidate},
    {HEART_BANK, heart_daily_marriage_step},
    {STOCK_BANK, item_add_money},
    {DAY_BANK, day_update_story_flags},
    {0x83, diary_save},
    {0x80, area_change},
    {STAMINA_BANK, stamina_change},
    {RNG_RANGE_BANK, rng_range},
    {FIELD_BANK, field_weather_row},
    {FIELD_BANK, field_weather_pass},
};

namespace {

// Call sites in bank $82, in the order of the calls.
constexpr u16 SITE_YEAR_ROW = 0xB02C, SITE_YEAR_PASS = 0xB033, SITE_MUSIC_STOP = 0xB05B;
constexpr u16 SITE_FADE = 0xB075, SITE_BLANK = 0xB079, SITE_WEATHER_TODAY = 0xB0A6;
constexpr u16 SITE_MUSIC_PICK = 0xB0CD, SITE_SEASON = 0xB0E2, SITE_FIELD = 0xB0E6;
constexpr u16 SITE_FIELD_WEATHER = 0xB0EA, SITE_ANIMALS = 0xB0EE, SITE_WEATHER_TOMORROW = 0xB0F2;
constexpr u16 SITE_HEART_PICK = 0xB0F6, SITE_MARRIAGE = 0xB0FA, SITE_PAY = 0xB13D;
constexpr u16 SITE_STORY = 0xB17A, SITE_DIARY = 0xB188, SITE_AREA = 0xB1D4, SITE_STAMINA = 0xB1DA;
constexpr u16 SITE_SCENE_RNG = 0xB1EB;

// Bits of event word 5 and word 11 that mark yesterday's hurricane and today's fair or stormy
// weather for scenes.
constexpr u16 WORD5_HURRICANE_YESTERDAY = 0x0020, WORD5_FAIR_TODAY = 0x0010;
constexpr u16 WORD11_STORM_TODAY = 0x0002;
// The same bits as PLAYER_FLAG_ACTIVE, PLAYER_FLAG_HOLDING and PLAYER_FLAG_SHORT_SCENE in
// player.h.
constexpr u16 FLAG_UNDER_CONTROL = 0x0001, FLAG_CARRYING = 0x0002, FLAG_SCENE = 0x0004;
// Passed in the low byte of A to stamina_change once the player is on the wake map.
constexpr u8 MORNING_GAIN = 20;

// A long call of the table entry `t` from return site `site`.
void call(u8* wram, CpuRegs* cpu, u16 site, const FarTask& t) {
    rc_call_long(wram, cpu, site, t.bank, t.routine);
}

// Sets only A's low byte and N from bit 7, as an 8-bit load would: with A = 0x1234 and v = 20, A
// becomes 0x1214 and N = 0.
void load_a8(CpuRegs* cpu, u8 v) {
    cpu->a = static_cast<u16>((cpu->a & 0xFF00) | v);
    cpu->flag_n = v >> 7;
}

// Steps 1-2: the weekday and the date; the turn of the year runs its pass over the field.
void advance_calendar(u8* wram, CpuRegs* cpu, const DayRoutines& r) {
    const u8 weekday = wram_rd8(wram, w_weekday_count);
    // The weekday counts 0..6: 6 wraps to 0.
    wram_wr8(wram, w_weekday_count, weekday == 6 ? 0 : static_cast<u8>(weekday + 1));
    const u8 day = wram_rd8(wram, w_day);
    // Each season has 30 days. On day 30 the season steps and the day becomes 1; after season 3
    // the year steps, the field gets its new-year pass and the season wraps to 0.
    if (day != 30) {
        wram_wr8(wram, w_day, static_cast<u8>(day + 1));
        return;
    }
    const u8 season = wram_rd8(wram, w_season);
    wram_wr8(wram, w_season, static_cast<u8>(season + 1));
    if (season == 3) {
        wram_wr8(wram, w_year, static_cast<u8>(wram_rd8(wram, w_year) + 1));
        // The row selector field_weather_row takes in A for the new-year pass.
        cpu->a = FIELD_ROW_NEW_YEAR;
        call(wram, cpu, SITE_YEAR_ROW, r.field_weather_row);
        rc_call_long_m8(wram, cpu, SITE_YEAR_PASS, r.field_weather_pass.bank,
                        r.field_weather_pass.routine);
        wram_wr8(wram, w_season, 0);
    }
    wram_wr8(wram, w_day, 1);
}

// Step 12: the player wakes under control, facing down, at full stamina.
void reset_player(u8* wram, CpuRegs* cpu) {
    wram_wr16(wram, w_player_anim_state, 0);
    // The flags are cleared and then only FLAG_UNDER_CONTROL is set, so the day starts with
    // w_player_flags = 0x0001.
    dp_wr16(wram, cpu, w_player_flags, 0);
    dp_wr16(wram, cpu, w_player_action, 0);
    // Stamina is refilled to its maximum before the morning gain is applied.
    wram_wr8(wram, w_stamina, wram_rd8(wram, w_stamina_max));
    wram_wr8(wram, w_player_idle_timer, 0);
    dp_wr16(wram, cpu, w_player_flags, dp_rd16(wram, cpu, w_player_flags) | FLAG_UNDER_CONTROL);
    dp_wr16(wram, cpu, w_player_action, 0);
    dp_wr16(wram, cpu, w_player_facing, 0);
    wram_wr16(wram, w_player_dir, 0);
    wram_wr16(wram, w_player_anim, 0);
}

// Steps 13-16: the shipping pay-out, the daily counters and the daily flag words.
void settle_day(u8* wram, CpuRegs* cpu, const DayRoutines& r) {
    // The day's 24-bit shipping total goes to item_add_money through w_src_ptr. The total is
    // zeroed after the call so the same sale is not paid again tomorrow.
    dp_wr24(wram, cpu, w_src_ptr, wram_rd24(wram, w_shipped_today));
    call(wram, cpu, SITE_PAY, r.item_add_money);
    wram_wr24(wram, w_shipped_today, 0);
    wram_wr8(wram, w_troughs_filled, 0);
    wram_wr8(wram, w_feeders_filled, 0);
    wram_wr16(wram, w_cows_fed, 0);
    wram_wr16(wram, w_feeders_full, 0);
    // Every flag word listed in DAY_CLEARED_FLAG_WORDS is zeroed each morning.
    for (u32 address : DAY_CLEARED_FLAG_WORDS) rc_write16(wram, address, 0);
    // Bit 0 of event word 7 is set on every new day.
    event_set(wram, cpu, 7, 0x0001);
}

}  // namespace

// Runs the sequence with the fixed routine table. day_run takes the table as a parameter, so a
// different table can drive the same steps.
void day_begin_new_day(u8* wram, CpuRegs* cpu) {
    day_run(wram, cpu, DAY_ROUTINES);
}

void day_run(u8* wram, CpuRegs* cpu, const DayRoutines& r) {
    advance_calendar(wram, cpu, r);

    wram_wr8(wram, w_music_current, SND_TRACK_SILENCE);
    // w_music_current is set to silence just before this call.
    call(wram, cpu, SITE_MUSIC_STOP, r.music_stop);
    // Fade parameters go to direct page before fade_out is called. The screen is then blanked
    // before any map or weather work.
    dp_wr8(wram, cpu, w_fade_from, 15);
    dp_wr8(wram, cpu, w_fade_frames, 3);
    dp_wr8(wram, cpu, w_fade_to, 1);
    call(wram, cpu, SITE_FADE, r.fade_out);
    call(wram, cpu, SITE_BLANK, r.blank_on);
    dp_wr8(wram, cpu, w_map_id, DAY_NIGHT_MAP);

    // Today's weather; yesterday's hurricane and today's storm and fair day are marked for scenes.
    event_clear(wram, cpu, 5, WORD5_HURRICANE_YESTERDAY | WORD5_FAIR_TODAY);
    event_clear(wram, cpu, 11, WORD11_STORM_TODAY);
    // Read before weather_apply_today rewrites w_state_flags, so here DAY_HURRICANE still
    // describes yesterday. After the call the flags are read again for today's fair or stormy
    // bits.
    if (wram_rd16(wram, w_state_flags) & DAY_HURRICANE) event_set(wram, cpu, 5, WORD5_HURRICANE_YESTERDAY);
    call(wram, cpu, SITE_WEATHER_TODAY, r.weather_apply_today);
    const u16 today = wram_rd16(wram, w_state_flags);
    if (today & DAY_FAIR) event_set(wram, cpu, 5, WORD5_FAIR_TODAY);
    if (today & DAY_STORM) event_set(wram, cpu, 11, WORD11_STORM_TODAY);
    call(wram, cpu, SITE_MUSIC_PICK, r.music_pick);

    // The clock restarts at the wake hour with no minute progress.
    wram_wr8(wram, w_hour, DAY_WAKE_HOUR);
    wram_wr16(wram, w_minute_step, 0);

    // These passes run in this order after today's weather is in w_state_flags. Tomorrow's weather
    // is chosen only after the field and animal passes.
    call(wram, cpu, SITE_SEASON, r.season_load_params);
    call(wram, cpu, SITE_FIELD, r.field_new_day);
    call(wram, cpu, SITE_FIELD_WEATHER, r.field_weather_damage);
    call(wram, cpu, SITE_ANIMALS, r.animal_daily_update);
    call(wram, cpu, SITE_WEATHER_TOMORROW, r.weather_choose_tomorrow);
    call(wram, cpu, SITE_HEART_PICK, r.heart_pick_best_candidate);
    call(wram, cpu, SITE_MARRIAGE, r.heart_daily_marriage_step);

    reset_player(wram, cpu);
    settle_day(wram, cpu, r);
    // A near call: only the routine of the story entry is used, not its bank.
    rc_call_short(wram, cpu, SITE_STORY, r.story_flags.routine);

    // Bit 2 of w_clock_state requests a diary save into slot w_diary_slot, passed in A. The state
    // is zeroed below, so the request lasts a single night.
    if (wram_rd8(wram, w_clock_state) & 0x04) {
        cpu->a = wram_rd8(wram, w_diary_slot);
        call(wram, cpu, SITE_DIARY, r.diary_save);
    }
    // Select, L and R held: summer 30 of the third year, after the save and the day's passes.
    if ((wram_rd16(wram, w_joy1_held) & DAY_DATE_JUMP_KEYS) == DAY_DATE_JUMP_KEYS) {
        wram_wr8(wram, w_year, 2);
        wram_wr8(wram, w_season, 1);
        wram_wr8(wram, w_day, 30);
    }

    wram_wr8(wram, w_clock_state, 0);
    // Anything carried is dropped overnight: the carried item and the holding bit are both
    // cleared.
    wram_wr8(wram, w_item_carried, 0);
    dp_wr16(wram, cpu, w_player_flags, dp_rd16(wram, cpu, w_player_flags) & ~FLAG_CARRYING);
    // The wake position and map must be set before area_change, which receives them.
    wram_wr16(wram, w_entry_x, DAY_WAKE_X);
    wram_wr16(wram, w_entry_y, DAY_WAKE_Y);
    wram_wr8(wram, w_next_map, DAY_WAKE_MAP);
    call(wram, cpu, SITE_AREA, r.area_change);

    load_a8(cpu, MORNING_GAIN);
    call(wram, cpu, SITE_STAMINA, r.stamina_change);

    // Event word 2's DAY_NO_MORNING_SCENE bit suppresses the morning scene.
    if (event_has(wram, 2, DAY_NO_MORNING_SCENE)) return;
    // rng_range with A = 3 gives a scene kind of 0, 1 or 2. It is stored with FLAG_SCENE set so a
    // short player scene starts.
    load_a8(cpu, 3);
    call(wram, cpu, SITE_SCENE_RNG, r.rng_range);
    wram_wr8(wram, w_player_scene_kind, static_cast<u8>(cpu->a));
    dp_wr16(wram, cpu, w_player_flags, dp_rd16(wram, cpu, w_player_flags) | FLAG_SCENE);
}
