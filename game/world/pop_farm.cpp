// Population of the farm (maps 0-3): the family, a marriage candidate's visit, the story chain.
#include "game/engine/rng.h"
#include "game/farm/animal_access.h"
#include "game/world/interact_map.h"
#include "game/world/pop_access.h"
#include "machine/rc.h"

namespace {

// Populates the farm in three phases on each call. The family phase always runs. A marriage
// candidate's visit comes next, and if one comes the story phase is skipped. In the story phase
// the first rule that applies spawns its scene and returns. Most rules also require
// pop_is_day_start, meaning 6:00 in the very first frame. One-shot rules set an event bit so they
// do not repeat, and the others keep spawning on every population while their condition lasts.
constexpr u16 SITE_INTERACT = 0xC5F2;
constexpr u16 SITE_RNG = 0xC8E1, SITE_HAPPINESS = 0xC8F0;
constexpr u8 PET_STAGE_GROWN = 21;
constexpr u8 WEEKDAY_LAST = 6;
constexpr u8 CHICKENS_FOR_VISIT = 5;  // more than this many chickens
constexpr u16 PET_HOME_X = 120, PET_HOME_Y = 424;
constexpr u8 NAME_TARGET_NAME_1 = 3;

void start_interaction(u8* wram, CpuRegs* cpu, u8 number) {
    // The high byte of A is kept and only the low byte carries the interaction number into
    // interact_start.
    cpu->a = static_cast<u16>((cpu->a & 0xFF00) | number);
    rc_call_short(wram, cpu, SITE_INTERACT, interact_start);
}

// Phase 1: the wife (unless she is away) and the grown children; all three steps run.
void farm_family(u8* wram, CpuRegs* cpu) {
    // While E10.1 is set no wife appears. Wives E6.0, E6.2 and E6.3 are tested in that order, and
    // E6.1 and E6.4 appear on map 38 instead.
    if (!pop_e(wram, 10, 1)) {
        if (pop_e(wram, 6, 0))
            pop_spawn(wram, cpu, 19, 68, 0);
        else if (pop_e(wram, 6, 2))
            pop_spawn(wram, cpu, 19, 68, 2);
        else if (pop_e(wram, 6, 3))
            pop_spawn(wram, cpu, 19, 68, 3);
    }
    pop_spawn_children(wram, cpu, 1, 4);
}

// Phase 2: the first candidate whose bits allow a visit and whose affection is high. True when one
// came.
bool farm_candidate_visit(u8* wram, CpuRegs* cpu) {
    // A visit needs S.1, S.3 and S.4 clear, no marriage, 6:00 in the first frame and a visiting
    // day.
    if (!pop_plain_day(wram) || pop_married(wram) || !pop_is_day_start(wram) || !pop_visit_day(wram)) return false;
    struct Bit {
        u8 k, b;
    };
    // Each candidate's mark is also one of its must-be-clear bits, so a candidate visits at most
    // once. E8.12 is on every list from the second candidate on, so once candidate 0 has visited,
    // candidates 1 to 4 can no longer come.
    struct Candidate {
        Bit clear[6];  // bits that must all be clear ({0, 0} ends the list early)
        u32 count;
        Bit mark;      // the visit's bit
        u16 group;
    };
    constexpr Candidate CANDIDATES[5] = {
        {{{6, 7}, {8, 13}, {8, 12}}, 3, {8, 12}, 25},
        {{{8, 12}, {8, 15}, {8, 14}}, 3, {8, 14}, 26},
        {{{8, 12}, {8, 14}, {9, 1}, {9, 0}}, 4, {9, 0}, 27},
        {{{8, 12}, {8, 14}, {9, 0}, {9, 3}, {9, 2}}, 5, {9, 2}, 28},
        {{{8, 12}, {8, 14}, {9, 0}, {9, 2}, {9, 5}, {9, 4}}, 6, {9, 4}, 29},
    };
    for (u32 k = 0; k < 5; ++k) {
        const Candidate& c = CANDIDATES[k];
        bool free = true;
        // The scan stops at the first set bit.
        for (u32 i = 0; i < c.count && free; ++i) free = !pop_e(wram, c.clear[i].k, c.clear[i].b);
        // Candidate k's affection is hearts word k, and the affection must exceed 199.
        if (!free || pop_hearts(wram, k) <= POP_AFFECTION_HIGH) continue;
        // Sets the mark bit, spawns the group in slot 0 with script 0 and zeroes w_story_days.
        pop_flag_and_spawn(wram, cpu, static_cast<u16>(w_event_word(c.mark.k)), static_cast<u16>(1u << c.mark.b),
                           c.group);
        return true;
    }
    return false;
}

// Rules 9 to 18 of the story chain.
void farm_story_late(u8* wram, CpuRegs* cpu) {
    // E6.6 and E6.8 are cleared as their scenes start, so each plays once per setting. The E6.7
    // scene repeats on every population while w_story_step_days is nonzero.
    if (pop_e(wram, 6, 6)) {
        pop_spawn(wram, cpu, 9, 0, 44);
        start_interaction(wram, cpu, 71);
        pop_e_clear(wram, cpu, 6, 6);
        return;
    }
    if (pop_e(wram, 6, 7) && wram_rd8(wram, w_story_step_days) != 0) {
        pop_spawn(wram, cpu, 0, 0, 46);
        return;
    }
    if (pop_e(wram, 6, 8)) {
        pop_e_clear(wram, cpu, 6, 8);
        pop_spawn(wram, cpu, 9, 0, 54);
        pop_spawn(wram, cpu, 10, 0, 55);
        start_interaction(wram, cpu, 72);
        return;
    }
    // E5.8 makes the grown pet's scene play once.
    if (!pop_e(wram, 5, 8) && wram_rd8(wram, w_pet_stage) == PET_STAGE_GROWN) {
        pop_e_set(wram, cpu, 5, 8);
        pop_spawn(wram, cpu, 11, 0, 29);
        start_interaction(wram, cpu, 73);
        return;
    }
    const bool morning = pop_is_day_start(wram);
    const bool house_grown = pop_e(wram, 5, 6) || pop_e(wram, 5, 7);
    // Needs a year after the first, 6:00 in the first frame, a plain day and at least 3000 money;
    // E7.10 stops a repeat.
    if (pop_year(wram) != 0 && morning && pop_plain_day(wram) && pop_money_at_least(wram, 3000) &&
        !pop_e(wram, 7, 10)) {
        pop_spawn(wram, cpu, 0, 19, 0);
        pop_e_set(wram, cpu, 7, 10);
        return;
    }
    // Needs the first year's winter or a later year, the last weekday, a grown house (E5.6 or
    // E5.7), and E7.14 still clear.
    if ((pop_year(wram) != 0 || pop_season(wram) == POP_WINTER) && morning && pop_weekday(wram) == WEEKDAY_LAST &&
        pop_plain_day(wram) && house_grown && !pop_e(wram, 7, 14)) {
        pop_e_set(wram, cpu, 7, 14);
        pop_spawn(wram, cpu, 0, 22, 0);
        return;
    }
    if (pop_season(wram) == POP_FALL && pop_visit_day(wram) && pop_plain_day(wram) && house_grown &&
        pop_e(wram, 7, 13) && !pop_e(wram, 8, 8)) {
        pop_e_set(wram, cpu, 8, 7);
        pop_spawn(wram, cpu, 0, 24, 0);
        return;
    }
    // Once E8.10 is set, group 41 spawns on every population until E8.11 is set.
    if (!pop_e(wram, 8, 11) && pop_e(wram, 8, 10)) {
        pop_spawn(wram, cpu, 0, 41, 0);
        return;
    }
    // Starts that run: S.1 to S.4 must be clear (mask 0x1E), E10.10 must be set and there must be
    // more than 5 chickens, at 6:00 in the first frame.
    if (!pop_e(wram, 8, 11) && !pop_e(wram, 8, 10) && (wram_rd16(wram, w_state_flags) & 0x001E) == 0 &&
        pop_e(wram, 10, 10) && wram_rd8(wram, w_chicken_count) > CHICKENS_FOR_VISIT && morning) {
        pop_e_set(wram, cpu, 8, 10);
        pop_spawn(wram, cpu, 0, 41, 0);
        return;
    }
    // On an ordinary morning a successful random draw spawns group 35 and raises happiness by 2.
    if (pop_plain_day(wram) && morning && animal_draw_hits(wram, cpu, SITE_RNG, 8)) {
        pop_spawn(wram, cpu, 0, 35, 0);
        farm_happiness_by(wram, cpu, SITE_HAPPINESS, 2);
    }
}

// Phase 3: the first rule that applies acts.
void farm_story(u8* wram, CpuRegs* cpu) {
    // Until E7.0 is set, the introduction scene, group 10 script 2, spawns on every population.
    if (pop_e(wram, 0, 1)) {
        pop_spawn(wram, cpu, 7, 0, 32);
        start_interaction(wram, cpu, 66);
        return;
    }
    if (!pop_e(wram, 7, 0)) {
        pop_spawn(wram, cpu, 0, 10, 2);
        return;
    }
    if (!pop_e(wram, 7, 5)) {
        pop_spawn(wram, cpu, 0, 12, 0);
        pop_e_set(wram, cpu, 7, 5);
        wram_wr8(wram, w_name_target, NAME_TARGET_NAME_1);
        return;
    }
    // Until E7.7 is set, every population puts the pet back at its home position with w_pet_maps
    // at 0.
    if (!pop_e(wram, 7, 7)) {
        pop_spawn(wram, cpu, 0, 12, 1);
        wram_wr16(wram, w_pet_x, PET_HOME_X);
        wram_wr16(wram, w_pet_y, PET_HOME_Y);
        wram_wr8(wram, w_pet_maps, 0);
        return;
    }
    // Rule 5: a festival tomorrow at 6:00 spawns its crier only in the very first frame; later in
    // that minute rules 6 to 8 are passed over.
    if (pop_festival_tomorrow(wram) && pop_hour(wram) == 6 && wram_rd8(wram, w_minute_step) == 0) {
        if (wram_rd8(wram, w_clock_frames) == 0) {
            pop_spawn(wram, cpu, 6, 36, 0);
            return;
        }
        farm_story_late(wram, cpu);
        return;
    }
    const bool morning = pop_is_day_start(wram);
    if (pop_e(wram, 11, 1) && morning) {
        pop_spawn(wram, cpu, 6, 36, 2);
        return;
    }
    if (pop_e(wram, 5, 4) && morning) {
        pop_spawn(wram, cpu, 6, 36, 3);
        return;
    }
    // One time only, through E11.0: the first year's summer, days up to 19, at 6:00 in the first
    // frame.
    if (!pop_e(wram, 11, 0) && pop_year(wram) == 0 && pop_season(wram) == POP_SUMMER && pop_day(wram) <= 19 &&
        morning) {
        pop_e_set(wram, cpu, 11, 0);
        pop_spawn(wram, cpu, 11, 36, 1);
        return;
    }
    farm_story_late(wram, cpu);
}

}  // namespace

// The family is spawned before the visit test, so it appears even on a visit day.
void pop_farm(u8* wram, CpuRegs* cpu) {
    farm_family(wram, cpu);
    if (farm_candidate_visit(wram, cpu)) return;
    farm_story(wram, cpu);
}
