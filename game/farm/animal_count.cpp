// Counting the cow and chicken records in use.
#include "game/farm/animal_access.h"

namespace {

// Bit 0 of each record's first byte marks it in use. For example, a table of 8 records with three
// such bytes returns a = y = 3, x = 8 and carry set.
void count_records(u8* wram, CpuRegs* cpu, u32 table, u16 size, u16 records) {
    u16 count = 0;
    for (u16 k = 0; k < records; ++k)
        if (wram_rd8(wram, table + size * k) & 1) ++count;
    cpu->a = cpu->y = count;
    cpu->x = records;
    cpu->flag_c = 1;
}

}  // namespace

void animal_count_chickens(u8* wram, CpuRegs* cpu) {
    count_records(wram, cpu, w_chickens, sizeof(ChickenRecord), CHICKEN_RECORDS);
}

void animal_count_cows(u8* wram, CpuRegs* cpu) {
    count_records(wram, cpu, w_cows, sizeof(CowRecord), COW_RECORDS);
}
