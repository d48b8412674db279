// Population of the villagers' maps: the villager chain, the wife away from home, and the maps with
// one fixed or dated actor.
#include "game/world/pop_access.h"

namespace {

// Each table supplies the six scripts that villager_rules hands to its rule groups; the paired
// maps noted here share one table and differ only in the wife's script.
constexpr VillagerScripts VILLAGER_A = {3, 2, 3, 2, 2, 2};  // maps 28, 29
constexpr VillagerScripts VILLAGER_B = {4, 4, 5, 4, 4, 4};  // maps 32, 33
constexpr VillagerScripts VILLAGER_C = {2, 3, 4, 3, 3, 3};  // maps 34, 35
constexpr VillagerScripts VILLAGER_36 = {6, 6, 7, 6, 6, 6};
constexpr VillagerScripts VILLAGER_37 = {5, 5, 6, 5, 5, 5};
// Only these two weekday values are tested. They pick a different ordinary-day group on maps 24
// and 27.
constexpr u8 WEEKDAY_FIRST = 0, WEEKDAY_LAST = 6;

// The wife of candidate k while she is away from home (E10.1): spawned with `script` of group 34.
bool wife_away(u8* wram, CpuRegs* cpu, u32 k, u16 script) {
    // Both flags must hold, and then her spawn is the map's only actor. A false return lets the
    // caller run the map's usual chain.
    if (!pop_e(wram, 6, k) || !pop_e(wram, 10, 1)) return false;
    pop_spawn(wram, cpu, 0, 34, script);
    return true;
}

// Winter day 24 with its story bit: the actor of group 15.
bool winter_24(u8* wram, CpuRegs* cpu, u32 bit, u16 script) {
    // The three tests short-circuit, so the story bit is read only on winter day 24. A false
    // return leaves the caller to try its other rules.
    if (pop_season(wram) != POP_WINTER || pop_day(wram) != 24 || !pop_e(wram, 13, bit)) return false;
    pop_spawn(wram, cpu, 0, 15, script);
    return true;
}

// Winter day 10 up to 16:59: the actor of group 39.
bool winter_10(u8* wram, CpuRegs* cpu, u16 script) {
    // Hour 16 still spawns. From hour 17 on, the test fails and the caller falls through.
    if (pop_season(wram) != POP_WINTER || pop_day(wram) != 10 || pop_hour(wram) > 16) return false;
    pop_spawn(wram, cpu, 0, 39, script);
    return true;
}

// Rules 2 to 7 of the chain, with `plain` spawned on an ordinary day.
void villager_rules(u8* wram, CpuRegs* cpu, const VillagerScripts& s, u16 plain_group, u16 plain_script) {
    // The branches run in priority order and the first that holds spawns the map's single actor. A
    // clear E7.0 outranks every other rule, and the plain actor spawns only when all six tests
    // fail.
    if (!pop_e(wram, 7, 0))
        pop_spawn(wram, cpu, 0, 11, s.s11);
    else if (pop_s(wram, 3))
        pop_spawn(wram, cpu, 0, 7, s.s7);
    else if (pop_festival_tomorrow(wram))
        pop_spawn(wram, cpu, 0, 1, s.s1);
    else if (pop_storm(wram))
        pop_spawn(wram, cpu, 0, 6, s.s6);
    else if (pop_s(wram, 9))
        pop_spawn(wram, cpu, 0, 8, s.s8);
    else if (pop_s(wram, 1))
        pop_spawn(wram, cpu, 0, 4, s.s4);
    else
        pop_spawn(wram, cpu, 0, plain_group, plain_script);
}

// A map with one actor on every entry, or one on a condition.
void spawn_if(u8* wram, CpuRegs* cpu, bool condition, u16 group, u16 script) {
    if (condition) pop_spawn(wram, cpu, 0, group, script);
}

}  // namespace

void pop_body_28(u8* wram, CpuRegs* cpu, const VillagerScripts& s) {
    // On an ordinary day these maps spawn group 1 with s.s1, the same script the festival-eve rule
    // uses.
    villager_rules(wram, cpu, s, 1, s.s1);
}

void pop_body_24(u8* wram, CpuRegs* cpu) {
    // Winter day 10 before 17:00 overrides the whole chain with script 3 of group 39.
    if (winter_10(wram, cpu, 3)) return;
    const u8 weekday = pop_weekday(wram);
    // Weekday 6 gives group 2 and every other day group 1, always with script 1. For example,
    // weekday 6 spawns group 2, script 1.
    villager_rules(wram, cpu, {1, 0, 1, 0, 0, 0}, weekday == WEEKDAY_LAST ? 2 : 1, 1);
}

void pop_body_30(u8* wram, CpuRegs* cpu) {
    // Winter day 24 with story bit 2 comes first. After that, the first entry with E7.1 clear gets
    // group 11, script 7.
    if (winter_24(wram, cpu, 2, 3)) return;
    if (!pop_e(wram, 7, 1)) {
        pop_spawn(wram, cpu, 0, 11, 7);
        // Setting the flag after the spawn makes that actor a one-time visit. Every later entry
        // reaches group 5, script 0.
        pop_e_set(wram, cpu, 7, 1);
        return;
    }
    pop_spawn(wram, cpu, 0, 5, 0);
}

