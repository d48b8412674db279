// Population of the ending's scene maps 61 and 75: one scene per entry, chosen by w_ending_step
// and the player's achievements.
#include "game/farm/rating.h"
#include "game/world/pop_access.h"
#include "machine/rc.h"

namespace {

// Walks the ending's scene maps one scene per population, keeping its place in w_ending_step.
// pop_map_61 first resets the player, then sends each step to one of three places. Step 0 gives an
// empty farm group 47 and step 20. Steps 1 to 20 go to run_chain, which tests rows 1 to 19 in
// order and plays the first whose achievement holds, else a closing scene. Steps 21 to 36 go to
// run_fixed, a set sequence that reaches the score step. Each scene is spawned through
// pop_spawn_slot0, which also stores the step that follows, and bit 15 of story word 2 is set or
// cleared as the chain starts and ends.
constexpr u16 SITE_SCORE = 0xCC3B;
constexpr u8 ENDING_HOUR = 6;
constexpr u8 STEP_CHAIN_LAST = 20, STEP_FIXED_LAST = 36;
constexpr u8 STEP_SCORE = 32;
constexpr u8 STAMINA_MEALS_ALL = 10;

u16 happiness(const u8* wram) { return wram_rd16(wram, w_happiness); }
u8 cows(const u8* wram) { return wram_rd8(wram, w_cow_count); }
u8 chickens(const u8* wram) { return wram_rd8(wram, w_chicken_count); }
u16 shipped(const u8* wram, u32 kind) { return wram_rd16(wram, w_kind_counts + 2 * kind); }

// The sum of the five affection words as the game adds them: each addition's carry goes into the
// next, the last one is lost.
u16 hearts_sum(const u8* wram) {
    // Example: words 60000, 10000, 0, 0, 0 give 70000 and carry 1 at k=1, then 4464+0+1 = 4465 at
    // k=2, not the plain 16-bit sum of 4464.
    u32 sum = pop_hearts(wram, 0);
    u32 carry = 0;
    for (u32 k = 1; k < 5; ++k) {
        sum = (sum & 0xFFFF) + pop_hearts(wram, k) + carry;
        carry = sum >> 16;
    }
    return static_cast<u16>(sum);
}

// Row n's condition (rows 1 to 19; row 20 always holds).
bool row_holds(const u8* wram, u8 row) {
    // Rows 0 and anything above 19 fall to the default and count as held.
    switch (row) {
    case 1: return cows(wram) >= 7;
    case 2: return cows(wram) >= 1 && cows(wram) <= 6;
    case 3: return chickens(wram) != 0;
    case 4: return wram_rd8(wram, w_best_cow_happiness) > 191;
    case 5: return shipped(wram, 0) > 199;
    case 6: return shipped(wram, 1) > 199;
    case 7: return shipped(wram, 2) > 199;
    case 8: return shipped(wram, 3) > 199;
    case 9: return !pop_married(wram) && happiness(wram) > 99;
    case 10: return !pop_married(wram) && happiness(wram) > 799;
    // Row 11 tests E6.0 and row 15 tests E6.4, one row per possible wife.
    case 11: case 12: case 13: case 14: case 15: return pop_e(wram, 6, row - 11u);
    case 16: return !pop_married(wram) && happiness(wram) > 199 && hearts_sum(wram) > 1499;
    case 17: return pop_e(wram, 10, 2) || pop_e(wram, 10, 3);
    case 18: return pop_e(wram, 10, 3);
    case 19:
        return pop_e(wram, 10, 3) && happiness(wram) > 899 && cows(wram) != 0 && chickens(wram) != 0 &&
               wram_rd8(wram, w_stamina_meals) == STAMINA_MEALS_ALL && pop_money_at_least(wram, 1000) &&
               wram_rd16(wram, w_dog_hugs) > 99;
    default: return true;
    }
}

// group is the actor group spawned in slot 0 and next is the step stored after it. Entry 0 is
// filler. Rows 11 to 14 lead to steps 33 to 36 for the second half of the wife's scene, while row
// 15 leads straight to step 16.
struct Scene {
    u8 group, next;
};
// Rows 1 to 19: the scene's group (script 0) and the step after it.
constexpr Scene ROW_SCENES[20] = {
    {0, 0},   {48, 2},  {49, 3},  {50, 4},  {51, 5},  {52, 6},  {53, 7},  {55, 8},  {54, 9},  {56, 10},
    {57, 11}, {58, 33}, {59, 34}, {60, 35}, {61, 36}, {62, 16}, {63, 17}, {64, 18}, {65, 19}, {66, 20},
};

// Resumes the scan at row from, so the next population continues after the row just played. A
// start of 20 skips the loop and goes straight to the closing scene.
void run_chain(u8* wram, CpuRegs* cpu, u8 from) {
    for (u8 row = from; row < STEP_CHAIN_LAST; ++row) {
        if (!row_holds(wram, row)) continue;
        pop_spawn_slot0(wram, cpu, ROW_SCENES[row].group, 0, ROW_SCENES[row].next);
        // Only the row 19 scene clears bit 15 here.
        if (row == 19) pop_flag5e_bit15(wram, cpu, false);
        return;
    }
    // best keeps the highest of the five affection words; if all are zero it stores 0.
    u16 best = 0;
    for (u32 k = 0; k < 5; ++k)
        if (pop_hearts(wram, k) > best) best = pop_hearts(wram, k);
    wram_wr16(wram, w_best_hearts, best);
    // Step 21 hands the following populations to run_fixed.
    pop_spawn_slot0(wram, cpu, 70, 0, 21);
    pop_flag5e_bit15(wram, cpu, true);
}

// For the plain steps, step n plays group 70 script n-20 and moves to n+1, so 21 plays script 1
// and moves to 22. The score test comes first because step 32 would otherwise fall into the plain
// case.
void run_fixed(u8* wram, CpuRegs* cpu, u8 n) {
    if (n == STEP_SCORE) {
        rc_call_long(wram, cpu, SITE_SCORE, RATING_BANK, rating_compute_farm_score);
        return;
    }
    // Example: step 33 plays group 58 script 1 and returns to step 12, the row after row 11.
    if (n >= 33) {
        // The second part of a wife's scene, then back to the row after hers.
        pop_spawn_slot0(wram, cpu, static_cast<u16>(58 + n - 33), 1, static_cast<u8>(n - 21));
        return;
    }
    // Both script 7 at step 27 and script 11 at step 31 end at the score step, so step 27 skips
    // steps 28 to 31.
    if (n == 27 || n == 31) {
        pop_spawn_slot0(wram, cpu, 70, n == 27 ? 7 : 11, STEP_SCORE);
        pop_flag5e_bit15(wram, cpu, false);
        return;
    }
    pop_spawn_slot0(wram, cpu, 70, static_cast<u16>(n - 20), static_cast<u8>(n + 1));
}

}  // namespace

// pop_body_60 runs before the step is read, so every population of map 61 puts the player back at
// 6:00 in the reset state, including steps above 36, which do nothing more.
void pop_map_61(u8* wram, CpuRegs* cpu) {
    pop_body_60(wram, cpu, ENDING_HOUR);
    u8 n = wram_rd8(wram, w_ending_step);
    if (n == 0) {
        // An unmarried player with happiness of 99 or less and no cows or chickens gets group 47
        // and step 20, which later leads straight to run_chain's closing scene.
        if (!pop_married(wram) && happiness(wram) <= 99 && cows(wram) == 0 && chickens(wram) == 0) {
            pop_spawn_slot0(wram, cpu, 47, 0, STEP_CHAIN_LAST);
            return;
        }
        n = 1;
    }
    if (n == 1) {
        // The bit is set only on entering the chain from step 1.
        pop_flag5e_bit15(wram, cpu, true);
        run_chain(wram, cpu, 1);
    } else if (n <= STEP_CHAIN_LAST) {
        run_chain(wram, cpu, n);
    } else if (n <= STEP_FIXED_LAST) {
        run_fixed(wram, cpu, n);
    }
}
