// The cow and chicken records.
#include "game/engine/wram_map.h"
#include "game/farm/animal.h"
#include "machine/rc.h"

namespace {

// DP $72-$74 = record `index` of the table at `base` with `size`-byte records (bank $7E).
void animal_record_ptr(u8* wram, CpuRegs* cpu, u32 base, u16 size) {
    dp_wr16(wram, cpu, w_src_ptr, static_cast<u16>(base + size * cpu->a));
    dp_wr8(wram, cpu, w_src_ptr + 2, 0x7E);
}

}  // namespace

void animal_cow_ptr(u8* wram, CpuRegs* cpu) {
    animal_record_ptr(wram, cpu, w_cows, 16);
}

void animal_chicken_ptr(u8* wram, CpuRegs* cpu) {
    animal_record_ptr(wram, cpu, w_chickens, 8);
}

void animal_add_happiness(u8* wram, CpuRegs* cpu) {
    const u32 at = (dp_rd24(wram, cpu, w_src_ptr) + 4) & 0xFFFFFF;
    const i32 sum = rc_read8(wram, at) + static_cast<i16>(cpu->a);
    rc_write8(wram, at, static_cast<u8>(sum < 0 ? 0 : sum > 255 ? 255 : sum));
}
