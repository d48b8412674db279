// Checking, formatting and peeking into the diaries.
#include "game/engine/eng_regs.h"
#include "game/engine/wram_map.h"
#include "game/flow/diary.h"
#include "game/flow/diary_slot.h"

namespace {

// diary_slot_verify stores the checksum it read from the slot and the sum it computed in these two
// scratch words as it runs.
constexpr u32 DIARY_STORED = w_scratch + 0;    // DP $7E: the stored checksum
constexpr u32 DIARY_SUM = w_scratch + 2;       // DP $80: the computed sum
// diary_boot_check sets this when slot 0 fails the check. It is needed because the second verify
// overwrites the carry flag before slot 1's result is known.
constexpr u32 DIARY_SLOT0_BAD = w_scratch + 4; // DP $82: slot 0 failed the check
// diary_slot_verify keeps last_saved here while byte 46 of the slot is zeroed for the sum.
constexpr u32 DIARY_LAST_SAVED = w_fade_from;  // DP $92: the kept last_saved byte
constexpr u16 DIARY_FORMATTED_BYTES = 2048;
constexpr u16 DIARY_SLOT_DIARY_EVENT_BIT = 0x0800;  // w_event_flags word 3: both diaries failed

// Reads through the slot pointer, so diary_point_at must have chosen the slot first. It returns
// false at the first of the four bytes that differs from "FARM".
bool diary_magic_holds(u8* wram, const CpuRegs* cpu) {
    for (u16 i = 0; i < 4; ++i)
        if (diary_read(wram, cpu, static_cast<u16>(DIARY_MAGIC_AT + i)) != DIARY_MAGIC[i]) return false;
    return true;
}

}  // namespace

// The sum wraps at 16 bits and skips bytes 46-48, so neither last_saved nor the checksum itself
// affects the result. Example: a slot whose only nonzero bytes are 0 = $01, 1 = $02 and 47 = $FF
// sums to $0201.
u16 diary_checksum(std::span<const u8, DIARY_SLOT_SIZE> slot) {
    u16 sum = 0;
    for (u32 i = 0; i < DIARY_SLOT_SIZE; i += 2) {
        // Bytes 46 and 47 are word 23, byte 48 the low half of word 24.
        const u8 lo = (i == 46 || i == 48) ? 0 : slot[i];
        const u8 hi = (i + 1 == 47) ? 0 : slot[i + 1];
        // Each word is low byte plus high byte × 256. Overflow is dropped, so $FFFF + $0002 gives
        // $0001.
        sum = static_cast<u16>(sum + (lo | (hi << 8)));
    }
    return sum;
}

void diary_sram_write(u8* wram, CpuRegs* cpu, u16 offset, u8 value) {
    rc_write8(wram, diary_at(wram, cpu, offset), value);
}

void diary_slot_format(u8* wram, CpuRegs* cpu) {
    // This makes 1,024 word writes over bytes 0-2,047. They also clear byte 46, so a freshly
    // formatted slot never reads as the one saved last.
    for (u16 o = 0; o < DIARY_FORMATTED_BYTES; o = static_cast<u16>(o + 2)) rc_write16(wram, diary_at(wram, cpu, o), 0);
    for (u16 i = 0; i < 4; ++i) diary_sram_write(wram, cpu, static_cast<u16>(DIARY_MAGIC_AT + i), DIARY_MAGIC[i]);
}

