// The new day (bank $82): entered from the clock on the first frame of w_clock_state bit 1; advances
// the calendar, fades out, settles today's weather, runs the night's passes in a fixed order, resets
// the player and the daily counters, pays out the shipping, moves the story flags on, saves the diary
// when asked and wakes the player in the house at 6:00.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"
#include "game/engine/frame.h"

constexpr u8 DAY_BANK = 0x82;

constexpr u8 DAY_WAKE_MAP = 21;             // the house
constexpr u16 DAY_WAKE_X = 136, DAY_WAKE_Y = 120;
constexpr u8 DAY_WAKE_HOUR = 6;
constexpr u8 DAY_NIGHT_MAP = 15;
constexpr u16 DAY_DATE_JUMP_KEYS = 0x2030;  // Select + L + R held: summer 30 of the third year
constexpr u16 DAY_NO_MORNING_SCENE = 0x0004;  // w_event_flags word 2

// w_event_flags words cleared every day: 0-4 and 13-15.
constexpr u32 DAY_CLEARED_FLAG_WORDS[8] = {0x7F1F5A, 0x7F1F5C, 0x7F1F5E, 0x7F1F60,
                                           0x7F1F62, 0x7F1F74, 0x7F1F76, 0x7F1F78};

// Every routine the new day calls, each with the bank it runs in. The game runs with DAY_ROUTINES;
// a test can run day_run with stand-ins to watch the calls.
struct DayRoutines {
    FarTask music_stop;            // snd_music_stop_if_changed_slow
    FarTask fade_out;              // nmi_fade_out
    FarTask blank_on;              // vdma_blank_on
    FarTask weather_apply_today;
    FarTask music_pick;            // snd_music_pick
    FarTask season_load_params;
    FarTask field_new_day;
    FarTask field_weather_damage;
    FarTask animal_daily_update;
    FarTask weather_choose_tomorrow;
    FarTask heart_pick_best_candidate;
    FarTask heart_daily_marriage_step;
    FarTask item_add_money;
    FarTask story_flags;           // day_update_story_flags, a plain call within the bank
    FarTask diary_save;
    FarTask area_change;
    FarTask stamina_change;
    FarTask rng_range;
    FarTask field_weather_row;     // the turn of the year
    FarTask field_weather_pass;    // entered with an 8-bit accumulator
};
extern const DayRoutines DAY_ROUTINES;

// The new day with the game's routines.
void day_begin_new_day(u8* wram, CpuRegs* cpu);
// The new day with the given routines.
void day_run(u8* wram, CpuRegs* cpu, const DayRoutines& r);
// The story flags' step of the day: immediate steps, the four-day step of word 6 bit 7, the delayed
// steps counted in w_story_days, and the hurricane mark.
void day_update_story_flags(u8* wram, CpuRegs* cpu);
// The word at $7F:`address`: when it has a bit of mask_a and none of mask_b, w_story_days += 1, and
// at 3 the word takes mask_b and loses mask_a.
void day_delayed_flag_step(u8* wram, CpuRegs* cpu, u16 address, u16 mask_a, u16 mask_b);
