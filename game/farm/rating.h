// The farm rating and the ending's facts (bank $82), run by the ending sequence: first the facts it
// shows (the happiest cow, the share of the farm under cultivation), later the evaluation score.
// Each ends by starting the sequence's next scripted actor.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 RATING_BANK = 0x82;
constexpr u16 RATING_MAX = 999;
constexpr u16 RATING_FULL_FIELD = 295;  // cultivated cells per 10 percent

// Spawns the ending's actor (group 46, script 0); w_state_flags = 0, word 2 bit 1, w_ending_step 0;
// the happiest present cow's happiness and name (the later among equals; four blanks without a cow)
// into w_best_cow_happiness and w_animal_name_glyphs; w_planted_count = the cultivated percent.
void rating_gather_ending_facts(u8* wram, CpuRegs* cpu);
// w_rating_score = money, animals, stamina, affection, crops shipped, happiness, story flags,
// cultivation and the cows' happiness, 999 at most; spawns the next actor (group 70, script 12),
// word 2 bit 15, w_ending_step 37.
void rating_compute_farm_score(u8* wram, CpuRegs* cpu);
