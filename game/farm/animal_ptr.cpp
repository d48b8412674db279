// Pointing at a cow or chicken record, and placing a record from a ROM table of positions.
#include "game/farm/animal_access.h"

namespace {

void record_ptr(u8* wram, CpuRegs* cpu, u32 table, u16 size) {
    const u16 address = animal_point(wram, cpu, table, size, cpu->a);
    cpu->a = static_cast<u16>((address & 0xFF00) | 0x7E);
}

}  // namespace

void animal_cow_ptr(u8* wram, CpuRegs* cpu) {
    record_ptr(wram, cpu, w_cows, sizeof(CowRecord));
}

void animal_chicken_ptr(u8* wram, CpuRegs* cpu) {
    record_ptr(wram, cpu, w_chickens, sizeof(ChickenRecord));
}

void animal_place_from_table(u8* wram, CpuRegs* cpu, u32 table, u16 first, u16 second) {
    const u16 entry = static_cast<u16>(cpu->x * 4);
    animal_wr16(wram, cpu, first, rc_read16(wram, (table + entry) & 0xFFFFFF));
    const u16 x = static_cast<u16>(entry + 2);
    const u16 word = rc_read16(wram, (table + x) & 0xFFFFFF);
    animal_wr16(wram, cpu, second, word);
    cpu->x = x;
    cpu->a = word;
}
