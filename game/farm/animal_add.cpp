// Adding a chicken or a cow to the first free record of its table.
#include "game/farm/animal_access.h"

namespace {

constexpr u16 SITE_CHICKEN_PTR = 0xC8A6, SITE_COW_PTR = 0xC93E, SITE_CALF_HAPPINESS = 0xC98B;

constexpr u16 BOUGHT_HEN_X = 568, BOUGHT_HEN_Y = 792;  // by the dealer's, on the season's map 4-7
constexpr u8 BOUGHT_HEN_MAP = 4;
constexpr u16 EGG_X = 232, EGG_Y = 184;                // the incubator
constexpr u8 CHICKEN_HEN = CHICKEN_FLAG_PRESENT | CHICKEN_FLAG_HEN;
constexpr u8 CHICKEN_NEW_EGG = CHICKEN_FLAG_PRESENT | CHICKEN_FLAG_EGG | CHICKEN_FLAG_NEW_EGG;
constexpr u8 COW_NEW_YOUNG = COW_FLAG_PRESENT | COW_FLAG_YOUNG;
constexpr u8 COW_NEWBORN = COW_FLAG_PRESENT | COW_FLAG_CALF;
constexpr i16 CALF_FARM_HAPPINESS = 70;

// Saves the kind (a) in DP $7E and points DP $72 at the first record whose flags have bit 0 clear;
// x = its index. With all `count` in use: a = 1, x = count, carry set and false.
bool take_free_record(u8* wram, CpuRegs* cpu, u16 count, RcRoutine pointer, u16 site) {
    dp_wr16(wram, cpu, w_scratch, cpu->a);
    for (u16 k = 0; k < count; ++k) {
        cpu->x = k;
        cpu->a = k;
        rc_call_long(wram, cpu, site, ANIMAL_BANK, pointer);
        if (!(animal_rd8(wram, cpu, 0) & 1)) return true;
    }
    cpu->a = 1;
    cpu->x = count;
    cpu->flag_c = 1;
    return false;
}

void clear_record(u8* wram, CpuRegs* cpu, u16 size) {
    for (u16 b = 0; b < size; ++b) animal_wr8(wram, cpu, b, 0);
}

}  // namespace

void animal_add_chicken(u8* wram, CpuRegs* cpu) {
    if (!take_free_record(wram, cpu, CHICKEN_RECORDS, animal_chicken_ptr, SITE_CHICKEN_PTR)) return;
    const u16 kind = dp_rd16(wram, cpu, w_scratch);
    clear_record(wram, cpu, sizeof(ChickenRecord));
    animal_wr8(wram, cpu, CHICKEN_LOCATION, MAP_COOP);
    animal_wr8(wram, cpu, CHICKEN_DAYS, 0);
    if (kind == CHICKEN_KIND_HOME) {
        animal_wr8(wram, cpu, CHICKEN_FLAGS, CHICKEN_HEN);
        animal_place_from_table(wram, cpu, CHICKEN_HOME_POS, CHICKEN_X, CHICKEN_Y);
    } else if (kind == CHICKEN_KIND_BOUGHT) {
        animal_wr8(wram, cpu, CHICKEN_FLAGS, CHICKEN_HEN);
        animal_wr8(wram, cpu, CHICKEN_LOCATION,
                   static_cast<u8>(wram_rd8(wram, w_season) + BOUGHT_HEN_MAP));
        animal_wr16(wram, cpu, CHICKEN_X, BOUGHT_HEN_X);
        animal_wr16(wram, cpu, CHICKEN_Y, BOUGHT_HEN_Y);
    } else {
        animal_wr8(wram, cpu, CHICKEN_FLAGS, CHICKEN_NEW_EGG);
        animal_wr16(wram, cpu, CHICKEN_X, EGG_X);
        animal_wr16(wram, cpu, CHICKEN_Y, EGG_Y);
    }
    cpu->a = 0;
}

void animal_add_cow(u8* wram, CpuRegs* cpu) {
    if (!take_free_record(wram, cpu, COW_RECORDS, animal_cow_ptr, SITE_COW_PTR)) return;
    const u16 kind = dp_rd16(wram, cpu, w_scratch);
    clear_record(wram, cpu, sizeof(CowRecord));
    animal_wr8(wram, cpu, COW_MAP, MAP_BARN);
    animal_wr8(wram, cpu, COW_FLAGS, COW_NEW_YOUNG);
    if (kind != COW_KIND_BOUGHT) {
        animal_wr8(wram, cpu, COW_FLAGS, COW_NEWBORN);
        animal_wr8(wram, cpu, COW_HAPPINESS, wram_rd8(wram, w_calf_happiness));
        const u16 i = cpu->x;  // the record's index, for its stall
        farm_happiness_by(wram, cpu, SITE_CALF_HAPPINESS, CALF_FARM_HAPPINESS);
        cpu->x = i;
    }
    animal_place_from_table(wram, cpu, COW_STALL_POS, COW_X, COW_Y);
    cpu->a = 0;
}
