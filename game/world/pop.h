// Per-map population: who appears on a map when it is entered, by date, hour and story (bank $83).
//
// The area change frees every actor, sets w_map_id and runs pop_run_for_map, which calls the
// handler of POP_HANDLER_TABLE for the map. A handler reads the calendar, the clock, tomorrow's
// weather and the day and story flags and spawns script-driven actors into fixed slots; a few also
// set story flags, start an interaction, reset the player or redirect the pending area change
// (w_next_map is read again after population). Population never looks for a free slot: a spawn
// replaces whatever the slot held. It keeps no state of its own.
//
// Shorthand in the comments: (slot, group, script) is a spawn; Ek.b is bit b of w_event_flags word
// k; S.b is bit b of w_state_flags; "6:00" is pop_is_day_start.
#pragma once

#include <array>

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 POP_BANK = 0x83;
constexpr u32 POP_MAP_COUNT = 96;
// The jingles the house plays once for the events of word 10: bit 7 (with the nine farm cells) and
// bit 8.
constexpr u8 POP_JINGLE_E10_7 = 25, POP_JINGLE_E10_8 = 21;

// The handlers by map number. Maps 59, 62-74 and 76-95 have pop_none.
using PopHandlerTable = std::array<RcRoutine, POP_MAP_COUNT>;
extern const PopHandlerTable POP_HANDLER_TABLE;

// Runs the handler of the map in w_map_id (A = X = 2 x map, carry clear on entry, its return
// address pushed); a map above 95 runs none.
void pop_run_for_map(u8* wram, CpuRegs* cpu);
// The empty handler.
void pop_none(u8* wram, CpuRegs* cpu);

// ---- Shared routines ----

// A = slot, X = group, Y = script, then a long call of actor_spawn.
void pop_spawn(u8* wram, CpuRegs* cpu, u16 slot, u16 group, u16 script);
// (0, group, script), then A's low byte and w_ending_step = next_step.
void pop_spawn_slot0(u8* wram, CpuRegs* cpu, u16 group, u16 script, u8 next_step);
// w_season == season, w_day == day and w_hour < hour, tested in that order.
bool pop_date_before(const u8* wram, u8 season, u8 day, u8 hour);
// 6:00 with the minute step and the frame counter still 0 (hour, minutes, frames in that order).
bool pop_is_day_start(const u8* wram);
// w_year == year, summer, w_day == day and pop_is_day_start.
bool pop_is_summer_day_start(const u8* wram, u8 year, u8 day);
// w_event_flags word 7 |= mask; A = the new word.
void pop_flag68_or(u8* wram, CpuRegs* cpu, u16 mask);
// Bit 15 of w_event_flags word 2 set (on) or cleared; A = the new word.
void pop_flag5e_bit15(u8* wram, CpuRegs* cpu, bool on);
// The word at $7F:address |= mask; A = the new word.
void pop_flag_or(u8* wram, CpuRegs* cpu, u16 address, u16 mask);
// The word at $7F:address |= mask, (0, group, 0), A's low byte 0 and w_story_days = 0.
void pop_flag_and_spawn(u8* wram, CpuRegs* cpu, u16 address, u16 mask, u16 group);
// The player reset of the scene maps: the clock stopped at hour:00, the player under control
// facing down with full stamina and nothing carried.
void pop_body_60(u8* wram, CpuRegs* cpu, u8 hour);

// ---- Handlers: the farm, the house, the barn, the coop and the ending ----

void pop_farm(u8* wram, CpuRegs* cpu);    // maps 0-3
void pop_house(u8* wram, CpuRegs* cpu);   // maps 21-23
void pop_barn(u8* wram, CpuRegs* cpu);    // map 39
void pop_coop(u8* wram, CpuRegs* cpu);    // map 40
void pop_map_61(u8* wram, CpuRegs* cpu);  // maps 61 and 75: the ending's step machine

// ---- Handlers: the village and the other maps ----

// The villager chain's scripts for its groups 11, 7, 1, 6, 8 and 4.
struct VillagerScripts {
    u8 s11, s7, s1, s6, s8, s4;
};
static_assert(sizeof(VillagerScripts) == 6);

// The villager chain: E7.0 clear (0, 11, s11); S.3 (0, 7, s7); festival tomorrow (0, 1, s1);
// hurricane tomorrow or E5.5 (0, 6, s6); S.9 (0, 8, s8); S.1 (0, 4, s4); else (0, 1, s1).
void pop_body_28(u8* wram, CpuRegs* cpu, const VillagerScripts& s);
void pop_body_24(u8* wram, CpuRegs* cpu);  // maps 24-26 after the wife's test
void pop_body_30(u8* wram, CpuRegs* cpu);  // maps 30 and 31 after the wife's test

void pop_map_4(u8* wram, CpuRegs* cpu);   // maps 4-7
void pop_map_8(u8* wram, CpuRegs* cpu);
void pop_map_9(u8* wram, CpuRegs* cpu);
void pop_map_10(u8* wram, CpuRegs* cpu);
void pop_map_11(u8* wram, CpuRegs* cpu);
void pop_map_12(u8* wram, CpuRegs* cpu);  // maps 12-15
void pop_map_16(u8* wram, CpuRegs* cpu);  // maps 16-19
void pop_map_20(u8* wram, CpuRegs* cpu);
void pop_map_24(u8* wram, CpuRegs* cpu);  // maps 24 and 25
void pop_map_26(u8* wram, CpuRegs* cpu);
void pop_map_27(u8* wram, CpuRegs* cpu);
void pop_map_28(u8* wram, CpuRegs* cpu);
void pop_map_29(u8* wram, CpuRegs* cpu);
void pop_map_30(u8* wram, CpuRegs* cpu);
void pop_map_31(u8* wram, CpuRegs* cpu);
void pop_map_32(u8* wram, CpuRegs* cpu);
void pop_map_33(u8* wram, CpuRegs* cpu);
void pop_map_34(u8* wram, CpuRegs* cpu);
void pop_map_35(u8* wram, CpuRegs* cpu);
void pop_map_36(u8* wram, CpuRegs* cpu);
void pop_map_37(u8* wram, CpuRegs* cpu);
void pop_map_38(u8* wram, CpuRegs* cpu);
void pop_map_41(u8* wram, CpuRegs* cpu);
void pop_map_42(u8* wram, CpuRegs* cpu);
void pop_map_43(u8* wram, CpuRegs* cpu);
void pop_map_44(u8* wram, CpuRegs* cpu);
void pop_map_45(u8* wram, CpuRegs* cpu);  // maps 45-48
void pop_map_49(u8* wram, CpuRegs* cpu);  // maps 49-56
void pop_map_57(u8* wram, CpuRegs* cpu);
void pop_map_58(u8* wram, CpuRegs* cpu);
void pop_map_60(u8* wram, CpuRegs* cpu);  // the scene map: one scene per entry up to 29
