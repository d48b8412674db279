// Population of the house (maps 21-23), the cow barn (39) and the chicken coop (40).
#include "enhance/link.h"
#include "game/engine/snd_request.h"
#include "game/farm/animal.h"
#include "game/farm/rating.h"
#include "game/world/actor.h"
#include "game/world/interact.h"
#include "game/world/map_tiles.h"
#include "game/world/pop_access.h"
#include "machine/rc.h"

namespace {

// Populates the house by working through a fixed order: the ending trigger, the house-size map
// switch, a visitor, the flagged sounds, two event scenes that end the call, and then the wife,
// the children and the calendar scenes. Each sound bit in event word 10 is cleared when it plays,
// so each sound happens once per setting. The barn and coop handlers each spawn one thing, gated
// by a single event bit.
constexpr u16 SITE_ENDING = 0xC9B4, SITE_SPAWN_AT = 0xC9D6, SITE_JINGLE = 0xCA02, SITE_FARM_CELL = 0xCA2A;
constexpr u16 SITE_EFFECT = 0xCA4C, SITE_COW = 0xCA8B;
constexpr u8 MAP_HOUSE_MIDDLE = 22, MAP_HOUSE_LARGE = 23;
constexpr u8 NAME_TARGET_NAME_3 = 5, NAME_TARGET_NAME_4 = 6;
constexpr u16 CHILD_NAMING_DAY = 60;
constexpr u16 VISITOR_X = 156, VISITOR_Y = 144;
constexpr u8 BUILT_CELL = 2;

// The track number is passed in A.
void jingle(u8* wram, CpuRegs* cpu, u8 track) {
    cpu->a = track;
    rc_call_short(wram, cpu, SITE_JINGLE, snd_jingle_play);
}
// A holds the effect, X the parameter and Y the number of frames to wait.
void effect_then_wait(u8* wram, CpuRegs* cpu, u8 effect, u8 parameter, u16 frames) {
    cpu->a = effect;
    cpu->x = parameter;
    cpu->y = frames;
    rc_call_short(wram, cpu, SITE_EFFECT, snd_effect_play_wait);
}

// Steps 4 to 7: the sounds of the events flagged in word 10, each once.
void house_sounds(u8* wram, CpuRegs* cpu) {
    if (pop_e(wram, 10, 7)) {
        pop_e_clear(wram, cpu, 10, 7);
        jingle(wram, cpu, POP_JINGLE_E10_7);
        // Writes the built cell into a 3 by 3 block, with x at 576, 592 and 608 and y at 704, 720
        // and 736, nine cells in all.
        for (u16 y = 704; y <= 736; y += 16)
            for (u16 x = 576; x <= 608; x += 16) {
                cpu->a = BUILT_CELL;
                cpu->x = x;
                cpu->y = y;
                rc_call_long(wram, cpu, SITE_FARM_CELL, MAP_BANK, map_farm_set_cell);
            }
    }
    if (pop_e(wram, 10, 8)) {
        pop_e_clear(wram, cpu, 10, 8);
        jingle(wram, cpu, POP_JINGLE_E10_8);
    }
    if (pop_e(wram, 10, 9)) {
        pop_e_clear(wram, cpu, 10, 9);
        // Two effects in a row, waiting 20 and then 30 frames.
        effect_then_wait(wram, cpu, 34, 7, 20);
        effect_then_wait(wram, cpu, 34, 7, 30);
    }
    // Here the bit is cleared after the effect rather than before it.
    if (pop_e(wram, 10, 5)) {
        effect_then_wait(wram, cpu, 32, 7, 60);
        pop_e_clear(wram, cpu, 10, 5);
    }
}

// Step 9.1: the cow that died in the night is named for its scene.
void house_dead_cow(u8* wram, CpuRegs* cpu) {
    // The cow index goes in A, and animal_cow_ptr sets the pointer that rc_dp72_ptr_y reads
    // through, at offsets 12 to 15 of that cow.
    cpu->a = wram_rd8(wram, w_dead_cow);
    rc_call_long(wram, cpu, SITE_COW, ANIMAL_BANK, animal_cow_ptr);
    for (u16 i = 0; i < 3; ++i)
        wram_wr16(wram, w_animal_name_glyphs + 2u * i, *rc_dp72_ptr_y(wram, cpu, static_cast<u16>(12 + i)));
    wram_wr8(wram, w_animal_name_glyphs + 6, *rc_dp72_ptr_y(wram, cpu, 15));
    pop_spawn(wram, cpu, 0, 32, 0);
}

// Step 9.2: the wife, or her leaving when her affection has fallen.
void house_wife(u8* wram, CpuRegs* cpu) {
    // k becomes the first set bit among E6.0 to E6.4; if none is set there is no wife to place.
    u32 k = 0;
    while (k < 5 && !pop_e(wram, 6, k)) ++k;
    if (k == 5) return;
    // She leaves only at 6:00 in the first frame, with affection of 199 or less, no E10.2 or
    // E10.3, and no departure already under way. Mask 0x0003 sets E10.0 and E10.1 together.
    if (pop_hearts(wram, k) <= POP_AFFECTION_HIGH && pop_is_day_start(wram) && !pop_e(wram, 10, 2) &&
        !pop_e(wram, 10, 3) && !pop_e(wram, 10, 0)) {
        pop_spawn(wram, cpu, 0, 34, 0);
        event_set(wram, cpu, 10, 0x0003);
        pop_e_set(wram, cpu, 2, 12);
        return;
    }
    // E2.12 ends up set only while E10.1 says she is away; otherwise she is spawned with script k.
    pop_e_clear(wram, cpu, 2, 12);
    if (pop_e(wram, 10, 1))
        pop_e_set(wram, cpu, 2, 12);
    else
        pop_spawn(wram, cpu, 19, 67, static_cast<u16>(k));
}

// The first matching date wins.
void house_day_events(u8* wram, CpuRegs* cpu) {
    if (pop_e(wram, 3, 5))
        pop_spawn(wram, cpu, 0, 10, 3);
    else if (!pop_e(wram, 7, 0))
        pop_spawn(wram, cpu, 0, 10, 0);
    else if (pop_is_summer_day_start(wram, 1, 1))
        pop_spawn(wram, cpu, 0, 10, 4);
    else if (pop_is_summer_day_start(wram, 2, 29))
        pop_spawn(wram, cpu, 0, 10, 5);
    else if (pop_season(wram) == POP_SPRING && pop_day(wram) == 1)
        pop_spawn(wram, cpu, 0, 40, 0);
    else if (pop_season(wram) == POP_WINTER && pop_day(wram) == 24)
        pop_spawn(wram, cpu, 0, 15, 0);
}

}  // namespace

