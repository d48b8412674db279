// Tomorrow's weather: fixed festival days, the first-year events, the summer hurricane chance, and
// rain or snow by the season's chances.
#include "game/engine/rng.h"
#include "game/engine/wram_map.h"
#include "game/farm/weather.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_CHANCE_RNG = 0x8E3A, SITE_RAIN_RNG = 0x8E58, SITE_HURRICANE_RNG = 0x8E9E;

constexpr u16 FIRST_YEAR_STORM_DONE = 0x0001;  // w_event_flags word 5
constexpr u16 FIRST_YEAR_FAIR_DONE = 0x0002;
constexpr u16 HURRICANE_HALVED = 0x1000;       // w_event_flags word 9

// rng_range(n) == 0: a 1-in-n draw hits.
bool draw_hits(u8* wram, CpuRegs* cpu, u16 call_site, u8 n) {
    cpu->a = static_cast<u16>((cpu->a & 0xFF00) | n);
    rc_call_long(wram, cpu, call_site, RNG_RANGE_BANK, rng_range);
    return static_cast<u8>(cpu->a) == 0;
}

u8 season_byte(u8* wram, u32 table) {
    return rc_read8(wram, table + wram_rd8(wram, w_season));
}

void set_tomorrow(u8* wram, CpuRegs* cpu, u8 code) {
    wram_wr8(wram, w_weather_tomorrow, code);
    cpu->a = static_cast<u16>((cpu->a & 0xFF00) | code);
}

// The first-year events' chance tables, each read with x = the season.
bool roll_season_chance(u8* wram, CpuRegs* cpu, u32 table) {
    cpu->x = wram_rd8(wram, w_season);
    return weather_roll_chance(wram, cpu, table);
}

// Returns the code for the new day's season and day, or -1 for rain or snow by chance.
int fixed_or_event_code(u8* wram, CpuRegs* cpu) {
    const u8 season = wram_rd8(wram, w_season);
    const u8 day = wram_rd8(wram, w_day);
    const bool first_year = wram_rd8(wram, w_year) == 0;
    const u16 word5 = wram_rd16(wram, w_event_word(5));
    switch (season) {
    case 2:
        if (day == 11) return WEATHER_FESTIVAL_FALL_11;
        if (day == 19) return WEATHER_FESTIVAL_FALL_19;
        return -1;
    case 3:
        if (day == 9) return WEATHER_FESTIVAL_WINTER_9;
        if (day == 23) return WEATHER_FESTIVAL_WINTER_23;
        if (day == 30) return WEATHER_NEW_YEAR;
        if (!first_year || (word5 & FIRST_YEAR_FAIR_DONE)) return -1;
        if (day == 7 || roll_season_chance(wram, cpu, WEATHER_FAIR_CHANCE)) return WEATHER_FAIR;
        return -1;
    case 0:
        return day == 22 ? WEATHER_FESTIVAL_SPRING_22 : -1;
    case 1: {
        if (first_year && !(word5 & FIRST_YEAR_STORM_DONE)) {
            if (day == 29 || roll_season_chance(wram, cpu, WEATHER_STORM_CHANCE)) return WEATHER_STORM;
        }
        if (day == 30) return -1;
        u8 n = season_byte(wram, WEATHER_HURRICANE_CHANCE);
        if (n == 0) return -1;
        // The halving flag doubles N in eight bits: 128 and above wrap (128 makes every draw hit).
        if (wram_rd16(wram, w_event_word(9)) & HURRICANE_HALVED) n = static_cast<u8>(2 * n);
        return draw_hits(wram, cpu, SITE_HURRICANE_RNG, n) ? WEATHER_HURRICANE : -1;
    }
    default:
        return -1;
    }
}

}  // namespace

bool weather_roll_chance(u8* wram, CpuRegs* cpu, u32 table) {
    const u8 n = rc_read8(wram, (table & 0xFF0000) | static_cast<u16>(table + cpu->x));
    return n != 0 && draw_hits(wram, cpu, SITE_CHANCE_RNG, n);
}

void weather_roll_rain_snow(u8* wram, CpuRegs* cpu) {
    const u8 rain = season_byte(wram, WEATHER_RAIN_CHANCE);
    u8 code = WEATHER_SUNNY;
    if (rain != 0 && draw_hits(wram, cpu, SITE_RAIN_RNG, rain)) {
        code = WEATHER_RAIN;
    } else {
        cpu->x = wram_rd8(wram, w_season);
        if (weather_roll_chance(wram, cpu, WEATHER_SNOW_CHANCE)) code = WEATHER_SNOW;
    }
    set_tomorrow(wram, cpu, code);
}

void weather_choose_tomorrow(u8* wram, CpuRegs* cpu) {
    const int code = fixed_or_event_code(wram, cpu);
    if (code < 0)
        weather_roll_rain_snow(wram, cpu);
    else
        set_tomorrow(wram, cpu, static_cast<u8>(code));
}
