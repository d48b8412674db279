// Population of the maps with rules of their own: the hill and its hiding places (4-7), the town
// square (12-15), the mountain path (16-19), the family's second home (38), maps 41 and 43, and the
// scene map 60.
#include "game/engine/rng.h"
#include "game/world/actor.h"
#include "game/world/pop_access.h"
#include "machine/rc.h"

namespace {

// Holds the handlers for maps whose population follows rules of their own. Each handler checks its
// conditions in a fixed order, and most of them return at the first scene they spawn. Event bits
// tested here and not set are set by handlers outside this group; one-shot scenes set their own
// bit. weekday_villager gives the ordinary villager of the day. deal_hiding_places redeals the
// hiding places through rng_range. pop_map_60 moves a scene counter forward on each population, in
// the same way the ending steps move on map 61.
constexpr u16 SITE_SHUFFLE_RNG = 0xD1A3;
constexpr u8 WEEKDAY_FIRST = 0, WEEKDAY_LAST = 6;
constexpr u8 NAME_TARGET_NAME_2 = 4;
constexpr u32 PLACE_COUNT = 8;
constexpr u8 PLACE_START[PLACE_COUNT] = {0, 1, 2, 3, 4, 5, 0, 0};
constexpr u16 PET_HOME_X = 120, PET_HOME_Y = 424;
constexpr u16 PLAYER_Y_LOW = 511;          // map 41: the player came up from below this
constexpr u16 PLAYER_CARRIES_PET = 0x0800;  // w_player_flags bit 11
constexpr u8 MAP60_SCENE_LAST = 28;
constexpr u8 MAP60_TOOLS_7[4] = {0x3D, 0x00, 0x12, 0x00};
constexpr u8 MAP60_TOOLS_13[4] = {0x0D, 0x64, 0x12, 0x00};

// The ordinary day's villager of maps 4-7 and 16-19, by the weekday.
void weekday_villager(u8* wram, CpuRegs* cpu, u16 first_script, u16 last_script, u16 plain_script) {
    const u8 weekday = pop_weekday(wram);
    if (weekday == WEEKDAY_FIRST)
        pop_spawn(wram, cpu, 0, 3, first_script);
    else if (weekday == WEEKDAY_LAST)
        pop_spawn(wram, cpu, 0, 2, last_script);
    else
        pop_spawn(wram, cpu, 0, 1, plain_script);
}

// Fall day 20: the hiding places dealt afresh (0-5 and two empty), seven swaps with a random entry.
void deal_hiding_places(u8* wram, CpuRegs* cpu) {
    pop_spawn(wram, cpu, 21, 0, 126);
    for (u32 i = 0; i < PLACE_COUNT; ++i) wram_wr8(wram, w_place_items + i, PLACE_START[i]);
    // Seven swaps, for i from 0 to 6, each with an index j drawn from rng_range(8). The & 7 keeps
    // j within the eight entries, and when j equals i the entry stays put.
    for (u32 i = 0; i < PLACE_COUNT - 1; ++i) {
        cpu->a = static_cast<u16>((cpu->a & 0xFF00) | PLACE_COUNT);
        rc_call_long(wram, cpu, SITE_SHUFFLE_RNG, RNG_RANGE_BANK, rng_range);
        const u32 j = cpu->a & (PLACE_COUNT - 1);
        const u8 t = wram_rd8(wram, w_place_items + i);
        wram_wr8(wram, w_place_items + i, wram_rd8(wram, w_place_items + j));
        wram_wr8(wram, w_place_items + j, t);
    }
    // Resets the search progress so the new deal starts unsearched.
    wram_wr8(wram, w_place_search, 0);
    pop_spawn(wram, cpu, 0, 40, 2);
}

}  // namespace

