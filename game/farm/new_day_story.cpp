// The story flags' step of the new day.
#include "game/engine/wram_map.h"
#include "game/farm/day.h"
#include "game/farm/events.h"
#include "game/farm/weather.h"
#include "machine/rc.h"

namespace {

constexpr u8 TOOL_HOE = 2;
constexpr u8 STORY_STEP_DAYS = 4;     // the byte at $7F:1F35 counts to this
constexpr u16 STORY_LUMBER = 500;
constexpr u8 DELAYED_STEP_DAYS = 3;   // w_story_days at which a delayed step advances

// A flag that turns into its successor on the next new day.
void step_now(u8* wram, CpuRegs* cpu, u32 k, u16 from, u16 to) {
    if (!event_has(wram, k, from)) return;
    event_clear(wram, cpu, k, from);
    event_set(wram, cpu, k, to);
}
void tools_owned_set(u8* wram, u32 byte, u8 bits) {
    wram_wr8(wram, w_tools_owned + byte, static_cast<u8>(wram_rd8(wram, w_tools_owned + byte) | bits));
}

// Word 6 bit 7: four days of its own counter, then bit 8, the lumber wanted, and word 5 bit 6 or 7.
void four_day_step(u8* wram, CpuRegs* cpu) {
    if (!event_has(wram, 6, 0x0080)) return;
    const u8 days = static_cast<u8>(wram_rd8(wram, w_story_step_days) + 1);
    wram_wr8(wram, w_story_step_days, days);
    if (days != STORY_STEP_DAYS) return;
    event_set(wram, cpu, 6, 0x0100);
    wram_wr16(wram, w_build_lumber, STORY_LUMBER);
    event_clear(wram, cpu, 6, 0x0080);
    event_set(wram, cpu, 5, event_has(wram, 5, 0x0040) ? 0x0080 : 0x0040);
}

// Word 8 bit 7: the hoe is replaced (bit 8 set), or bits 1 and 8 are set.
void hoe_step(u8* wram, CpuRegs* cpu) {
    if (!event_has(wram, 8, 0x0080)) return;
    event_clear(wram, cpu, 8, 0x0080);
    if (!event_has(wram, 8, 0x0100)) {
        event_set(wram, cpu, 8, 0x0102);
        return;
    }
    if (wram_rd8(wram, w_tool_hand) == TOOL_HOE) wram_wr8(wram, w_tool_hand, 0);
    if (wram_rd8(wram, w_tool_bag) == TOOL_HOE) wram_wr8(wram, w_tool_bag, 0);
    wram_wr8(wram, w_tools_owned, static_cast<u8>(wram_rd8(wram, w_tools_owned) & ~0x02));
    tools_owned_set(wram, 2, 0x02);
}

}  // namespace

void day_update_story_flags(u8* wram, CpuRegs* cpu) {
    step_now(wram, cpu, 6, 0x0020, 0x0040);
    four_day_step(wram, cpu);
    step_now(wram, cpu, 7, 0x0800, 0x1000);
    if (event_has(wram, 7, 0x8000)) {
        event_clear(wram, cpu, 7, 0x8000);
        tools_owned_set(wram, 2, 0x04);
    }
    hoe_step(wram, cpu);
    if (event_has(wram, 8, 0x0400) && !event_has(wram, 8, 0x0800)) {
        event_set(wram, cpu, 8, 0x0800);
        event_clear(wram, cpu, 8, 0x0400);
    }
    struct Delayed {
        u32 k;
        u16 mask_a, mask_b;
    };
    constexpr Delayed DELAYED[] = {
        {8, 0x1000, 0x2000}, {8, 0x4000, 0x8000}, {9, 0x0001, 0x0002},
        {9, 0x0004, 0x0008}, {9, 0x0010, 0x0020},
    };
    for (const Delayed& d : DELAYED)
        day_delayed_flag_step(wram, cpu, static_cast<u16>(w_event_word(d.k)), d.mask_a, d.mask_b);
    if (event_has(wram, 10, 0x8000)) {
        event_clear(wram, cpu, 10, 0x8000);
        tools_owned_set(wram, 2, 0x01);
    }
    if (wram_rd16(wram, w_state_flags) & DAY_HURRICANE) event_set(wram, cpu, 3, 0x0001);
}

void day_delayed_flag_step(u8* wram, CpuRegs*, u16 address, u16 mask_a, u16 mask_b) {
    const u32 place = 0x7F0000u | address;
    const u16 v = wram_rd16(wram, place);
    if (!(v & mask_a) || (v & mask_b)) return;
    const u8 days = static_cast<u8>(wram_rd8(wram, w_story_days) + 1);
    wram_wr8(wram, w_story_days, days);
    if (days != DELAYED_STEP_DAYS) return;
    wram_wr16(wram, place, static_cast<u16>((v | mask_b) & ~mask_a));
}
