// The marriage's day: days married, the children's arrival and their days.
#include "game/engine/arith.h"
#include "game/engine/wram_map.h"
#include "game/farm/events.h"
#include "game/farm/heart.h"
#include "game/farm/stock.h"
#include "machine/rc.h"

namespace {

// Call sites in bank $82.
constexpr u16 SITE_MARRIED_DIV = 0xD2B4, SITE_CHILD_DIV = 0xD3A1, SITE_CHILD_HAPPINESS = 0xD37E;

constexpr u16 WORD5_CHILD_WANTED = 0x0080;
constexpr u16 WORD6_MARRIED = 0x001F;  // bit k: married to candidate k
constexpr u16 WORD9_MARRIED_MILESTONE = 0x0080, WORD9_CHILD1_MILESTONE = 0x0100;
constexpr u16 WORD9_CHILD2_MILESTONE = 0x0200;
constexpr u16 WORD9_MILESTONES = WORD9_MARRIED_MILESTONE | WORD9_CHILD1_MILESTONE | WORD9_CHILD2_MILESTONE;
constexpr u16 WORD10_CHILD_1 = 0x0004, WORD10_CHILD_2 = 0x0008, WORD10_CHILD_AT_60 = 0x0010;

constexpr u16 MILESTONE_DAYS = 120;
constexpr u16 CHILD_1_AFFECTION = 450, CHILD_2_AFFECTION = 650;
constexpr u16 CHILD_MARRIED_DAYS = 19;    // more than this
constexpr u16 CHILD_2_AFTER_DAYS = 89;    // the first child older than this
constexpr u16 CHILD_BIG_DAY = 60;
constexpr i16 CHILD_1_BONUS = 50, CHILD_2_BONUS = 100;

// dividend mod MILESTONE_DAYS through math_div16 (the remainder it leaves in DP $7E).
u16 days_mod_milestone(u8* wram, CpuRegs* cpu, u16 site, u16 dividend) {
    dp_wr16(wram, cpu, w_scratch, dividend);
    dp_wr16(wram, cpu, w_scratch + 2, MILESTONE_DAYS);
    rc_call_long(wram, cpu, site, MATH_BANK, math_div16);
    return dp_rd16(wram, cpu, w_scratch);
}

}  // namespace

bool heart_child_day_step(u8* wram, CpuRegs* cpu, u32 counter, i16 bonus, u16 milestone) {
    const u16 old = wram_rd16(wram, counter);
    // The counter wraps from 65535 to 0.
    const u16 now = static_cast<u16>(old + 1);
    wram_wr16(wram, counter, now);
    cpu->a = 0;
    if (now < CHILD_BIG_DAY) return false;
    if (now == CHILD_BIG_DAY) {
        event_set(wram, cpu, 10, WORD10_CHILD_AT_60);
        cpu->a = static_cast<u16>(bonus);
        rc_call_long(wram, cpu, SITE_CHILD_HAPPINESS, STOCK_BANK, item_add_happiness);
        cpu->a = 1;
        return true;
    }
    // old - 59 equals now - 60, so the milestone falls on days 180, 300 and so on: now = 180 gives
    // 120 mod 120 = 0.
    if (days_mod_milestone(wram, cpu, SITE_CHILD_DIV, static_cast<u16>(old - (CHILD_BIG_DAY - 1))) == 0)
        event_set(wram, cpu, 9, milestone);
    // a is set to 0 again after the division call, whatever that call left in it.
    cpu->a = 0;
    return false;
}

void heart_daily_marriage_step(u8* wram, CpuRegs* cpu) {
    // Cleared at the top of every call, married or not, so each milestone flag stands only for the
    // day that set it.
    event_clear(wram, cpu, 9, WORD9_MILESTONES);
    const u16 married = wram_rd16(wram, w_event_word(6)) & WORD6_MARRIED;
    if (married == 0) return;
    u16 wife = 0;
    while (!(married & (1u << wife))) ++wife;

    const u16 days = static_cast<u16>(wram_rd16(wram, w_married_days) + 1);
    wram_wr16(wram, w_married_days, days);
    // Days 120, 240 and so on set the married milestone.
    if (days_mod_milestone(wram, cpu, SITE_MARRIED_DIV, days) == 0) event_set(wram, cpu, 9, WORD9_MARRIED_MILESTONE);

    const bool first_child = event_has(wram, 10, WORD10_CHILD_1);
    const u16 needed = first_child ? CHILD_2_AFFECTION : CHILD_1_AFFECTION;
    // The first child needs 450 affection, the second 650; either needs day 20 or later of the
    // marriage and word 5 bit 7 set.
    if (wram_rd16(wram, w_hearts + 2u * wife) >= needed && days > CHILD_MARRIED_DAYS &&
        event_has(wram, 5, WORD5_CHILD_WANTED)) {
        // Once the first child exists, the second arrives only when the first child's counter is
        // past 89, that is from its 90th day.
        if (!first_child)
            event_set(wram, cpu, 10, WORD10_CHILD_1);
        else if (wram_rd16(wram, w_child_days) > CHILD_2_AFTER_DAYS)
            event_set(wram, cpu, 10, WORD10_CHILD_2);
    }

    // A true return, the first child's 60th day, ends the step, so the second child's counter is
    // not advanced that day.
    if (event_has(wram, 10, WORD10_CHILD_1) &&
        heart_child_day_step(wram, cpu, w_child_days, CHILD_1_BONUS, WORD9_CHILD1_MILESTONE))
        return;
    if (event_has(wram, 10, WORD10_CHILD_2))
        heart_child_day_step(wram, cpu, w_child_days + 2, CHILD_2_BONUS, WORD9_CHILD2_MILESTONE);
}