// The dated scenes return early and are checked before the hiding-place item and the villager, so
// on those days neither appears.
void pop_map_4(u8* wram, CpuRegs* cpu) {
    if (pop_e(wram, 3, 10)) {
        pop_spawn(wram, cpu, 0, 20, 3);
        return;
    }
    if (pop_date_before(wram, POP_FALL, 20, 15)) {
        deal_hiding_places(wram, cpu);
        return;
    }
    if (pop_date_before(wram, POP_SPRING, 23, 15)) {
        pop_spawn(wram, cpu, 0, 14, 0);
        return;
    }
    if (pop_date_before(wram, POP_FALL, 12, 15)) {
        pop_spawn(wram, cpu, 0, 38, 0);
        return;
    }
    if (pop_date_before(wram, POP_WINTER, 10, 17)) {
        pop_spawn(wram, cpu, 0, 39, 0);
        return;
    }
    // The slot 21 spawn is made until E8.14 is set, and it comes before the E7.0 check, so it also
    // appears before the introduction is done.
    if (!pop_e(wram, 8, 14)) pop_spawn(wram, cpu, 21, 0, 126);
    if (!pop_e(wram, 7, 0)) {
        pop_spawn(wram, cpu, 0, 11, 0);
        return;
    }
    // No villager on days with S.1, S.3 or S.9, a hurricane tomorrow, or E5.5.
    if (pop_s(wram, 3) || wram_rd8(wram, w_weather_tomorrow) == POP_HURRICANE || pop_e(wram, 5, 5) ||
        pop_s(wram, 9) || pop_s(wram, 1))
        return;
    weekday_villager(wram, cpu, 0, 0, 0);
}

// E1.7 is cleared and slot 21 is spawned on every population, before any other test.
void pop_map_12(u8* wram, CpuRegs* cpu) {
    pop_e_clear(wram, cpu, 1, 7);
    pop_spawn(wram, cpu, 21, 0, 21);
    if (pop_e(wram, 7, 0)) {
        // After E7.0 nothing more happens in the first year outside winter. After that, the E7.6
        // scene plays once and sets name target 4, and then group 13 script 1 repeats until E7.8
        // is set.
        if (pop_year(wram) == 0 && pop_season(wram) != POP_WINTER) return;
        if (!pop_e(wram, 7, 6)) {
            pop_spawn(wram, cpu, 0, 13, 0);
            pop_e_set(wram, cpu, 7, 6);
            wram_wr8(wram, w_name_target, NAME_TARGET_NAME_2);
            return;
        }
        if (pop_e(wram, 7, 8)) return;
        pop_spawn(wram, cpu, 0, 13, 1);
        wram_wr8(wram, w_pet_maps + 1, 0);
        return;
    }
    // Before E7.0, the first visit plays group 10 script 1 and sets E7.4; later visits get group
    // 11 script 11.
    if (!pop_e(wram, 7, 4)) {
        pop_spawn(wram, cpu, 0, 10, 1);
        pop_e_set(wram, cpu, 7, 4);
    } else {
        pop_spawn(wram, cpu, 0, 11, 11);
    }
}

void pop_map_16(u8* wram, CpuRegs* cpu) {
    if (!pop_e(wram, 7, 2)) {
        pop_spawn(wram, cpu, 0, 11, 9);
        pop_e_set(wram, cpu, 7, 2);
        return;
    }
    if (pop_e(wram, 2, 5)) {
        pop_spawn(wram, cpu, 0, 29, 3);
        return;
    }
    if (pop_e(wram, 9, 4)) {
        pop_spawn(wram, cpu, 0, 29, 1);
        return;
    }
    // With E9.2 the slot 9 scene is script 2 when E2.3 is set, and that ends the call; otherwise
    // it is script 1 and the villager still follows.
    if (pop_e(wram, 9, 2)) {
        if (pop_e(wram, 2, 3)) {
            pop_spawn(wram, cpu, 9, 28, 2);
            return;
        }
        pop_spawn(wram, cpu, 9, 28, 1);
    } else {
        const u8 weekday = pop_weekday(wram);
        // Needs a year after the first, fall or winter, a visiting day, a plain day, E8.9 clear,
        // and a weekday other than the first or last.
        if (pop_year(wram) != 0 && pop_season(wram) >= POP_FALL && pop_visit_day(wram) && pop_plain_day(wram) &&
            !pop_e(wram, 8, 9) && weekday != WEEKDAY_FIRST && weekday != WEEKDAY_LAST)
            pop_spawn(wram, cpu, 9, 33, 0);
    }
    if (pop_s(wram, 3) || pop_s(wram, 9) || pop_s(wram, 1)) return;
    weekday_villager(wram, cpu, 2, 3, 8);
}

