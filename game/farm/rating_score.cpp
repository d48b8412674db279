// The farm's evaluation score.
#include "game/engine/wram_map.h"
#include "game/farm/animal.h"
#include "game/farm/events.h"
#include "game/farm/rating.h"
#include "game/world/world.h"
#include "machine/rc.h"

namespace {

// Call sites in bank $82.
constexpr u16 SITE_COW_PTR = 0xE2C8, SITE_SPAWN = 0xE31A;

constexpr u16 NEXT_GROUP = 70, NEXT_SCRIPT = 12;
constexpr u16 WORD2_SCORED = 0x8000;
constexpr u8 ENDING_STEP_SCORED = 37;

constexpr u16 MONEY_POINTS_MAX = 78;
constexpr u16 POINTS_PER_ANIMAL = 3;
constexpr u8 STAMINA_BASE = 100;
// Story flags that count: any of the bits of w_event_flags word `word`.
struct StoryPoints {
    u32 word;
    u16 bits;
    u16 points;
};
// An entry scores once when any of its bits is set, so the married entry gives 32 for any of its
// five bits. At most 139 points come from this table.
constexpr StoryPoints STORY_POINTS[] = {
    {5, 0x0080, 16}, {5, 0x0040, 16}, {10, 0x0008, 16}, {10, 0x0004, 16},  // children wanted, had
    {6, 0x001F, 32},                                                        // married
    {10, 0x4000, 22}, {9, 0x1000, 21},
};
// 207 >> 3 is already 25, so the points rise smoothly from happiness / 8 and level off at 25.
constexpr u8 COW_HAPPY = 207;  // above it a cow gives COW_HAPPY_POINTS
constexpr u16 COW_HAPPY_POINTS = 25;
// These are byte offsets into w_kind_counts, each read as a 16-bit word.
constexpr u32 CROP_ORDER[4] = {2, 0, 6, 4};  // tomato, corn, potato, turnip

// (value >> 4) & 31: affection and crops shipped in steps of 16, at most 31.
u16 sixteenths(u16 value) {
    // Only bits 4-8 count, e.g. 0x01F0 gives 31, while 0x0200 gives 0.
    return (value >> 4) & 31;
}

u16 story_points(const u8* wram) {
    u16 points = 0;
    for (const StoryPoints& p : STORY_POINTS)
        if (event_has(wram, p.word, p.bits)) points = static_cast<u16>(points + p.points);
    return points;
}

u16 cow_points(u8* wram, CpuRegs* cpu) {
    u16 points = 0;
    for (u16 i = 0; i < COW_RECORDS; ++i) {
        cpu->a = i;
        // The cow's 24-bit address comes back in DP w_src_ptr, so the record is read through
        // rc_read8 instead of at a work RAM offset.
        rc_call_long(wram, cpu, SITE_COW_PTR, ANIMAL_BANK, animal_cow_ptr);
        const u32 cow = dp_rd24(wram, cpu, w_src_ptr);
        if (!(rc_read8(wram, cow + COW_FLAGS) & COW_FLAG_PRESENT)) continue;
        const u8 happiness = rc_read8(wram, cow + COW_HAPPINESS);
        points = static_cast<u16>(points + (happiness > COW_HAPPY ? COW_HAPPY_POINTS : happiness >> 3));
    }
    return points;
}

}  // namespace

void rating_compute_farm_score(u8* wram, CpuRegs* cpu) {
    u16 score = 0;
    const u16 money = static_cast<u16>(wram_rd24(wram, w_money));  // its low 16 bits only
    // One point per 128 of the low word, e.g. 9984 gives 78. A balance of 70000 reads as 4464 and
    // gives 34.
    score += (money >> 7) < MONEY_POINTS_MAX ? (money >> 7) : MONEY_POINTS_MAX;
    score += POINTS_PER_ANIMAL * wram_rd8(wram, w_cow_count);
    score += POINTS_PER_ANIMAL * wram_rd8(wram, w_chicken_count);
    // A maximum of 150 gives 25 points.
    score += static_cast<u8>(wram_rd8(wram, w_stamina_max) - STAMINA_BASE) >> 1;  // below 100 wraps
    for (u32 k = 0; k < 5; ++k) score += sixteenths(wram_rd16(wram, w_hearts + 2 * k));
    for (u32 offset : CROP_ORDER) score += sixteenths(wram_rd16(wram, w_kind_counts + offset));
    score += wram_rd16(wram, w_happiness) / 32;
    score += story_points(wram);
    score += wram_rd16(wram, w_planted_count) / 2;
    // The sum is kept to 16 bits before the cap to 999 is applied.
    score = static_cast<u16>(score + cow_points(wram, cpu));
    wram_wr16(wram, w_rating_score, score > RATING_MAX - 1 ? RATING_MAX : score);

    actor_spawn_call(wram, cpu, actor_spawn, SITE_SPAWN, 0, NEXT_GROUP, NEXT_SCRIPT);
    event_set(wram, cpu, 2, WORD2_SCORED);
    wram_wr8(wram, w_ending_step, ENDING_STEP_SCORED);
}