void pop_house(u8* wram, CpuRegs* cpu) {
    // On summer day 30 of year 2, before the ending is shown, only the ending facts are gathered
    // and nothing is spawned.
    if (pop_year(wram) == 2 && pop_season(wram) == POP_SUMMER && pop_day(wram) == 30 && enh_link.ending_shown == 0) {
        rc_call_long(wram, cpu, SITE_ENDING, RATING_BANK, rating_gather_ending_facts);
        return;
    }
    // E5.7 wins over E5.6, so the larger house takes precedence.
    if (pop_e(wram, 5, 7))
        wram_wr8(wram, w_next_map, MAP_HOUSE_LARGE);
    else if (pop_e(wram, 5, 6))
        wram_wr8(wram, w_next_map, MAP_HOUSE_MIDDLE);
    if (pop_e(wram, 9, 13) && !pop_e(wram, 9, 14)) {
        wram_wr16(wram, w_front_x, VISITOR_X);
        wram_wr16(wram, w_front_y, VISITOR_Y);
        actor_spawn_call(wram, cpu, actor_spawn_at, SITE_SPAWN_AT, 16, 0, 31);
    }
    house_sounds(wram, cpu);
    // The E10.4 scene ends the call and does not clear its bit here. With E2.13, the name target
    // depends on whether the first child's day counter is exactly 60.
    if (pop_e(wram, 10, 4)) {
        if (pop_e(wram, 2, 14)) {
            pop_spawn(wram, cpu, 0, 31, 2);
        } else if (pop_e(wram, 2, 13)) {
            pop_spawn(wram, cpu, 0, 31, 1);
            wram_wr8(wram, w_name_target,
                     pop_child_days(wram, 0) == CHILD_NAMING_DAY ? NAME_TARGET_NAME_3 : NAME_TARGET_NAME_4);
        } else {
            pop_spawn(wram, cpu, 0, 31, 0);
        }
        return;
    }
    if (pop_e(wram, 10, 6)) {
        pop_e_clear(wram, cpu, 10, 6);
        house_dead_cow(wram, cpu);
        return;
    }
    house_wife(wram, cpu);
    pop_spawn_children(wram, cpu, 0, 3);
    house_day_events(wram, cpu);
}

// Besides the spawn, starts interaction 69 at step 0, marks the player as running an interaction
// and clears the player's action.
void pop_barn(u8* wram, CpuRegs* cpu) {
    if (!pop_e(wram, 5, 3)) return;
    pop_spawn(wram, cpu, 21, 0, 37);
    wram_wr8(wram, w_interaction, 69);
    wram_wr8(wram, w_interaction_step, 0);
    wram_wr8(wram, w_interaction_sub, 0);
    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) | INTERACT_RUNNING));
    dp_wr16(wram, cpu, w_player_action, 0);
}

void pop_coop(u8* wram, CpuRegs* cpu) {
    if (pop_e(wram, 8, 14)) pop_spawn(wram, cpu, 21, 0, 127);
}