// Spawns the wives of E6.1 and E6.4, whom the farm handler leaves out, unless E10.1 says she is
// away.
void pop_map_38(u8* wram, CpuRegs* cpu) {
    if (!pop_e(wram, 10, 1)) {
        if (pop_e(wram, 6, 1))
            pop_spawn(wram, cpu, 19, 68, 1);
        else if (pop_e(wram, 6, 4))
            pop_spawn(wram, cpu, 19, 68, 4);
    }
    pop_spawn_children(wram, cpu, 2, 5);
}

void pop_map_41(u8* wram, CpuRegs* cpu) {
    constexpr u16 SITE_SPAWN_AT = 0xD2F4;
    // Until E8.6 is set a visitor is spawned at 224, 384.
    if (!pop_e(wram, 8, 6)) {
        wram_wr16(wram, w_front_x, 224);
        wram_wr16(wram, w_front_y, 384);
        actor_spawn_call(wram, cpu, actor_spawn_at, SITE_SPAWN_AT, 16, 0, 31);
    }
    const u16 flags = dp_rd16(wram, cpu, w_player_flags);
    // When the player is below y 511 and carrying the pet, the pet is dropped: it goes back to its
    // home position, w_pet_maps gets the current season, and the player's facing is copied into
    // w_player_anim.
    if (dp_rd16(wram, cpu, w_player_y) > PLAYER_Y_LOW && (flags & PLAYER_CARRIES_PET)) {
        dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(flags & ~PLAYER_CARRIES_PET));
        wram_wr8(wram, w_pet_maps, pop_season(wram));
        wram_wr16(wram, w_pet_x, PET_HOME_X);
        wram_wr16(wram, w_pet_y, PET_HOME_Y);
        wram_wr16(wram, w_player_anim, dp_rd16(wram, cpu, w_player_facing));
    }
    if (pop_e(wram, 9, 4))
        pop_spawn(wram, cpu, 0, 29, 2);
    else if (pop_e(wram, 9, 0))
        pop_spawn(wram, cpu, 0, 27, 1);
    else if (pop_weekday(wram) == WEEKDAY_LAST)
        pop_spawn(wram, cpu, 0, 2, 4);
}

void pop_map_43(u8* wram, CpuRegs* cpu) {
    if (!pop_e(wram, 8, 13) && pop_e(wram, 8, 12)) {
        pop_spawn(wram, cpu, 0, 25, 1);
        return;
    }
    // In the first year's spring, or in summer up to day 25, the introduction plays once. Outside
    // that window E7.3 is simply set, so the introduction is skipped for good.
    if (!pop_e(wram, 7, 3)) {
        const bool early = pop_season(wram) == POP_SPRING || (pop_season(wram) == POP_SUMMER && pop_day(wram) <= 25);
        if (pop_year(wram) == 0 && early) {
            pop_spawn(wram, cpu, 0, 11, 10);
            pop_e_set(wram, cpu, 7, 3);
            return;
        }
        pop_e_set(wram, cpu, 7, 3);
    }
    // The group follows the state flags, checked in the order S.3, S.9, S.1; on an ordinary day it
    // is group 1 with script 9.
    if (pop_s(wram, 3))
        pop_spawn(wram, cpu, 0, 7, 7);
    else if (pop_s(wram, 9))
        pop_spawn(wram, cpu, 0, 8, 7);
    else if (pop_s(wram, 1))
        pop_spawn(wram, cpu, 0, 4, 7);
    else
        pop_spawn(wram, cpu, 0, 1, 9);
}

// Example: scene 0 spawns group 71 script 1 and stores 1, so each population plays the next
// script. Past scene 28 only the player reset happens.
void pop_map_60(u8* wram, CpuRegs* cpu) {
    pop_body_60(wram, cpu, 7);
    const u8 n = wram_rd8(wram, w_map60_scene);
    if (n > MAP60_SCENE_LAST) return;
    // Scenes 7 and 13 also overwrite the four tool bytes from their table and empty the hand and
    // the bag.
    if (n == 7 || n == 13) {
        const u8* tools = n == 7 ? MAP60_TOOLS_7 : MAP60_TOOLS_13;
        for (u32 i = 0; i < 4; ++i) wram_wr8(wram, w_tools_owned + i, tools[i]);
        wram_wr8(wram, w_tool_hand, 0);
        wram_wr8(wram, w_tool_bag, 0);
    }
    pop_spawn(wram, cpu, 0, 71, static_cast<u16>(n + 1));
    wram_wr8(wram, w_map60_scene, static_cast<u8>(n + 1));
}
