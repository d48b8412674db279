// The farm field's daily passes (bank $82) over the stored field w_farm_store: growth, watering by
// rain and drying out (field_new_day), damage by today's weather (field_weather_damage), the winter
// clear, grazing and the count of cultivated cells.
//
// Every pass visits the 64 x 64 cells row by row (y outer, x inner, both ascending), sets
// w_map_width_class to 4 first and leaves it so, and finds each cell through the map's index rule.
//
// Field codes: 1, 2 (may turn into 3), 5 (may turn into 6), 7 tilled and 8 tilled and watered, 29,
// 30 seeds and 31 watered seeds, 32-111 crops (even dry, odd watered; 57, 83, 97 and 111 ripe),
// 112-159 grass (121 fully grown; 122, which grazing and the winter clear leave, grows through 123
// and 124 and continues at 115).
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 FIELD_BANK = 0x82;

constexpr u8 FIELD_TILLED = 7;
constexpr u8 FIELD_TILLED_WET = 8;
constexpr u8 FIELD_PLANTED_FIRST = 29;
constexpr u8 FIELD_SEEDS = 30;
constexpr u8 FIELD_SEEDS_WET = 31;
constexpr u8 FIELD_CROP_FIRST = 32;
constexpr u8 FIELD_CROP_LAST = 111;
constexpr u8 FIELD_GRASS_FIRST = 112;
constexpr u8 FIELD_GRASS_GROWN = 121;
constexpr u8 FIELD_GRASS_CUT = 122;
constexpr u8 FIELD_GRASS_LAST = 159;

// Weather rows of field_weather_pass: the chances (1 in N, 0 = never) of code 5 -> 6, of codes 29
// and 112-159 -> 2, and of codes 7, 8 and 30-111 -> 2; the fourth byte is not read.
constexpr u8 FIELD_ROW_RAIN = 0, FIELD_ROW_SNOW = 1, FIELD_ROW_HURRICANE = 2, FIELD_ROW_FAIR = 3,
             FIELD_ROW_NEW_YEAR = 4;
constexpr u8 FIELD_WEATHER_ROWS[5][4] = {
    {96, 0, 0, 0}, {64, 0, 0, 0}, {8, 16, 4, 0}, {8, 0, 4, 0}, {0, 64, 32, 0},
};

// The night's growth by season and today's rain; on winter 1 the winter clear follows.
void field_new_day(u8* wram, CpuRegs* cpu);
// Every cell 29-159 becomes 122 (grass) or 7 (the rest).
void field_winter_clear(u8* wram, CpuRegs* cpu);
// field_winter_clear when w_season is 3 (no caller).
void field_winter_check(u8* wram, CpuRegs* cpu);
// Today's weather row, if any (rain, snow, hurricane, fair day; none on the storm day), run through
// field_weather_pass.
void field_weather_damage(u8* wram, CpuRegs* cpu);
// a = row (mod 5): a, x and y = the row's three chances.
void field_weather_row(u8* wram, CpuRegs* cpu);
// a, x, y = the three chances (kept in DP $86, $88, $8A): random damage over the field; each grass
// cell destroyed lowers w_grass_sown (not below 0).
void field_weather_pass(u8* wram, CpuRegs* cpu);
// The first cell 118-121 becomes 122: w_grass_found = 1 (a = 1), else w_grass_found = 0.
void field_graze_pass(u8* wram, CpuRegs* cpu);
// w_planted_count = the number of cells 5, 6 and 29-159.
void field_count_planted(u8* wram, CpuRegs* cpu);
