// Saving the running game into a diary slot at bedtime.
#include "enhance/link.h"
#include "game/flow/diary.h"
#include "game/flow/diary_slot.h"

namespace {

// The work-RAM bytes are copied one by one to the slot offsets of the block.
void diary_block_save(u8* wram, const CpuRegs* cpu, const DiaryBlock& b) {
    for (u16 i = 0; i < b.size; ++i)
        rc_write8(wram, diary_at(wram, cpu, static_cast<u16>(b.slot_offset + i)), rc_read8(wram, b.wram_address + i));
}

// The link's blocks, each behind its mark and only while its feature is on.
void diary_link_save(u8* wram, CpuRegs* cpu) {
    // A feature that is off writes neither its mark nor its block. The diary then keeps whatever
    // those bytes held before, and diary_load zeroes the block only when the mark is missing.
    if (enh_link.one_seed_on) {
        diary_sram_write(wram, cpu, DIARY_SEEDS_MARK_AT, ENH_DIARY_SEEDS_MARK);
        for (u16 k = 0; k < 5; ++k) diary_sram_write(wram, cpu, static_cast<u16>(DIARY_SEEDS_AT + k), enh_link.seeds_used[k]);
    }
    if (enh_link.crop_bag_on) {
        for (u16 k = 0; k < 9; ++k) diary_sram_write(wram, cpu, static_cast<u16>(DIARY_BAG_AT + k), enh_link.crop_bag[k]);
        diary_sram_write(wram, cpu, DIARY_BAG_MARK_AT, ENH_DIARY_BAG_MARK);
    }
    if (enh_link.wife_helps_on) {
        diary_sram_write(wram, cpu, DIARY_HELP_AT, static_cast<u8>(enh_link.help_until_day));
        diary_sram_write(wram, cpu, DIARY_HELP_AT + 1, static_cast<u8>(enh_link.help_until_day >> 8));
        diary_sram_write(wram, cpu, DIARY_HELP_MARK_AT, ENH_DIARY_HELP_MARK);
    }
}

}  // namespace

void diary_save(u8* wram, CpuRegs* cpu) {
    // The slot number is pushed because a is not kept across the many calls that follow; it is
    // pulled back for the byte-46 step.
    rc_push16(wram, cpu, cpu->a);
    diary_point_at(wram, cpu, diary_slot_address(cpu->a));

    for (const DiaryField& f : DIARY_FIELD_TABLE) {
        const u32 place = diary_field_address(cpu, f);
        for (u32 i = 0; i < f.width; ++i)
            diary_sram_write(wram, cpu, static_cast<u16>(f.slot_offset + i), rc_read8(wram, (place + i) & 0xFFFFFF));
    }
    diary_link_save(wram, cpu);
    diary_block_save(wram, cpu, DIARY_CHICKENS);
    diary_block_save(wram, cpu, DIARY_COWS);
    diary_block_save(wram, cpu, DIARY_FARM_ROWS);

    // Bytes 46-48 are zeroed before summing so the sum follows diary_checksum's rule. The sum is
    // then stored little-endian at 47-48.
    diary_sram_write(wram, cpu, DIARY_LAST_SAVED_AT, 0);
    diary_sram_write(wram, cpu, DIARY_CHECKSUM_AT, 0);
    diary_sram_write(wram, cpu, DIARY_CHECKSUM_AT + 1, 0);
    const u16 sum = diary_slot_sum(wram, cpu);
    diary_sram_write(wram, cpu, DIARY_CHECKSUM_AT, static_cast<u8>(sum));
    diary_sram_write(wram, cpu, DIARY_CHECKSUM_AT + 1, static_cast<u8>(sum >> 8));

    // The slot written last is the one the next start preselects.
    const u16 slot = rc_pull16(wram, cpu);
    // Byte 46 lies outside the checksum, so writing it in both slots after the sum keeps both
    // checksums valid. Example: saving to slot 1 leaves slot 0 at 0 and slot 1 at 1, and the next
    // diary_boot_check preselects slot 1.
    diary_point_at(wram, cpu, DIARY_SLOT0);
    diary_sram_write(wram, cpu, DIARY_LAST_SAVED_AT, slot == 0 ? 1 : 0);
    diary_point_at(wram, cpu, DIARY_SLOT1);
    diary_sram_write(wram, cpu, DIARY_LAST_SAVED_AT, slot == 0 ? 0 : 1);
}
