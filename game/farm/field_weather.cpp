// Weather damage to the field: today's weather picks a row of chances, and the pass turns cells
// into rubble (code 2) or code 5 into 6 by them.
#include "game/farm/field.h"
#include "game/farm/field_cells.h"
#include "game/farm/weather.h"

namespace {

constexpr u16 SITE_ROW = 0xC62E, SITE_PASS = 0xC635, SITE_INDEX = 0xC66F;
constexpr u16 SITE_STONE_RNG = 0xC68D, SITE_PLANTED_RNG = 0xC6A4, SITE_GRASS_RNG = 0xC6BB;
constexpr u16 SITE_FIELD_RNG = 0xC6E5;
// field_walk overwrites X and Y for every cell, so the three chances are kept in the direct page
// for the whole pass.
constexpr u32 DP_CHANCE_A = 0x7E0086, DP_CHANCE_X = 0x7E0088, DP_CHANCE_Y = 0x7E008A;
constexpr u8 RUBBLE = 2;

// The row for today's flags, tested in order (rain, snow, hurricane, storm: none, fair day).
int weather_row(u16 flags) {
    if (flags & DAY_RAIN) return FIELD_ROW_RAIN;
    if (flags & DAY_SNOW) return FIELD_ROW_SNOW;
    if (flags & DAY_HURRICANE) return FIELD_ROW_HURRICANE;
    if (flags & DAY_STORM) return -1;
    if (flags & DAY_FAIR) return FIELD_ROW_FAIR;
    return -1;
}

// A chance of 0 never hits and draws nothing from the generator.
bool hits(u8* wram, CpuRegs* cpu, u16 site, u16 chance) {
    return chance != 0 && field_draw_hits(wram, cpu, site, static_cast<u8>(chance));
}

}  // namespace

void field_weather_damage(u8* wram, CpuRegs* cpu) {
    const int row = weather_row(wram_rd16(wram, w_state_flags));
    if (row < 0) return;
    cpu->a = static_cast<u16>(row);
    rc_call_long(wram, cpu, SITE_ROW, FIELD_BANK, field_weather_row);
    // The pass is entered with an 8-bit accumulator and keeps only the low byte of A as the first
    // chance.
    rc_call_long_m8(wram, cpu, SITE_PASS, FIELD_BANK, field_weather_pass);
}

void field_weather_row(u8*, CpuRegs* cpu) {
    // The row wraps mod 5; a hurricane (row 2) gives A = 8, X = 16, Y = 4.
    const u8* row = FIELD_WEATHER_ROWS[cpu->a % 5];
    cpu->a = row[0];
    cpu->x = row[1];
    cpu->y = row[2];
}

void field_weather_pass(u8* wram, CpuRegs* cpu) {
    dp_wr8(wram, cpu, DP_CHANCE_A, static_cast<u8>(cpu->a));
    dp_wr16(wram, cpu, DP_CHANCE_X, cpu->x);
    dp_wr16(wram, cpu, DP_CHANCE_Y, cpu->y);
    field_walk(wram, cpu, SITE_INDEX, [&](u8 code) -> int {
        const u16 x = dp_rd16(wram, cpu, DP_CHANCE_X);
        if (code == 5) return hits(wram, cpu, SITE_STONE_RNG, dp_rd8(wram, cpu, DP_CHANCE_A)) ? 6 : code;
        // Code 29 and all grass use chance X; a grass hit also lowers w_grass_sown, stopping at 0.
        if (code == FIELD_PLANTED_FIRST) return hits(wram, cpu, SITE_PLANTED_RNG, x) ? RUBBLE : code;
        if (code >= FIELD_GRASS_FIRST && code <= FIELD_GRASS_LAST) {
            if (!hits(wram, cpu, SITE_GRASS_RNG, x)) return code;
            const u16 sown = wram_rd16(wram, w_grass_sown);
            if (sown != 0) wram_wr16(wram, w_grass_sown, static_cast<u16>(sown - 1));
            return RUBBLE;
        }
        // Soil and crops use chance Y: 1 in 4 on a hurricane or fair day.
        if (code == FIELD_TILLED || code == FIELD_TILLED_WET ||
            (code >= FIELD_SEEDS && code <= FIELD_CROP_LAST))
            return hits(wram, cpu, SITE_FIELD_RNG, dp_rd16(wram, cpu, DP_CHANCE_Y)) ? RUBBLE : code;
        // Every other code, 6 included, is left as it is.
        return code;
    });
}
