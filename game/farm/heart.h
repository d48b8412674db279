// Hearts, marriage and children (bank $82): the five candidates' affection in w_hearts (Corra,
// Bexa, Dalia, Ivette, Solwen, k = 0..4), the label of the one with the most affection, the heart
// level of an affection value, and the marriage's and the children's daily step.
#pragma once

#include <array>

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 HEART_BANK = 0x82;

constexpr u16 HEART_CANDIDATES = 5;
constexpr u32 HEART_THRESHOLDS = 0x81D1EA;  // 10 x {u16 threshold, u16 value}, ascending
constexpr u16 HEART_LEVELS = 10;

// Five 16-bit font codes per candidate, copied whole into w_best_candidate_label for the texts.
using HeartLabel = std::array<u16, 5>;
extern const std::array<HeartLabel, HEART_CANDIDATES> heart_candidate_labels;

// The candidate with the most affection (ties go to the later one): DP $7E = her affection, her
// label record into w_best_candidate_label, x = 10, y = her index.
void heart_pick_best_candidate(u8* wram, CpuRegs* cpu);
// The day's step of the marriage: the milestone flags of word 9 cleared; while married the days
// married counted, the first or the second child arriving, the children's days counted.
void heart_daily_marriage_step(u8* wram, CpuRegs* cpu);
// A child's day (`counter` its $7F:xxxx counter): true (a = 1) on its 60th day, which gives the
// farm `bonus` happiness and sets word 10 bit 4; every 120 days after that `milestone` of word 9.
bool heart_child_day_step(u8* wram, CpuRegs* cpu, u32 counter, i16 bonus, u16 milestone);
// A = affection: a = y = the heart level, the number of thresholds below A (the count stops at the
// first that is not); x = 4 x min(level, 9) + 2; DP $7E = A.
void heart_level_of(u8* wram, CpuRegs* cpu);
