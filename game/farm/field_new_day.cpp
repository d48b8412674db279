// The night's growth of the field: crops grow, dry out and are watered by rain by season, grass
// grows, and on winter 1 the field is cleared.
#include "game/engine/rng.h"
#include "game/farm/field.h"
#include "game/farm/field_cells.h"
#include "game/farm/weather.h"

namespace {

constexpr u16 SITE_INDEX = 0xC41E, SITE_STONE_RNG = 0xC452, SITE_WEED_RNG = 0xC476;
constexpr u16 SITE_CLEAR = 0xC5B9, SITE_CLEAR_INDEX = 0xC5D7;
constexpr u16 SITE_WINTER_INDEX = 0xC51A;

constexpr u16 STATE_WEED_FOUND = 0x0400;  // w_state_flags bit 10, with w_event_flags word 10 bit 9
constexpr u16 WORD10_WEED_FOUND = 0x0200;

// The four ripe codes are odd, that is watered; they are tested before the crop range, so a ripe
// crop never grows further.
bool is_ripe(u8 code) {
    return code == 57 || code == 83 || code == 97 || code == 111;
}
bool is_crop(u8 code) {
    return code >= FIELD_CROP_FIRST && code <= FIELD_CROP_LAST;
}
bool is_grass(u8 code) {
    return code >= FIELD_GRASS_FIRST && code <= FIELD_GRASS_LAST;
}

// Code 6: one chance in 8 of marking the day (the cell stays 6).
void weed_roll(u8* wram, CpuRegs* cpu) {
    if (!field_draw_hits(wram, cpu, SITE_WEED_RNG, 8)) return;
    // A hit sets both marks; a later hit on another cell only sets them again.
    wram_wr16(wram, w_state_flags, static_cast<u16>(wram_rd16(wram, w_state_flags) | STATE_WEED_FOUND));
    wram_wr16(wram, w_event_word(10), static_cast<u16>(wram_rd16(wram, w_event_word(10)) | WORD10_WEED_FOUND));
}

// The code after a night in spring or summer.
int grow_warm(u8* wram, CpuRegs* cpu, u8 code, bool rain, u8 day) {
    if (code == 1 || code == 2) {
        // Stones may change only when (day & 3) is 0, e.g. days 4, 8 and 12, and then only when
        // rng_next's low byte is 0.
        if ((day & 3) != 0) return code;
        rc_call_long(wram, cpu, SITE_STONE_RNG, RNG_BANK, rng_next);
        return static_cast<u8>(cpu->a) == 0 ? 3 : code;
    }
    if (code == 6) {
        weed_roll(wram, cpu);
        return code;
    }
    // Rain waters tilled soil and seeds (7 -> 8, 30 -> 31); a dry night turns 8 and 31 back.
    if (code == FIELD_TILLED || code == FIELD_SEEDS) return rain ? code + 1 : code;
    if (code == FIELD_TILLED_WET || code == FIELD_SEEDS_WET) return rain ? code : code - 1;
    if (is_ripe(code)) return rain ? code : code - 1;
    if (is_crop(code)) {
        // Odd crops are watered: rain grows them two codes and keeps them watered (33 -> 35), a
        // dry night grows one and dries them (33 -> 34); even crops only get watered by rain (34
        // -> 35).
        if (code & 1) return rain ? code + 2 : code + 1;
        return rain ? code + 1 : code;
    }
    if (code == FIELD_GRASS_GROWN) return code;
    // Grass cut to 122 grows to 123 and 124, then jumps to 115 and climbs to 121, where it stays.
    if (code == 124) return 115;
    if (is_grass(code)) return code + 1;
    return code;
}

// The code after a night in fall or winter: nothing grows; fall dries watered crops.
int grow_cold(u8* wram, CpuRegs* cpu, u8 code, bool rain, bool winter) {
    if (code == 6) {
        weed_roll(wram, cpu);
        return code;
    }
    // Winter rain does not water, but it still keeps 8, 31 and ripe crops wet.
    const bool watering = rain && !winter;
    if (code == FIELD_TILLED || code == FIELD_SEEDS) return watering ? code + 1 : code;
    if (code == FIELD_TILLED_WET || code == FIELD_SEEDS_WET) return rain ? code : code - 1;
    if (is_ripe(code)) return rain ? code : code - 1;
    if (is_crop(code)) {
        // Watered crops do not grow: fall dries them one code (35 -> 34), winter keeps them.
        if (code & 1) return winter ? code : code - 1;
        return watering ? code + 1 : code;
    }
    if (code == FIELD_GRASS_GROWN) return code;
    if (code == 124) return 115;
    if (is_grass(code)) return winter ? code : code + 1;
    return code;
}

}  // namespace

bool field_draw_hits(u8* wram, CpuRegs* cpu, u16 site, u8 n) {
    cpu->a = static_cast<u16>((cpu->a & 0xFF00) | n);
    rc_call_long(wram, cpu, site, RNG_RANGE_BANK, rng_range);
    return static_cast<u8>(cpu->a) == 0;
}

void field_new_day(u8* wram, CpuRegs* cpu) {
    const u8 season = wram_rd8(wram, w_season);
    const u8 day = wram_rd8(wram, w_day);
    const bool rain = (wram_rd16(wram, w_state_flags) & DAY_RAIN) != 0;
    // Seasons 0 and 1 grow; 2 is fall and 3 winter.
    if (season < 2) {
        field_walk(wram, cpu, SITE_INDEX, [&](u8 code) { return grow_warm(wram, cpu, code, rain, day); });
        return;
    }
    const bool winter = season == 3;
    field_walk(wram, cpu, SITE_WINTER_INDEX,
               [&](u8 code) { return grow_cold(wram, cpu, code, rain, winter); });
    // The clear runs after the night's walk, so on winter 1 it overrides whatever that walk left.
    if (winter && day == 1) rc_call_short(wram, cpu, SITE_CLEAR, field_winter_clear);
}

void field_winter_clear(u8* wram, CpuRegs* cpu) {
    field_walk(wram, cpu, SITE_CLEAR_INDEX, [](u8 code) -> int {
        if (code < FIELD_PLANTED_FIRST || code > FIELD_GRASS_LAST) return code;
        // Codes 112-159 become 122 and 29-111 become 7; codes below 29 are kept.
        return code > FIELD_CROP_LAST ? FIELD_GRASS_CUT : FIELD_TILLED;
    });
}

void field_winter_check(u8* wram, CpuRegs* cpu) {
    if (wram_rd8(wram, w_season) == 3) field_winter_clear(wram, cpu);
}
