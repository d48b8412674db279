// Helpers of the cows' instructions: happiness, the idle counter, and the scripts a cow's state
// chooses.
#include "game/farm/animal.h"
#include "game/world/actor.h"

namespace {

// Call-site tags that are handed to rc_call_long by the happiness call and the animal-record call.
constexpr u16 SITE_HAPPINESS = 0xC9A1, SITE_ANIMAL_RECORD = 0xCA12;
// ascr_cow_timer_tick counts a timer 0, 1, … 256 and resets it on the tick that finds 256. A timer
// just zeroed therefore reports true on its 257th tick.
constexpr u16 COW_TIMER_WRAP = 256;
constexpr u8 COW_RESTING = 0x08;  // day flags (+1) bit 3

// Cow flag bits (+0).
constexpr u8 COW_CALF = 0x02, COW_YOUNG = 0x04, COW_GROWN = 0x08, COW_CRANKY = 0x10, COW_SICK = 0x20,
             COW_PREGNANT = 0x40;

// Each cow has a two-byte timer in w_cow_timers, indexed by its slot minus ACTOR_SLOT_FIRST_COW.
// For example, slot ACTOR_SLOT_FIRST_COW + 3 gives w_cow_timers + 6. The current actor must be a
// cow.
u32 ascr_cow_timer(u8* wram, CpuRegs* cpu) {
    const u8 k = static_cast<u8>(actor_rd8(wram, cpu, ACTOR_SLOT) - ACTOR_SLOT_FIRST_COW);
    return w_cow_timers + 2u * k;
}

// The script a settling cow restarts with, or 0 for none.
u16 ascr_cow_settle_script(u8 flags) {
    // The order of the tests decides the result. In a grown cow, pregnant wins over sick, and sick
    // wins over cranky, so 0x08|0x20|0x10 gives 108. Young is tested before calf, so 0x06 gives
    // 116. Flags with no growth bit give 0.
    if (flags & COW_GROWN) {
        if (flags & COW_PREGNANT) return 0;
        if (flags & COW_SICK) return 108;
        return flags & COW_CRANKY ? 112 : 94;
    }
    if (flags & COW_YOUNG) return 116;
    if (flags & COW_CALF) return 120;
    return 0;
}

}  // namespace

// The record index (slot minus first_slot) goes in A to the record routine. The actor's X and Y
// are then written to words x_field and x_field + 2 of the record at DP $72-$74. The index is
// returned.
u16 ascr_animal_record(u8* wram, CpuRegs* cpu, u16 first_slot, RcRoutine record, u16 x_field) {
    const u16 k = static_cast<u16>(actor_rd8(wram, cpu, ACTOR_SLOT) - first_slot);
    cpu->a = k;
    rc_call_long(wram, cpu, SITE_ANIMAL_RECORD, ANIMAL_BANK, record);
    ascr_ptr72_set_word(wram, cpu, x_field, actor_rd16(wram, cpu, ACTOR_X));
    ascr_ptr72_set_word(wram, cpu, static_cast<u16>(x_field + 2), actor_rd16(wram, cpu, ACTOR_Y));
    return k;
}

// The amount is passed in A to animal_add_happiness.
void ascr_animal_update_call(u8* wram, CpuRegs* cpu, u16 amount) {
    cpu->a = amount;
    rc_call_long(wram, cpu, SITE_HAPPINESS, ACTOR_BANK, animal_add_happiness);
}

bool ascr_cow_timer_tick(u8* wram, CpuRegs* cpu) {
    const u32 timer = ascr_cow_timer(wram, cpu);
    const u16 t = wram_rd16(wram, timer);
    if (t == COW_TIMER_WRAP) {
        wram_wr16(wram, timer, 0);
        return true;
    }
    wram_wr16(wram, timer, static_cast<u16>(t + 1));
    return false;
}

// This acts once until bit 3 of record byte 1 is cleared again. It sets that bit, restarts the
// cow's timer at 0, and respawns with the settle script when the flags give one.
void ascr_cow_settle(u8* wram, CpuRegs* cpu) {
    const u8 day = ascr_ptr72_byte(wram, cpu, 1);
    if (day & COW_RESTING) return;
    ascr_ptr72_set_byte(wram, cpu, 1, static_cast<u8>(day | COW_RESTING));
    wram_wr16(wram, ascr_cow_timer(wram, cpu), 0);
    const u16 script = ascr_cow_settle_script(ascr_ptr72_byte(wram, cpu, 0));
    if (script != 0) ascr_respawn_self(wram, cpu, script);
}

// Grown is not tested here, so flags 0 respawn with 12. The result is false only after the calf or
// young respawn. Cranky or sick returns true without a respawn.
bool ascr_cow_pick_script(u8* wram, CpuRegs* cpu) {
    const u8 flags = ascr_ptr72_byte(wram, cpu, 0);
    if (flags & (COW_CRANKY | COW_SICK)) return true;
    if (flags & COW_CALF) {
        ascr_respawn_self_dir(wram, cpu, 100);
        return false;
    }
    if (flags & COW_YOUNG) {
        ascr_respawn_self_dir(wram, cpu, 96);
        return false;
    }
    ascr_respawn_self_dir(wram, cpu, flags & COW_PREGNANT ? 130 : 12);
    return true;
}