// The steps are: check the magic, hide byte 46 and the checksum bytes by writing zeros to battery
// RAM, sum the slot, and restore those bytes only when the sum matches.
void diary_slot_verify(u8* wram, CpuRegs* cpu) {
    if (!diary_magic_holds(wram, cpu)) {
        cpu->flag_c = 0;
        return;
    }
    const u8 last_saved = diary_read(wram, cpu, DIARY_LAST_SAVED_AT);
    dp_wr8(wram, cpu, DIARY_LAST_SAVED, last_saved);
    // These bytes are zeroed in the slot itself before diary_slot_sum runs, so that the sum
    // matches diary_checksum's rule of reading bytes 46-48 as zero.
    diary_sram_write(wram, cpu, DIARY_LAST_SAVED_AT, 0);
    const u16 stored = rc_read16(wram, diary_at(wram, cpu, DIARY_CHECKSUM_AT));
    dp_wr16(wram, cpu, DIARY_STORED, stored);
    diary_sram_write(wram, cpu, DIARY_CHECKSUM_AT, 0);
    diary_sram_write(wram, cpu, DIARY_CHECKSUM_AT + 1, 0);
    const u16 sum = diary_slot_sum(wram, cpu);
    dp_wr16(wram, cpu, DIARY_SUM, sum);
    if (sum != stored) {
        cpu->flag_c = 0;
        return;
    }
    rc_write16(wram, diary_at(wram, cpu, DIARY_CHECKSUM_AT), stored);
    diary_sram_write(wram, cpu, DIARY_LAST_SAVED_AT, last_saved);
    // diary_boot_check reads this byte to decide which slot to preselect.
    eng_set_a8(cpu, last_saved);
    cpu->flag_c = 1;
}

void diary_header_read(u8* wram, CpuRegs* cpu) {
    // The three header variables are overwritten before any check. An empty or unprepared slot
    // therefore still changes w_year, w_season and w_day.
    diary_point_at(wram, cpu, diary_slot_address(cpu->a & 0xFF));
    cpu->x = 0;
    for (const DiaryHeaderField& f : DIARY_HEADER_FIELDS)
        rc_write8(wram, f.wram_address, diary_read(wram, cpu, static_cast<u16>(f.slot_offset)));
    // A zero day marks an empty slot and is tested before the magic. In both failing cases x stays
    // 0 and w_player_name is left untouched.
    if (wram_rd8(wram, w_day) == 0) return;
    if (!diary_magic_holds(wram, cpu)) return;
    for (u16 i = 0; i < 4; ++i)
        wram_wr8(wram, w_player_name + i, diary_read(wram, cpu, static_cast<u16>(offsetof(DiarySlot, player_name) + i)));
    cpu->x = 1;
}

// Example: if slot 0 is valid with byte 46 = 0 and slot 1 is valid with byte 46 = 1, w_diary_slot
// becomes 1. If both slots fail, both are formatted, w_diary_slot stays 0 and the event bit is
// set.
void diary_boot_check(u8* wram, CpuRegs* cpu) {
    wram_wr8(wram, w_diary_slot, 0);
    const u16 flags_word = static_cast<u16>(wram_elem(w_event_word(3)));
    rc_word7f_clear_bits(wram, cpu, flags_word, DIARY_SLOT_DIARY_EVENT_BIT);
    dp_wr16(wram, cpu, DIARY_SLOT0_BAD, 0);

    diary_point_at(wram, cpu, DIARY_SLOT0);
    diary_slot_verify(wram, cpu);
    if (!cpu->flag_c) {
        diary_slot_format(wram, cpu);
        dp_wr16(wram, cpu, DIARY_SLOT0_BAD, 1);
    }

    diary_point_at(wram, cpu, DIARY_SLOT1);
    diary_slot_verify(wram, cpu);
    if (cpu->flag_c) {
        // Slot 1 is preselected only when its byte 46 equals exactly 1. A valid slot 1 with byte
        // 46 = 0 leaves slot 0 selected, even when slot 0 was just formatted.
        if ((cpu->a & 0xFF) == 1) wram_wr8(wram, w_diary_slot, 1);
    } else {
        diary_slot_format(wram, cpu);
        if (dp_rd16(wram, cpu, DIARY_SLOT0_BAD) != 0)
            rc_word7f_set_bits(wram, cpu, flags_word, DIARY_SLOT_DIARY_EVENT_BIT);
    }
}
