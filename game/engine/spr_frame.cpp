// A record's current frame: its set-up from the animation data, the pending test, and the release of
// its tile references.
#include "game/engine/spr_access.h"

namespace {

// Builds a record's current frame from the animation data, tests whether any of its pieces still
// waits for a tile, and drops its tile references. spr_anim_first_step finds the animation's first
// step through the low or high animation table, stores it in the record and calls spr_frame_setup,
// which asks spr_tile_acquire for each piece's slot. spr_frame_pending and spr_frame_release_tiles
// walk the same piece slots. All of them work on the record whose offset is in w_spr_offset, so
// callers set that first.
constexpr u16 SITE_FIRST_SETUP = 0x8D4A, SITE_ACQUIRE = 0x8DA1;
// Pieces follow the frame's count byte at 5 bytes each, so piece k's tile word lies at 1 + 5k;
// piece 2's lies at byte 11.
constexpr u32 PIECE_SIZE = 5;

}  // namespace

void spr_anim_first_step(u8* wram, CpuRegs* cpu) {
    const u16 off = dp_rd16(wram, cpu, w_spr_offset);
    const u16 anim = spr_rec16(wram, off, offsetof(SpriteRecord, anim));
    // The high table is indexed from SPR_FIRST_HIGH_ANIM: animation 609 reads byte 1218 of the low
    // table, and 610 reads byte 0 of the high table.
    const u32 table = anim < SPR_FIRST_HIGH_ANIM
                          ? SPR_ANIM_TABLE_LOW + 2u * anim
                          : SPR_ANIM_TABLE_HIGH + 2u * (anim - SPR_FIRST_HIGH_ANIM);
    const u16 step = rc_read16(wram, table & 0xFFFFFF);
    const u8 bank = spr_anim_bank(anim);
    dp_wr16(wram, cpu, SPR_STEP_PTR, step);
    spr_rec_wr16(wram, off, offsetof(SpriteRecord, anim_start), step);
    // Steps are 3 bytes (frame word, then duration byte 2), so the step after this one starts 3
    // bytes on.
    spr_rec_wr16(wram, off, offsetof(SpriteRecord, next_step), static_cast<u16>(step + 3));
    spr_rec_wr16(wram, off, offsetof(SpriteRecord, frame), spr_data16(wram, bank, step, 0));
    spr_rec_wr8(wram, off, offsetof(SpriteRecord, timer), spr_data8(wram, bank, step, 2));
    rc_call_short(wram, cpu, SITE_FIRST_SETUP, spr_frame_setup);
}

void spr_frame_setup(u8* wram, CpuRegs* cpu) {
    const u16 off = dp_rd16(wram, cpu, w_spr_offset);
    const u8 bank = dp_rd8(wram, cpu, SPR_FRAME_BANK);
    const u16 frame = spr_rec16(wram, off, offsetof(SpriteRecord, frame));
    dp_wr16(wram, cpu, SPR_FRAME_PTR, frame);
    // A frame of more than 16 pieces keeps its first 16: the piece slots end there.
    const u8 count = std::min<u8>(spr_data8(wram, bank, frame, 0), SPR_PIECES_MAX);
    spr_rec_wr8(wram, off, offsetof(SpriteRecord, piece_count), count);
    dp_wr16(wram, cpu, SPR_PIECES, count);
    dp_wr16(wram, cpu, SPR_PENDING, static_cast<u16>(spr_elem(off, offsetof(SpriteRecord, piece_slots))));
    for (u32 k = 0; k < count; ++k) {
        const u16 piece_slot = static_cast<u16>(spr_elem(off, offsetof(SpriteRecord, piece_slots) + k));
        dp_wr16(wram, cpu, SPR_TILE_ARG, spr_data16(wram, bank, frame, 1 + PIECE_SIZE * k));
        // The piece slot's own address goes with any queued request, so the stream can fill the
        // slot in later.
        dp_wr16(wram, cpu, SPR_PIECE_ARG, piece_slot);
        rc_call_short(wram, cpu, SITE_ACQUIRE, spr_tile_acquire);
        // Acquire leaves the slot, or $FFFF for a queued request; the low byte $FF equals
        // SPR_SLOT_PENDING, so the piece reads as pending until the stream writes its slot.
        wram[piece_slot] = static_cast<u8>(dp_rd16(wram, cpu, SPR_TILE_ARG));
    }
}

void spr_frame_pending(u8* wram, CpuRegs* cpu) {
    const u16 off = dp_rd16(wram, cpu, w_spr_offset);
    const u8 count = spr_rec_pieces(wram, off);
    u16 pending = 0;
    for (u32 k = 0; k < count; ++k) {
        if (spr_rec8(wram, off, offsetof(SpriteRecord, piece_slots) + k) == SPR_SLOT_PENDING) {
            // One pending piece is enough; the result is a flag, not a count.
            pending = 0xFFFF;
            break;
        }
    }
    dp_wr16(wram, cpu, SPR_PENDING, pending);
}

void spr_frame_release_tiles(u8* wram, CpuRegs* cpu) {
    const u16 off = dp_rd16(wram, cpu, w_spr_offset);
    const u8 count = spr_rec_pieces(wram, off);
    for (u32 k = 0; k < count; ++k) {
        const u32 field = offsetof(SpriteRecord, piece_slots) + k;
        const u8 slot = spr_rec8(wram, off, field);
        // Pending pieces hold no slot reference, so only resident pieces lower a count, and
        // marking them pending means a second release lowers nothing for them.
        if (slot == SPR_SLOT_PENDING) continue;
        wram_wr16(wram, spr_slot_refs(slot), static_cast<u16>(wram_rd16(wram, spr_slot_refs(slot)) - 1));
        spr_rec_wr8(wram, off, field, SPR_SLOT_PENDING);
    }
}
