// A cow's happiness, crankiness and sickness.
#include "game/farm/animal_access.h"
#include "game/farm/events.h"

namespace {

// Call sites in bank $83 (the happiness routine is in bank $84).
constexpr u16 SITE_CRANKY_HAPPINESS = 0xCB1E, SITE_RISK_CRANKY = 0xCB37, SITE_RISK_DRAW = 0xCB4C;
constexpr u16 SITE_RISK_HAPPINESS = 0xCB58, SITE_RISK_DRAW_CRANKY = 0xCB5C;
constexpr u16 SITE_RISK_MARKED_CRANKY = 0xCB71, SITE_ROLL_HAPPINESS = 0xCB86, SITE_ROLL_DRAW = 0xCB8E;
constexpr u16 SITE_SICK_HAPPINESS = 0xCBB1, SITE_SICK_FARM = 0xCBB8, SITE_ROLL_RISK = 0xCBBC;

// CRANKY_DAYS and SICK_DAYS are the countdowns written to COW_DAYS. CRANKY_AT is the
// COW_CRANKY_COUNT value at which the outdoor risk makes a cow cranky before anything else is
// checked.
constexpr u8 CRANKY_DAYS = 3, SICK_DAYS = 7;
constexpr u8 CRANKY_AT = 10;
constexpr i16 CRANKY_CHANGE = -30, SICK_CHANGE = -12, SICK_FARM_CHANGE = -30, CREATURE_CHANGE = -8;
constexpr u8 CREATURE_CHANCE = 16;
constexpr u16 WORD0_CREATURE_OUT = 0x1000;  // the hoe brought out the creature today
constexpr u16 STATE_FIELD_MARK = 0x0400;    // w_state_flags bit 10, set by the field pass

// Pregnant, bred or sick: neither crankiness nor sickness takes hold.
bool cow_spared(u8* wram, CpuRegs* cpu) {
    return (animal_rd8(wram, cpu, COW_FLAGS) & (COW_FLAG_PREGNANT | COW_FLAG_SICK)) ||
           (animal_rd8(wram, cpu, COW_DAY_FLAGS) & COW_DAY_BRED);
}

void make_cranky(u8* wram, CpuRegs* cpu, u16 site) {
    rc_call_long(wram, cpu, site, ANIMAL_BANK, animal_cow_make_cranky);
}

}  // namespace

void animal_add_happiness(u8* wram, CpuRegs* cpu) {
    const u16 change = cpu->a;
    dp_wr16(wram, cpu, w_scratch, change);
    const u16 old = animal_rd8(wram, cpu, COW_HAPPINESS);
    dp_wr16(wram, cpu, w_scratch + 2, old);
    const u16 sum = static_cast<u16>(old + change);
    // Old happiness is 0 to 255 and the change is a signed 16-bit value, so bit 15 of the sum
    // means it went below zero. For example, 5 + (-8) gives 0xFFFD and stores 0, and 250 + 10
    // gives 260 and stores 255.
    const u8 happiness = (sum & 0x8000) ? 0 : sum > 255 ? 255 : static_cast<u8>(sum);
    animal_wr8(wram, cpu, COW_HAPPINESS, happiness);
    cpu->a = happiness;
}

void animal_cow_make_cranky(u8* wram, CpuRegs* cpu) {
    if (cow_spared(wram, cpu)) return;
    animal_wr8(wram, cpu, COW_FLAGS, animal_rd8(wram, cpu, COW_FLAGS) | COW_FLAG_CRANKY);
    // COW_DAYS now counts down the crankiness, and the cranky count restarts at 0.
    animal_wr8(wram, cpu, COW_DAYS, CRANKY_DAYS);
    animal_wr8(wram, cpu, COW_CRANKY_COUNT, 0);
    animal_happiness_by(wram, cpu, SITE_CRANKY_HAPPINESS, CRANKY_CHANGE);
}

void animal_cow_outdoor_risk(u8* wram, CpuRegs* cpu) {
    if (animal_rd8(wram, cpu, COW_CRANKY_COUNT) == CRANKY_AT) {
        make_cranky(wram, cpu, SITE_RISK_CRANKY);
        return;
    }
    const bool in_barn = animal_rd8(wram, cpu, COW_MAP) == MAP_BARN;
    if (event_has(wram, 0, WORD0_CREATURE_OUT)) {
        // While the creature is out, a cow in the barn is left alone for the rest of this routine.
        if (in_barn) return;
        if (animal_draw_hits(wram, cpu, SITE_RISK_DRAW, CREATURE_CHANCE)) {
            animal_happiness_by(wram, cpu, SITE_RISK_HAPPINESS, CREATURE_CHANGE);
            make_cranky(wram, cpu, SITE_RISK_DRAW_CRANKY);
            return;
        }
    }
    // This is reached when the creature is not out, or when its 1-in-16 draw missed.
    if ((wram_rd16(wram, w_state_flags) & STATE_FIELD_MARK) && !in_barn)
        make_cranky(wram, cpu, SITE_RISK_MARKED_CRANKY);
}

void animal_cow_mood_roll(u8* wram, CpuRegs* cpu, i16 change, u8 chance) {
    // The change lands before the draw. A cow that falls sick loses it plus 12 more, so -8 then
    // -12 gives -20 before clamping.
    animal_happiness_by(wram, cpu, SITE_ROLL_HAPPINESS, change);
    if (animal_draw_hits(wram, cpu, SITE_ROLL_DRAW, chance) && !cow_spared(wram, cpu)) {
        animal_wr8(wram, cpu, COW_FLAGS, animal_rd8(wram, cpu, COW_FLAGS) | COW_FLAG_SICK);
        animal_wr8(wram, cpu, COW_DAYS, SICK_DAYS);
        animal_happiness_by(wram, cpu, SITE_SICK_HAPPINESS, SICK_CHANGE);
        farm_happiness_by(wram, cpu, SITE_SICK_FARM, SICK_FARM_CHANGE);
    }
    // This runs after every roll. A cow sickened just above now counts as spared, so any
    // crankiness this step causes does not take hold.
    rc_call_long(wram, cpu, SITE_ROLL_RISK, ANIMAL_BANK, animal_cow_outdoor_risk);
}
