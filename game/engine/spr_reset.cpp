// Resets of the sprite records, the sprite-tile cache, the OAM buffer and the object slots.
#include "game/engine/sprite.h"

#include "game/engine/wram_map.h"

namespace {

// Puts the sprite records, the sprite-tile cache with its request ring, the OAM buffer and the
// object slots back to their empty state. spr_records_reset chooses the animation bank from
// w_spr_anim, blanks every record and then clears the OAM buffer. spr_tiles_reset empties the
// upload list, the ring, the slot table and the residency map.
constexpr u32 SPR_INDEX = w_scratch + 8;  // DP $86: record offset while the records are walked
constexpr u32 SPR_ANIM_BANK_STEPS = 0x7E0077;
constexpr u32 SPR_ANIM_BANK_FRAMES = 0x7E007A;
constexpr u16 SPR_FIRST_HIGH_BANK_ANIM = 610;  // animations from here on live in bank $87

}  // namespace

void spr_anim_tick(u8*, CpuRegs*) {}

void spr_tiles_stream(u8*, CpuRegs*) {}

void spr_oam_build(u8*, CpuRegs*) {}

void spr_tiles_reset(u8* wram, CpuRegs* cpu) {
    // An upload list whose first word is $FFFF is empty.
    wram_wr16(wram, w_spr_tile_uploads, 0xFFFF);
    dp_wr16(wram, cpu, w_spr_req_read, 0);
    dp_wr16(wram, cpu, w_spr_req_write, 0);
    for (u32 k = 0; k < SPR_TILE_SLOT_COUNT; ++k) {
        // The ring entry and the slot entry are 4 bytes each: the slot's reference count becomes 0
        // and its tile $FFFF.
        wram_wr16(wram, w_spr_tile_requests + 4 * k, 0xFFFF);
        wram_wr16(wram, w_spr_tile_slots + 4 * k + 0, 0);
        wram_wr16(wram, w_spr_tile_slots + 4 * k + 2, 0xFFFF);
    }
    // $FF in the residency map marks a tile that is in no slot.
    for (u32 t = 0; t < 4096; ++t) wram_wr8(wram, w_spr_tile_map + t, 0xFF);
    wram_wr16(wram, w_spr_slots_issued, 0);
    wram_wr16(wram, w_spr_slot_cursor, 0);
}

void spr_records_reset(u8* wram, CpuRegs* cpu) {
    // Animation 609 selects bank $86 and 610 selects $87; the step and frame bank bytes both take
    // it.
    const u8 bank = dp_rd16(wram, cpu, w_spr_anim) < SPR_FIRST_HIGH_BANK_ANIM ? 0x86 : 0x87;
    dp_wr8(wram, cpu, SPR_ANIM_BANK_STEPS, bank);
    dp_wr8(wram, cpu, SPR_ANIM_BANK_FRAMES, bank);
    u16 offset = 0;
    for (u32 r = 0; r < SPR_RECORD_COUNT; ++r, offset = static_cast<u16>(offset + SPR_RECORD_SIZE)) {
        dp_wr16(wram, cpu, SPR_INDEX, offset);
        const u32 rec = w_sprite_records + offset;
        for (u32 b = 0; b < 20; ++b) wram_wr8(wram, rec + b, 0);
        // Byte 20 is where the piece slots start; they become $FF, pending.
        for (u32 b = 20; b < SPR_RECORD_SIZE; ++b) wram_wr8(wram, rec + b, 0xFF);
    }
    dp_wr16(wram, cpu, SPR_INDEX, offset);
    dp_wr16(wram, cpu, w_spr_count, 0);
    spr_oam_clear(wram, cpu);
}

void spr_oam_clear(u8* wram, CpuRegs*) {
    // $F0F0 sets X and Y of each 4-byte entry to 240, below the picture.
    for (u32 e = 0; e < 128; ++e) wram_wr16(wram, w_oam_buffer + 4 * e, 0xF0F0);
    // The high table holds 2 bits for each of the 128 entries, 32 bytes.
    for (u32 b = 0; b < 32; ++b) wram_wr8(wram, w_oam_high_table + b, 0);
}

void spr_effects_clear(u8* wram, CpuRegs* cpu) {
    dp_wr24(wram, cpu, w_object_ptr, w_object_slots);
    for (u32 k = 0; k < SPR_OBJECT_SLOT_COUNT; ++k) wram_wr8(wram, w_object_slots + 16 * k, 0);
}
