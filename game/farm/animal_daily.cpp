// The animals' night: six steps over the cow and chicken records, run by the new day after the
// field passes and before tomorrow's weather is chosen. w_state_flags and w_weather_tomorrow then
// hold the day that begins; w_cows_fed and w_feeders_filled what was put out the day that ended.
#include "game/farm/animal_access.h"
#include "game/farm/events.h"
#include "game/farm/field.h"
#include "game/farm/weather.h"

namespace {

// Call sites in bank $83.
constexpr u16 SITE_COW_GRAZE = 0xCC2A, SITE_ADULT_GRAZE = 0xCC6E, SITE_FED_RISK = 0xCC58;
constexpr u16 SITE_OUTSIDE_RISK = 0xCCB9, SITE_HEN_GRAZE = 0xCE1B, SITE_TAKEN_FARM = 0xCDD4;

constexpr u16 WORD3_HURRICANE_DAY = 0x0001;  // the day that ended: no cow's or hen's day is judged
constexpr u16 WORD5_NEWBORN = 0x0008;        // a calf waits for its name in the barn
constexpr u16 WORD7_PET2_OWNED = 0x0100;
constexpr u16 WORD10_HEN_TAKEN = 0x0020, WORD10_COW_DIED = 0x0040, WORD10_EGGS_LAID = 0x0400;
constexpr u16 WORD10_ADULT_COW = 0x1000, WORD10_EGG_INCUBATES = 0x2000;
constexpr u16 STATE_WEED_FOUND = 0x0400;     // w_state_flags bit 10, set by the field pass
constexpr u16 STATE_DEATH_SPARED = DAY_RAIN | DAY_SNOW | DAY_HURRICANE;
constexpr u16 STATE_HEN_HUNGRY = DAY_RAIN | DAY_SNOW | DAY_FAIR;
constexpr u16 STATE_HEN_TAKEN = DAY_HURRICANE | STATE_WEED_FOUND;

constexpr u8 CALF_GROWN_DAYS = 14, YOUNG_GROWN_DAYS = 21;
constexpr u8 EGG_DUE_DAYS = 3, CHICK_GROWN_DAYS = 7, HUNGRY_DAYS = 3;
constexpr u8 PET2_FULL_GROWN = 21;
constexpr u16 CHICK_X = 216, CHICK_Y = 184;  // hatched beside the incubator
constexpr i16 HEN_TAKEN_FARM_CHANGE = -30;
constexpr u8 NEWBORN_HAPPINESS_LOW = 20, NEWBORN_HAPPINESS_MID = 50, NEWBORN_HAPPINESS_HIGH = 100;
constexpr u8 MOTHER_HAPPY_MID = 96, MOTHER_HAPPY_HIGH = 192;

// The four variants of the mood roll: happiness change, chance of falling ill 1 in N.
struct MoodRoll {
    i16 change;
    u8 chance;
};
constexpr MoodRoll ROLL_HUNGRY = {-8, 4};  // unfed, no grass, rain, or away from the farm
constexpr MoodRoll ROLL_SNOW = {-16, 2};
constexpr MoodRoll ROLL_HURRICANE = {-24, 2};
constexpr MoodRoll ROLL_FAIR = {-8, 8};

u8 days_to(u8 days, int step) {
    return static_cast<u8>(days + step);
}
bool on_farm(u8 map) {
    return map <= MAP_FARM_LAST_SEASON;
}
// A count lowered by one that stays at 0 (a count smaller than its records comes only from a
// damaged diary).
void count_down(u8* wram, u32 count) {
    const u8 n = wram_rd8(wram, count);
    if (n != 0) wram_wr8(wram, count, static_cast<u8>(n - 1));
}
bool graze(u8* wram, CpuRegs* cpu, u16 site) {
    rc_call_long(wram, cpu, site, FIELD_BANK, field_graze_pass);
    return wram_rd16(wram, w_grass_found) != 0;
}
void roll(u8* wram, CpuRegs* cpu, const MoodRoll& r) {
    animal_cow_mood_roll(wram, cpu, r.change, r.chance);
}

// Step 1 for an adult cow at DP $72: fed in the barn, grazing on the farm in today's weather.
void adult_cow_day(u8* wram, CpuRegs* cpu, u16 i) {
    const u8 map = animal_rd8(wram, cpu, COW_MAP);
    if (map == MAP_BARN) {
        const u16 trough = (animal_rd8(wram, cpu, COW_FLAGS) & COW_FLAG_PREGNANT) ? FEED_SLOT_PREGNANT : i;
        if (wram_rd16(wram, w_cows_fed) & rc_read16(wram, FEED_SLOT_BITS + 2u * trough))
            rc_call_long(wram, cpu, SITE_FED_RISK, ANIMAL_BANK, animal_cow_outdoor_risk);
        else
            roll(wram, cpu, ROLL_HUNGRY);
        return;
    }
    if (!on_farm(map)) {
        roll(wram, cpu, ROLL_HUNGRY);
        return;
    }
    const bool grass = graze(wram, cpu, SITE_ADULT_GRAZE);
    const u16 today = wram_rd16(wram, w_state_flags);
    if (!grass || (today & DAY_RAIN))
        roll(wram, cpu, ROLL_HUNGRY);
    else if (today & DAY_SNOW)
        roll(wram, cpu, ROLL_SNOW);
    else if (today & DAY_HURRICANE)
        roll(wram, cpu, ROLL_HURRICANE);
    else if (today & DAY_FAIR)
        roll(wram, cpu, ROLL_FAIR);
    else
        rc_call_long(wram, cpu, SITE_OUTSIDE_RISK, ANIMAL_BANK, animal_cow_outdoor_risk);
}

void cows_day(u8* wram, CpuRegs* cpu) {
    for (u16 i = 0; i < COW_RECORDS; ++i) {
        animal_point_cow(wram, cpu, i);
        const u8 flags = animal_rd8(wram, cpu, COW_FLAGS);
        if (!(flags & COW_FLAG_PRESENT) || (flags & COW_FLAG_CALF)) continue;
        if (flags & COW_FLAG_YOUNG) {
            if (on_farm(animal_rd8(wram, cpu, COW_MAP))) graze(wram, cpu, SITE_COW_GRAZE);
        } else {
            adult_cow_day(wram, cpu, i);
        }
    }
}

// Step 2 for a pregnant cow at DP $72 whose flags are `flags`: the count to the birth, and the birth
// itself in the barn (outside it waits for a night in the barn).
void pregnancy_night(u8* wram, CpuRegs* cpu, u8 flags) {
    const u8 days = animal_rd8(wram, cpu, COW_DAYS);
    if (days != 0) {
        animal_wr8(wram, cpu, COW_DAYS, days_to(days, -1));
        const u8 left = days_to(wram_rd8(wram, w_calf_days), -1);
        wram_wr8(wram, w_calf_days, left);
        if (left != 0) return;
    }
    if (animal_rd8(wram, cpu, COW_MAP) != MAP_BARN) return;
    event_set(wram, cpu, 5, WORD5_NEWBORN);
    animal_wr8(wram, cpu, COW_FLAGS, static_cast<u8>((flags & 0x3F) | COW_FLAG_NEW_MOTHER));
    const u8 mother = animal_rd8(wram, cpu, COW_HAPPINESS);
    wram_wr8(wram, w_calf_happiness, mother >= MOTHER_HAPPY_HIGH  ? NEWBORN_HAPPINESS_HIGH
                                     : mother >= MOTHER_HAPPY_MID ? NEWBORN_HAPPINESS_MID
                                                                  : NEWBORN_HAPPINESS_LOW);
}

// Step 2 for an adult cow at DP $72 (index i): crankiness, sickness and death, breeding, pregnancy.
void adult_cow_night(u8* wram, CpuRegs* cpu, u16 i) {
    event_set(wram, cpu, 10, WORD10_ADULT_COW);
    const u8 flags = animal_rd8(wram, cpu, COW_FLAGS);
    const u8 days = animal_rd8(wram, cpu, COW_DAYS);
    if (flags & COW_FLAG_CRANKY) {
        animal_wr8(wram, cpu, COW_DAYS, days_to(days, -1));
        if (days_to(days, -1) == 0) animal_wr8(wram, cpu, COW_FLAGS, flags & ~COW_FLAG_CRANKY);
    } else if (flags & COW_FLAG_SICK) {
        if (days != 0) {
            animal_wr8(wram, cpu, COW_DAYS, days_to(days, -1));
            if (days_to(days, -1) != 0) return;
        }
        const bool spared = (wram_rd16(wram, w_state_flags) & STATE_DEATH_SPARED) ||
                            wram_rd8(wram, w_weather_tomorrow) > WEATHER_STORM;
        if (spared) return;
        animal_wr8(wram, cpu, COW_FLAGS, 0);
        wram_wr8(wram, w_dead_cow, static_cast<u8>(i));
        count_down(wram, w_cow_count);
        event_set(wram, cpu, 10, WORD10_COW_DIED);
    } else if (animal_rd8(wram, cpu, COW_DAY_FLAGS) & COW_DAY_BRED) {
        animal_wr8(wram, cpu, COW_FLAGS, flags | COW_FLAG_PREGNANT);
        animal_wr8(wram, cpu, COW_DAY_FLAGS, animal_rd8(wram, cpu, COW_DAY_FLAGS) & ~COW_DAY_BRED);
    } else if (flags & COW_FLAG_PREGNANT) {
        pregnancy_night(wram, cpu, flags);
    }
}

// A calf or a young cow at DP $72 a day older; grown at `grown` days into the next stage.
void grow(u8* wram, CpuRegs* cpu, u8 grown, u8 stage, u8 next) {
    const u8 days = days_to(animal_rd8(wram, cpu, COW_DAYS), 1);
    animal_wr8(wram, cpu, COW_DAYS, days);
    if (days != grown) return;
    animal_wr8(wram, cpu, COW_DAYS, 0);
    animal_wr8(wram, cpu, COW_FLAGS, static_cast<u8>((animal_rd8(wram, cpu, COW_FLAGS) & ~stage) | next));
    if (next == COW_FLAG_ADULT) event_set(wram, cpu, 10, WORD10_ADULT_COW);
}

void cows_states(u8* wram, CpuRegs* cpu) {
    event_clear(wram, cpu, 10, WORD10_COW_DIED | WORD10_ADULT_COW);
    for (u16 i = 0; i < COW_RECORDS; ++i) {
        animal_point_cow(wram, cpu, i);
        const u8 flags = animal_rd8(wram, cpu, COW_FLAGS);
        if (!(flags & COW_FLAG_PRESENT)) continue;
        animal_wr8(wram, cpu, COW_DAY_FLAGS, animal_rd8(wram, cpu, COW_DAY_FLAGS) & 0xF8);
        if (flags & COW_FLAG_CALF)
            grow(wram, cpu, CALF_GROWN_DAYS, COW_FLAG_CALF | COW_FLAG_YOUNG, COW_FLAG_YOUNG);
        else if (flags & COW_FLAG_YOUNG)
            grow(wram, cpu, YOUNG_GROWN_DAYS, COW_FLAG_YOUNG | COW_FLAG_ADULT, COW_FLAG_ADULT);
        else
            adult_cow_night(wram, cpu, i);
    }
}

void hen_hungry(u8* wram, CpuRegs* cpu) {
    animal_wr8(wram, cpu, CHICKEN_FLAGS, animal_rd8(wram, cpu, CHICKEN_FLAGS) | CHICKEN_FLAG_HUNGRY);
    animal_wr8(wram, cpu, CHICKEN_DAYS, HUNGRY_DAYS);
}

// Step 3 for the hen at DP $72: fed in the coop from a filled slot, grazing on the farm, or hungry;
// a hen not fed in the coop may be taken from the farm.
void hen_day(u8* wram, CpuRegs* cpu) {
    const u8 location = animal_rd8(wram, cpu, CHICKEN_LOCATION);
    if (location == MAP_COOP) {
        const u8 filled = wram_rd8(wram, w_feeders_filled);
        if (filled != 0) {
            wram_wr8(wram, w_feeders_filled, static_cast<u8>(filled - 1));
            return;
        }
        hen_hungry(wram, cpu);
    } else if (on_farm(location)) {
        const bool grass = graze(wram, cpu, SITE_HEN_GRAZE);
        if (!grass || (wram_rd16(wram, w_state_flags) & STATE_HEN_HUNGRY)) hen_hungry(wram, cpu);
    } else {
        hen_hungry(wram, cpu);
    }
    if ((wram_rd16(wram, w_state_flags) & STATE_HEN_TAKEN) && !event_has(wram, 10, WORD10_HEN_TAKEN) &&
        on_farm(location)) {
        animal_wr8(wram, cpu, CHICKEN_FLAGS, CHICKEN_FLAG_PRESENT);
        event_set(wram, cpu, 10, WORD10_HEN_TAKEN);
    }
}

void hens_day(u8* wram, CpuRegs* cpu) {
    event_clear(wram, cpu, 10, WORD10_HEN_TAKEN);
    for (u16 k = 0; k < CHICKEN_RECORDS; ++k) {
        animal_point_chicken(wram, cpu, k);
        const u8 flags = animal_rd8(wram, cpu, CHICKEN_FLAGS);
        if (!(flags & CHICKEN_FLAG_PRESENT)) continue;
        if (!(flags & (CHICKEN_FLAG_EGG | CHICKEN_FLAG_CHICK | CHICKEN_FLAG_HEN))) {
            animal_wr8(wram, cpu, CHICKEN_FLAGS, 0);
            count_down(wram, w_chicken_count);
            farm_happiness_by(wram, cpu, SITE_TAKEN_FARM, HEN_TAKEN_FARM_CHANGE);
        } else if (flags & CHICKEN_FLAG_HEN) {
            hen_day(wram, cpu);
        }
    }
}

// Step 4 for the egg at DP $72: due on its third night, hatching while there is room for a chick.
void egg_night(u8* wram, CpuRegs* cpu, u8 flags) {
    u8 days = animal_rd8(wram, cpu, CHICKEN_DAYS);
    if (days != EGG_DUE_DAYS) {
        days = days_to(days, 1);
        animal_wr8(wram, cpu, CHICKEN_DAYS, days);
        if (days != EGG_DUE_DAYS) return;
    }
    const u8 count = wram_rd8(wram, w_chicken_count);
    if (count == ANIMAL_COUNT_MAX) return;
    animal_wr8(wram, cpu, CHICKEN_DAYS, 0);
    animal_wr8(wram, cpu, CHICKEN_FLAGS, static_cast<u8>((flags & 0xB9) | CHICKEN_FLAG_CHICK));
    animal_wr16(wram, cpu, CHICKEN_X, CHICK_X);
    animal_wr16(wram, cpu, CHICKEN_Y, CHICK_Y);
    wram_wr8(wram, w_chicken_count, static_cast<u8>(count + 1));
    event_clear(wram, cpu, 10, WORD10_EGG_INCUBATES);
}

void eggs_and_chicks(u8* wram, CpuRegs* cpu) {
    for (u16 k = 0; k < CHICKEN_RECORDS; ++k) {
        animal_point_chicken(wram, cpu, k);
        const u8 flags = animal_rd8(wram, cpu, CHICKEN_FLAGS);
        if (!(flags & CHICKEN_FLAG_PRESENT)) continue;
        if (flags & CHICKEN_FLAG_EGG) {
            egg_night(wram, cpu, flags);
        } else if (flags & CHICKEN_FLAG_CHICK) {
            const u8 days = days_to(animal_rd8(wram, cpu, CHICKEN_DAYS), 1);
            animal_wr8(wram, cpu, CHICKEN_DAYS, days);
            if (days == CHICK_GROWN_DAYS) {
                animal_wr8(wram, cpu, CHICKEN_DAYS, 0);
                animal_wr8(wram, cpu, CHICKEN_FLAGS, static_cast<u8>((flags & 0xF3) | CHICKEN_FLAG_HEN));
            }
        }
    }
}

void eggs_laid(u8* wram, CpuRegs* cpu) {
    event_clear(wram, cpu, 10, WORD10_EGGS_LAID);
    wram_wr16(wram, w_animal_flags, 0);
    for (u16 k = 0; k < CHICKEN_RECORDS; ++k) {
        animal_point_chicken(wram, cpu, k);
        const u8 flags = animal_rd8(wram, cpu, CHICKEN_FLAGS);
        if ((flags & (CHICKEN_FLAG_PRESENT | CHICKEN_FLAG_HEN)) != (CHICKEN_FLAG_PRESENT | CHICKEN_FLAG_HEN))
            continue;
        if (flags & CHICKEN_FLAG_HUNGRY) {
            const u8 days = days_to(animal_rd8(wram, cpu, CHICKEN_DAYS), -1);
            animal_wr8(wram, cpu, CHICKEN_DAYS, days);
            if (days == 0) animal_wr8(wram, cpu, CHICKEN_FLAGS, flags & ~CHICKEN_FLAG_HUNGRY);
        } else if (animal_rd8(wram, cpu, CHICKEN_LOCATION) == MAP_COOP) {
            event_set(wram, cpu, 10, WORD10_EGGS_LAID);
            wram_wr16(wram, w_animal_flags,
                      wram_rd16(wram, w_animal_flags) | rc_read16(wram, HEN_EGG_MASKS + 2u * k));
        }
    }
}

}  // namespace

void animal_daily_update(u8* wram, CpuRegs* cpu) {
    const bool hurricane_day = event_has(wram, 3, WORD3_HURRICANE_DAY);
    if (!hurricane_day) cows_day(wram, cpu);
    cows_states(wram, cpu);
    if (!hurricane_day) hens_day(wram, cpu);
    eggs_and_chicks(wram, cpu);
    eggs_laid(wram, cpu);
    const u8 stage = wram_rd8(wram, w_pet_stage);
    if (event_has(wram, 7, WORD7_PET2_OWNED) && stage != PET2_FULL_GROWN)
        wram_wr8(wram, w_pet_stage, static_cast<u8>(stage + 1));
    cpu->x = CHICKEN_RECORDS;
    cpu->flag_c = 1;
}
