// The ending's facts: the happiest cow and the cultivated share of the farm.
#include "game/engine/arith.h"
#include "game/engine/wram_map.h"
#include "game/farm/animal.h"
#include "game/farm/events.h"
#include "game/farm/field.h"
#include "game/farm/rating.h"
#include "game/world/world.h"
#include "machine/rc.h"

namespace {

// Call sites in bank $82.
constexpr u16 SITE_SPAWN = 0xE104, SITE_COUNT = 0xE16A, SITE_MUL = 0xE176, SITE_DIV = 0xE185;

constexpr u16 ENDING_GROUP = 46, ENDING_SCRIPT = 0;
constexpr u16 WORD2_ENDING_FACTS = 0x0002;
constexpr u16 FONT_BLANK = 177;
constexpr u16 FULL_PERCENT = 100;

// Starts from 0 and four blank glyphs, then takes each present cow whose happiness is not below
// the best so far. Because the test is "below", a later cow with equal happiness replaces an
// earlier one, and even a present cow at 0 replaces the blanks.
void best_cow(u8* wram) {
    wram_wr8(wram, w_best_cow_happiness, 0);
    for (u32 j = 0; j < 4; ++j) wram_wr16(wram, w_animal_name_glyphs + 2 * j, FONT_BLANK);
    for (u32 i = 0; i < COW_RECORDS; ++i) {
        const u32 cow = w_cows + sizeof(CowRecord) * i;
        const u8 happiness = wram_rd8(wram, cow + COW_HAPPINESS);
        if (!(wram_rd8(wram, cow + COW_FLAGS) & COW_FLAG_PRESENT) || happiness < wram_rd8(wram, w_best_cow_happiness))
            continue;
        wram_wr8(wram, w_best_cow_happiness, happiness);
        // Each name byte is widened to a 16-bit glyph word.
        for (u32 j = 0; j < 4; ++j) wram_wr16(wram, w_animal_name_glyphs + 2 * j, wram_rd8(wram, cow + COW_NAME + j));
    }
}

}  // namespace

void rating_gather_ending_facts(u8* wram, CpuRegs* cpu) {
    actor_spawn_call(wram, cpu, actor_spawn, SITE_SPAWN, 0, ENDING_GROUP, ENDING_SCRIPT);
    wram_wr16(wram, w_state_flags, 0);
    event_set(wram, cpu, 2, WORD2_ENDING_FACTS);
    wram_wr8(wram, w_ending_step, 0);
    best_cow(wram);

    // The cultivated cells x 10 (a 16-bit product) / 295, 100 above 99.
    rc_call_long(wram, cpu, SITE_COUNT, FIELD_BANK, field_count_planted);
    dp_wr16(wram, cpu, w_scratch, wram_rd16(wram, w_planted_count));
    cpu->a = 10;
    // The product comes back in a and becomes the dividend at w_scratch, with 295 as the divisor
    // at w_scratch + 2. For example, 1475 cells give 14750 / 295 = 50 percent.
    rc_call_long(wram, cpu, SITE_MUL, MATH_BANK, math_mul_long);
    dp_wr16(wram, cpu, w_scratch, cpu->a);
    dp_wr16(wram, cpu, w_scratch + 2, RATING_FULL_FIELD);
    rc_call_long(wram, cpu, SITE_DIV, MATH_BANK, math_div16);
    // 3000 cells give 30000 / 295 = 101, which is stored as 100.
    wram_wr16(wram, w_planted_count, cpu->a > FULL_PERCENT - 1 ? FULL_PERCENT : cpu->a);
}
