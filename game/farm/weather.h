// Weather and seasons (bank $82): tomorrow's weather code chosen during the new day, today's day
// flags set from it the next morning, the villagers' talk row, and the calendar words of the date
// displays.
//
// Weather codes in w_weather_tomorrow: 0 sunny, 1 rain, 2 snow, 3 hurricane, 4 the fair day of the
// first-year winter event, 5 the first-year storm, 6-11 festivals (the code chosen on a day governs
// the day after). w_state_flags, rewritten whole each morning: bit 1 rain, bit 2 sunny summer day,
// bit 3 snow, bit 4 hurricane, bit 8 storm, bit 9 the fair day.
//
// ROM tables (bank $82, one byte per season unless said): the chance bytes hold N for a 1-in-N draw
// (0 = never); a draw is rng_range(N) and hits on 0.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 WEATHER_BANK = 0x82;

constexpr u32 WEATHER_HURRICANE_CHANCE = 0x828EB2;  // only the summer byte is read
constexpr u32 WEATHER_RAIN_CHANCE = 0x828EB6;
constexpr u32 WEATHER_SNOW_CHANCE = 0x828EBA;
constexpr u32 WEATHER_STORM_CHANCE = 0x828EBE;      // first year, only the summer byte is read
constexpr u32 WEATHER_FAIR_CHANCE = 0x828EC2;       // first year, only the winter byte is read
constexpr u32 WEATHER_TALK_ROWS = 0x8281FD;         // talk row per weather code 0-11
constexpr u32 SEASON_WORDS = 0x828AD9;              // 16 bytes per season: 6 calendar words
constexpr u32 SEASON_WEEKDAY_WORDS = 0x828B19;      // 32 bytes per weekday: 9 calendar words
constexpr u32 SEASON_DAY_WORDS = 0x828BF9;          // 4 bytes: days 1, 2, 3, then every other day

enum WeatherCode : u8 {
    WEATHER_SUNNY = 0,
    WEATHER_RAIN = 1,
    WEATHER_SNOW = 2,
    WEATHER_HURRICANE = 3,
    WEATHER_FAIR = 4,
    WEATHER_STORM = 5,
    WEATHER_FESTIVAL_SPRING_22 = 6,
    WEATHER_FESTIVAL_FALL_11 = 7,
    WEATHER_FESTIVAL_WINTER_9 = 8,
    WEATHER_FESTIVAL_WINTER_23 = 9,
    WEATHER_NEW_YEAR = 10,
    WEATHER_FESTIVAL_FALL_19 = 11,
};

// w_state_flags bits of today's weather.
constexpr u16 DAY_RAIN = 0x0002;
constexpr u16 DAY_SUNNY_SUMMER = 0x0004;
constexpr u16 DAY_SNOW = 0x0008;
constexpr u16 DAY_HURRICANE = 0x0010;
constexpr u16 DAY_STORM = 0x0100;
constexpr u16 DAY_FAIR = 0x0200;

// x = w_season, `table` = the chance table: true when its byte N is not 0 and rng_range(N) gives 0.
bool weather_roll_chance(u8* wram, CpuRegs* cpu, u32 table);
// Rain by the rain chance, else snow by the snow chance, else sunny: w_weather_tomorrow = the code,
// also left in a.
void weather_roll_rain_snow(u8* wram, CpuRegs* cpu);
// Today's flags from the code chosen yesterday (winter rain falls as snow, spring snow as rain); the
// first-year events mark w_event_flags words 5 and 10.
void weather_apply_today(u8* wram, CpuRegs* cpu);
// Tomorrow's code for the new day's date: festivals, the first-year events, the summer hurricane,
// else rain or snow.
void weather_choose_tomorrow(u8* wram, CpuRegs* cpu);
// w_day_kind = the talk row of tomorrow's code; 11 on a hurricane day, 4 on the fair day.
void weather_pick_talk_row(u8* wram, CpuRegs* cpu);
// w_date_words = the season's 6 words, the weekday's 9 and the day's 2 from the ROM.
void season_load_params(u8* wram, CpuRegs* cpu);