void pop_map_24(u8* wram, CpuRegs* cpu) {
    // Maps 24 and 26 test candidate 0's wife and differ only in her script, 3 or 4.
    if (!wife_away(wram, cpu, 0, 3)) pop_body_24(wram, cpu);
}
void pop_map_26(u8* wram, CpuRegs* cpu) {
    if (!wife_away(wram, cpu, 0, 4)) pop_body_24(wram, cpu);
}

void pop_map_27(u8* wram, CpuRegs* cpu) {
    // The || short-circuits. When winter_10 spawns, winter_24 is not evaluated, so at most one
    // actor appears.
    if (winter_10(wram, cpu, 2) || winter_24(wram, cpu, 1, 2)) return;
    const u8 weekday = pop_weekday(wram);
    // Weekday 0 gives group 3 with script 1. Weekday 6 gives group 2 with script 2, and any other
    // day gives group 1 with script 2.
    const u16 plain_group = weekday == WEEKDAY_FIRST ? 3 : weekday == WEEKDAY_LAST ? 2 : 1;
    const u16 plain_script = weekday == WEEKDAY_FIRST ? 1 : 2;
    villager_rules(wram, cpu, {12, 1, 2, 1, 1, 1}, plain_group, plain_script);
}

void pop_map_28(u8* wram, CpuRegs* cpu) {
    // Map 28 uses wife script 7 and map 29 uses 8. Both then run chain A.
    if (!wife_away(wram, cpu, 2, 7)) pop_body_28(wram, cpu, VILLAGER_A);
}
void pop_map_29(u8* wram, CpuRegs* cpu) {
    if (!wife_away(wram, cpu, 2, 8)) pop_body_28(wram, cpu, VILLAGER_A);
}
void pop_map_30(u8* wram, CpuRegs* cpu) {
    if (!wife_away(wram, cpu, 4, 11)) pop_body_30(wram, cpu);
}
void pop_map_31(u8* wram, CpuRegs* cpu) {
    if (!wife_away(wram, cpu, 4, 12)) pop_body_30(wram, cpu);
}
void pop_map_32(u8* wram, CpuRegs* cpu) {
    if (!wife_away(wram, cpu, 3, 9)) pop_body_28(wram, cpu, VILLAGER_B);
}
void pop_map_33(u8* wram, CpuRegs* cpu) {
    if (!wife_away(wram, cpu, 3, 10)) pop_body_28(wram, cpu, VILLAGER_B);
}

namespace {
// Maps 34 and 35: the wife, then the visitor of E2.4, then chain C.
void map_34_35(u8* wram, CpuRegs* cpu, u16 wife_script) {
    // Priority runs from the wife, to the E2.4 visitor (group 26, script 1), to chain C. Exactly
    // one of the three spawns.
    if (wife_away(wram, cpu, 1, wife_script)) return;
    if (pop_e(wram, 2, 4))
        pop_spawn(wram, cpu, 0, 26, 1);
    else
        pop_body_28(wram, cpu, VILLAGER_C);
}
}  // namespace

void pop_map_34(u8* wram, CpuRegs* cpu) { map_34_35(wram, cpu, 5); }
void pop_map_35(u8* wram, CpuRegs* cpu) { map_34_35(wram, cpu, 6); }
// These two maps have no wife check and go straight to their chains.
void pop_map_36(u8* wram, CpuRegs* cpu) { pop_body_28(wram, cpu, VILLAGER_36); }
void pop_map_37(u8* wram, CpuRegs* cpu) { pop_body_28(wram, cpu, VILLAGER_37); }

// Each of these maps spawns its one actor on every entry, with no condition.
void pop_map_8(u8* wram, CpuRegs* cpu) { pop_spawn(wram, cpu, 0, 14, 1); }
void pop_map_9(u8* wram, CpuRegs* cpu) { pop_spawn(wram, cpu, 0, 38, 1); }
void pop_map_11(u8* wram, CpuRegs* cpu) { pop_spawn(wram, cpu, 0, 40, 3); }
void pop_map_44(u8* wram, CpuRegs* cpu) { pop_spawn(wram, cpu, 0, 20, 2); }
void pop_map_45(u8* wram, CpuRegs* cpu) { pop_spawn(wram, cpu, 0, 30, 0); }

// The result of winter_24 is dropped: these maps show nothing on any other day.
void pop_map_10(u8* wram, CpuRegs* cpu) { winter_24(wram, cpu, 0, 1); }
void pop_map_20(u8* wram, CpuRegs* cpu) { winter_24(wram, cpu, 4, 5); }
void pop_map_57(u8* wram, CpuRegs* cpu) { winter_24(wram, cpu, 3, 4); }
void pop_map_58(u8* wram, CpuRegs* cpu) {
    // Spawns only on spring day 1.
    spawn_if(wram, cpu, pop_season(wram) == POP_SPRING && pop_day(wram) == 1, 40, 1);
}
void pop_map_49(u8* wram, CpuRegs* cpu) { spawn_if(wram, cpu, pop_e(wram, 7, 9), 20, 1); }
void pop_map_42(u8* wram, CpuRegs* cpu) {
    // While E7.13 is clear, group 21 spawns. Once it is set, group 1 with script 10 appears only
    // if E5.1 holds.
    if (!pop_e(wram, 7, 13))
        pop_spawn(wram, cpu, 0, 21, 0);
    else
        spawn_if(wram, cpu, pop_e(wram, 5, 1), 1, 10);
}
