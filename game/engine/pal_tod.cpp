// Season and time-of-day palettes: the map's palette for each hour bracket, the sprite half by
// day and night, the night copy, and the three season and three wife colours on top.
#include "game/engine/palette.h"

#include "machine/rc.h"

namespace {

constexpr u8 NIGHT_HOUR = 18;
constexpr u8 SEASON_MAPS_FIRST = 16, SEASON_MAPS_LAST = 19;  // maps with colours by map, not season
constexpr u8 NIGHT_MAPS_INDOOR_FIRST = 21;  // maps 21-48 keep their day colours at night
constexpr u8 NIGHT_MAPS_OUTDOOR_FIRST = 49;
// Three colour words per entry.
constexpr u16 COLOURS_ENTRY_BYTES = 6;

u8 pal_map(u8* wram, CpuRegs* cpu) {
    return dp_rd8(wram, cpu, w_map_id);
}

// Loads palette a into the half x of the screen buffer and the working copy, or of the night copy.
void pal_load_half(u8* wram, CpuRegs* cpu, u8 number, u16 half, bool night) {
    cpu->a = number;
    pal_load(wram, cpu, static_cast<u8>(w_src_ptr));
    cpu->x = half;
    if (night)
        pal_night_copy_load(wram, cpu);
    else
        pal_current_copy_load(wram, cpu);
}

// The number of the current hour bracket's palette.
u8 pal_tod_current_number(u8* wram, CpuRegs* cpu) {
    cpu->a = pal_hour_bracket(wram_rd8(wram, w_hour));
    pal_tod_number(wram, cpu);
    return static_cast<u8>(cpu->a);
}

u8 pal_obj_number(u8* wram, CpuRegs* cpu, bool night) {
    // Two bytes per map: the day sprite palette, then the night one.
    return rc_read8(wram, PAL_OBJ_TABLE + 2u * pal_map(wram, cpu) + (night ? 1 : 0));
}

}  // namespace

u8 pal_hour_bracket(u8 hour) {
    // Hours 0-6, 7-14, 15-16, 17 and 18-23 give brackets 0 to 4.
    if (hour < 7) return 0;
    if (hour < 15) return 1;
    if (hour < 17) return 2;
    if (hour < NIGHT_HOUR) return 3;
    return 4;
}

void pal_is_night(u8* wram, CpuRegs* cpu) {
    const u8 map = pal_map(wram, cpu);
    u16 night = 0;
    // PAL_FLAG set forces night; otherwise night means 18:00 or later on any map outside 21-48.
    if (dp_rd8(wram, cpu, PAL_FLAG) != 0)
        night = 1;
    else if (wram_rd8(wram, w_hour) < NIGHT_HOUR)
        night = 0;
    else
        night = (map >= NIGHT_MAPS_OUTDOOR_FIRST || map < NIGHT_MAPS_INDOOR_FIRST) ? 1 : 0;
    cpu->a = night;
}

void pal_tod_number(u8* wram, CpuRegs* cpu) {
    const u16 bracket = cpu->a;
    const u8 map = pal_map(wram, cpu);
    dp_wr16(wram, cpu, w_scratch + 0, bracket);
    dp_wr16(wram, cpu, w_scratch + 2, map);
    // Six bytes per map, one per bracket; the fifth, bracket 4, is also what pal_load_area_night
    // loads.
    cpu->a = rc_read8(wram, (PAL_TOD_TABLE + 6u * map + bracket) & 0xFFFFFF);
}

void pal_load_time_of_day(u8* wram, CpuRegs* cpu) {
    const u8 n = pal_tod_current_number(wram, cpu);
    wram_wr8(wram, w_pal_tod_current, n);
    pal_load_half(wram, cpu, n, 0, false);
}

void pal_load_area_obj(u8* wram, CpuRegs* cpu) {
    const u16 story = wram_rd16(wram, w_event_word(2));
    u8 n = 0;
    // Bits 7, 8 and 9 of event word 2 override the map's sprite palette, the lowest set bit
    // winning.
    if (story & 0x0080)
        n = PAL_OBJ_STORY[0];
    else if (story & 0x0100)
        n = PAL_OBJ_STORY[1];
    else if (story & 0x0200)
        n = PAL_OBJ_STORY[2];
    else
        n = pal_obj_number(wram, cpu, wram_rd8(wram, w_hour) >= NIGHT_HOUR);
    pal_load_half(wram, cpu, n, 256, false);
    // PAL_FLAG 0 makes the patches below go to the screen buffer and the working copy.
    dp_wr8(wram, cpu, PAL_FLAG, 0);
    pal_season_patch(wram, cpu);
}

void pal_load_area_night(u8* wram, CpuRegs* cpu) {
    const u8 background = rc_read8(wram, PAL_TOD_TABLE + 6u * pal_map(wram, cpu) + 4);
    pal_load_half(wram, cpu, background, 0, true);
    pal_load_half(wram, cpu, pal_obj_number(wram, cpu, true), 256, true);
    // PAL_FLAG 1 both aims the patches at the night copy and makes pal_is_night answer night, so
    // the night colour entries are used.
    dp_wr8(wram, cpu, PAL_FLAG, 1);
    pal_season_patch(wram, cpu);
}

void pal_season_patch(u8* wram, CpuRegs* cpu) {
    pal_is_night(wram, cpu);
    const bool night = cpu->a != 0;
    const u8 map = pal_map(wram, cpu);
    // Maps 16-19 take season indices 8-11 from their number.
    const u8 season = (map >= SEASON_MAPS_FIRST && map <= SEASON_MAPS_LAST)
                          ? static_cast<u8>(map - 8)
                          : wram_rd8(wram, w_season);
    // Entry 4 + season at night, e.g. season 2 at night is entry 6, bytes 36-41; the three colours
    // go to colours 10-12 of palette 15.
    const u16 entry = static_cast<u16>(((night ? 4 : 0) + season) & 15);
    pal_patch3_load(wram, cpu, PAL_SEASON_COLOURS, static_cast<u16>(COLOURS_ENTRY_BYTES * entry), 10,
                    15);

    if (wram_rd16(wram, w_married_days) == 0) return;
    const u16 wives = wram_rd16(wram, w_event_word(6)) & 0x1F;
    if (wives == 0) return;
    u16 k = 0;
    while (!((wives >> k) & 1)) ++k;
    const u16 wife_entry = static_cast<u16>((night ? 6 : 0) + k + 1);
    pal_patch3_load(wram, cpu, PAL_WIFE_COLOURS, static_cast<u16>(COLOURS_ENTRY_BYTES * wife_entry),
                    8, 11);
}

void pal_update_time_of_day(u8* wram, CpuRegs* cpu) {
    const u8 e = pal_tod_current_number(wram, cpu);
    if (e == wram_rd8(wram, w_pal_tod_current) || e == PAL_KEEP) return;
    cpu->a = e;
    pal_fade_start(wram, cpu);
    // The number is recorded at once, so the same bracket does not restart the fade on later
    // calls.
    wram_wr8(wram, w_pal_tod_current, e);
}

void pal_script_set(u8* wram, CpuRegs* cpu) {
    const u32 ptr = dp_rd24(wram, cpu, w_script_ptr);
    const u16 operand = static_cast<u16>(ptr + 1);
    // The operand byte follows the command byte in the same bank; only the low word of the script
    // pointer advances, past both bytes.
    const u8 palette = rc_read8(wram, (ptr & 0xFF0000) | operand);
    dp_wr16(wram, cpu, w_script_ptr, static_cast<u16>(operand + 1));
    cpu->a = palette;
    pal_fade_start(wram, cpu);
}
