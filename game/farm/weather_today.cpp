// Today's weather: the day flags from yesterday's code, and the villagers' talk row.
#include "game/engine/wram_map.h"
#include "game/farm/events.h"
#include "game/farm/weather.h"
#include "machine/rc.h"

void weather_apply_today(u8* wram, CpuRegs* cpu) {
    const u8 season = wram_rd8(wram, w_season);
    u16 flags = 0;
    // The code read here is the one stored the day before; festival codes 6-11 fall to the default
    // case and leave every flag clear.
    switch (wram_rd8(wram, w_weather_tomorrow)) {
    case WEATHER_SUNNY:
        // Only a sunny summer day (season 1) gets a flag; sunny days in other seasons write 0.
        if (season == 1) flags = DAY_SUNNY_SUMMER;
        break;
    case WEATHER_RAIN:
        flags = season == 3 ? DAY_SNOW : DAY_RAIN;
        break;
    case WEATHER_SNOW:
        flags = season == 0 ? DAY_RAIN : DAY_SNOW;
        break;
    case WEATHER_HURRICANE:
        flags = DAY_HURRICANE;
        break;
    case WEATHER_FAIR:
        flags = DAY_FAIR;
        // Word 5 bit 1 is the bit weather_choose.cpp tests as FIRST_YEAR_FAIR_DONE, so the fair
        // day cannot be chosen again.
        event_set(wram, cpu, 5, 0x0002);
        event_set(wram, cpu, 10, 0x0100);
        break;
    case WEATHER_STORM:
        flags = DAY_STORM;
        // Word 5 bit 0 is the bit weather_choose.cpp tests as FIRST_YEAR_STORM_DONE, which stops
        // any further storm rolls.
        event_set(wram, cpu, 5, 0x0001);
        event_set(wram, cpu, 10, 0x0080);
        break;
    default:
        break;
    }
    // The word is written whole, so every other bit of w_state_flags is cleared each morning.
    wram_wr16(wram, w_state_flags, flags);
}

void weather_pick_talk_row(u8* wram, CpuRegs*) {
    u8 row = rc_read8(wram, WEATHER_TALK_ROWS + wram_rd8(wram, w_weather_tomorrow));
    const u16 flags = wram_rd16(wram, w_state_flags);
    // The flag overrides the table row: a hurricane day (code 3) always gets row 11, whatever byte
    // 3 of the table holds.
    if (flags & DAY_HURRICANE)
        row = 11;
    else if (flags & DAY_FAIR)
        row = 4;
    wram_wr8(wram, w_day_kind, row);
}
