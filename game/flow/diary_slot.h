// Slot access shared by the diary routines: the slot pointer DP $72-$74 and the slot's bytes
// through it, by the ordinary bus rules.
#pragma once

#include "game/engine/wram_map.h"
#include "game/flow/diary.h"
#include "machine/rc.h"

constexpr u32 DIARY_PTR = w_src_ptr;  // DP $72-$74: the slot pointer
constexpr u16 DIARY_LAST_SAVED_AT = 46;
constexpr u16 DIARY_CHECKSUM_AT = 47;
constexpr u16 DIARY_MAGIC_AT = 60;

// The slot a routine's slot number selects: 0 slot 0, anything else slot 1.
inline u32 diary_slot_address(u16 slot) {
    return slot == 0 ? DIARY_SLOT0 : DIARY_SLOT1;
}

inline void diary_point_at(u8* wram, const CpuRegs* cpu, u32 slot) {
    dp_wr24(wram, cpu, DIARY_PTR, slot);
}

// The bus address of [slot pointer] + offset.
inline u32 diary_at(const u8* wram, const CpuRegs* cpu, u16 offset) {
    return (dp_rd24(wram, cpu, DIARY_PTR) + offset) & 0xFFFFFF;
}

inline u8 diary_read(u8* wram, const CpuRegs* cpu, u16 offset) {
    return rc_read8(wram, diary_at(wram, cpu, offset));
}

// The checksum of the slot the pointer names, summed through the bus (bytes 46-48 as they are).
inline u16 diary_slot_sum(u8* wram, const CpuRegs* cpu) {
    u16 sum = 0;
    for (u32 o = 0; o < DIARY_SLOT_SIZE; o += 2) sum = static_cast<u16>(sum + rc_read16(wram, diary_at(wram, cpu, static_cast<u16>(o))));
    return sum;
}

// The work-RAM address of a table row as the diary code reaches it: data-bank rows through the
// current data bank (below $2000 that is the low-RAM mirror), long rows as they stand.
inline u32 diary_field_address(const CpuRegs* cpu, const DiaryField& f) {
    return f.data_bank ? ((static_cast<u32>(cpu->db) << 16) | (f.wram_address & 0xFFFF)) : f.wram_address;
}
// A 16-bit address of the diary code through the current data bank.
inline u32 diary_bank_address(const CpuRegs* cpu, u16 address) {
    return (static_cast<u32>(cpu->db) << 16) | address;
}

// The blocks copied whole: the chickens, the cows and rows 3-59 of the farm store.
struct DiaryBlock {
    u16 slot_offset;
    u32 wram_address;
    u16 size;
};
constexpr u32 DIARY_FARM_ROW_BYTES = 64;
constexpr u32 DIARY_FARM_FIRST_ROW = 3;
constexpr DiaryBlock DIARY_CHICKENS = {offsetof(DiarySlot, chickens), w_chickens, sizeof(DiarySlot::chickens)};
constexpr DiaryBlock DIARY_COWS = {offsetof(DiarySlot, cows), w_cows, sizeof(DiarySlot::cows)};
constexpr DiaryBlock DIARY_FARM_ROWS = {offsetof(DiarySlot, farm_rows),
                                        w_farm_store + DIARY_FARM_FIRST_ROW * DIARY_FARM_ROW_BYTES,
                                        sizeof(DiarySlot::farm_rows)};
static_assert(DIARY_FARM_ROWS.wram_address == 0x7EA5A6 && DIARY_FARM_ROWS.wram_address + DIARY_FARM_ROWS.size == 0x7EB3E6);

// The link's blocks in a slot.
constexpr u16 DIARY_SEEDS_MARK_AT = offsetof(DiarySlot, enh_seeds_mark);
constexpr u16 DIARY_SEEDS_AT = offsetof(DiarySlot, enh_seeds_used);
constexpr u16 DIARY_BAG_AT = offsetof(DiarySlot, enh_crop_bag);
constexpr u16 DIARY_BAG_MARK_AT = offsetof(DiarySlot, enh_bag_mark);
constexpr u16 DIARY_HELP_AT = offsetof(DiarySlot, enh_help_until_day);
constexpr u16 DIARY_HELP_MARK_AT = offsetof(DiarySlot, enh_help_mark);
