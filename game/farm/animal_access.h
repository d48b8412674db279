// The record access the animal routines share: DP $72-$74 pointed at a record as the pointer
// routines compute it, the record's fields read and written as the game's [DP $72],y accesses do
// (y = the field's offset), and the calls they all make.
#pragma once

#include "game/engine/rng.h"
#include "game/engine/wram_map.h"
#include "game/farm/animal.h"
#include "game/farm/stock.h"
#include "machine/rc.h"

// DP $72-$74 = $7E:(table + size x index) (16-bit sum within the bank); returns the 16-bit address.
inline u16 animal_point(u8* wram, const CpuRegs* cpu, u32 table, u16 size, u16 index) {
    const u16 address = static_cast<u16>(table + size * index);
    dp_wr16(wram, cpu, w_src_ptr, address);
    dp_wr8(wram, cpu, w_src_ptr + 2, 0x7E);
    return address;
}
inline void animal_point_cow(u8* wram, const CpuRegs* cpu, u16 i) {
    animal_point(wram, cpu, w_cows, sizeof(CowRecord), i);
}
inline void animal_point_chicken(u8* wram, const CpuRegs* cpu, u16 k) {
    animal_point(wram, cpu, w_chickens, sizeof(ChickenRecord), k);
}

inline u8 animal_rd8(u8* wram, CpuRegs* cpu, u16 field) {
    cpu->y = field;
    return rc_read8(wram, (dp_rd24(wram, cpu, w_src_ptr) + field) & 0xFFFFFF);
}
inline u16 animal_rd16(u8* wram, CpuRegs* cpu, u16 field) {
    cpu->y = field;
    return rc_read16(wram, (dp_rd24(wram, cpu, w_src_ptr) + field) & 0xFFFFFF);
}
inline void animal_wr8(u8* wram, CpuRegs* cpu, u16 field, u8 v) {
    rc_dp72_write8_y(wram, cpu, field, v);
}
inline void animal_wr16(u8* wram, CpuRegs* cpu, u16 field, u16 v) {
    rc_dp72_write16_y(wram, cpu, field, v);
}

// animal_add_happiness with `change` for the cow at DP $72, long-called from `site`.
inline void animal_happiness_by(u8* wram, CpuRegs* cpu, u16 site, i16 change) {
    cpu->a = static_cast<u16>(change);
    rc_call_long(wram, cpu, site, ANIMAL_HAPPINESS_BANK, animal_add_happiness);
}
// item_add_happiness (the farm's happiness) with `amount`, long-called from `site`.
inline void farm_happiness_by(u8* wram, CpuRegs* cpu, u16 site, i16 amount) {
    cpu->a = static_cast<u16>(amount);
    rc_call_long(wram, cpu, site, STOCK_BANK, item_add_happiness);
}
// A 1-in-n draw: rng_range(n), long-called from `site`, gives 0.
inline bool animal_draw_hits(u8* wram, CpuRegs* cpu, u16 site, u8 n) {
    cpu->a = static_cast<u16>((cpu->a & 0xFF00) | n);
    rc_call_long(wram, cpu, site, RNG_RANGE_BANK, rng_range);
    return static_cast<u8>(cpu->a) == 0;
}
