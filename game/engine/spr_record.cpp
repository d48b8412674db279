// The sprite records' operations: offsets, creation, release, moves, animation changes, state reads
// and the reset of the whole table.
#include "game/engine/spr_access.h"

namespace {

// Operates on the sprite records through the sprite work area: each routine takes a record number
// from w_spr_record, turns it into a byte offset with spr_record_offset, and moves fields between
// the record and the work words. Creation and animation changes both fill the record through
// spr_rec_take_work_area and start it with spr_anim_first_step. Release and animation changes
// first refuse while a piece is pending, then drop the frame's tile references before the record
// is freed or reused. The reset blanks every record and sets w_spr_count back to 0.
constexpr u16 SITE_CREATE_FIRST = 0x8C3E;
constexpr u16 SITE_RELEASE_OFFSET = 0x8C52, SITE_RELEASE_PENDING = 0x8C55, SITE_RELEASE_TILES = 0x8C5E;
constexpr u16 SITE_POS_OFFSET = 0x8C78;
constexpr u16 SITE_ANIM_OFFSET = 0x8CA6, SITE_ANIM_PENDING = 0x8CA9, SITE_ANIM_TILES = 0x8CB2;
constexpr u16 SITE_ANIM_FIRST = 0x8CE0;
constexpr u16 SITE_STATE_OFFSET = 0x8CF0;
constexpr u16 SITE_RESET_OAM = 0x8D36;

// w_spr_offset for w_spr_record; the offset.
u16 spr_offset_call(u8* wram, CpuRegs* cpu, u16 site) {
    rc_call_short(wram, cpu, site, spr_record_offset);
    // The offset is read back from the work word that spr_record_offset wrote.
    return dp_rd16(wram, cpu, w_spr_offset);
}

// True when a piece of the current frame of the record at w_spr_offset is pending.
bool spr_pending_call(u8* wram, CpuRegs* cpu, u16 site) {
    rc_call_short(wram, cpu, site, spr_frame_pending);
    return dp_rd16(wram, cpu, SPR_PENDING) != 0;
}

// The work area's animation, flags, user word and position into the record at `off`.
void spr_rec_take_work_area(u8* wram, const CpuRegs* cpu, u16 off) {
    spr_rec_wr16(wram, off, offsetof(SpriteRecord, anim), dp_rd16(wram, cpu, w_spr_anim));
    spr_rec_wr16(wram, off, offsetof(SpriteRecord, flags), dp_rd16(wram, cpu, w_spr_flags));
    spr_rec_wr16(wram, off, offsetof(SpriteRecord, user), dp_rd16(wram, cpu, w_spr_user));
    spr_rec_wr16(wram, off, offsetof(SpriteRecord, x), dp_rd16(wram, cpu, w_spr_x));
    spr_rec_wr16(wram, off, offsetof(SpriteRecord, y), dp_rd16(wram, cpu, w_spr_y));
}

}  // namespace

void spr_record_offset(u8* wram, CpuRegs* cpu) {
    // The table holds 36n for record n, so record 3 lies at byte 108.
    const u16 off = spr_offset_of(wram, dp_rd16(wram, cpu, w_spr_record));
    dp_wr16(wram, cpu, w_spr_offset, off);
    cpu->a = off;
}

void spr_create(u8* wram, CpuRegs* cpu) {
    // The bank is chosen from the new animation before its first step and frame are read.
    spr_anim_bank_set(wram, cpu, dp_rd16(wram, cpu, w_spr_anim));
    // The count only ever rises here, so every record at or past it is free.
    u16 count = dp_rd16(wram, cpu, w_spr_count);
    // The count stops at 40; below that, a count of 5 becomes 6 before the search, opening one
    // more record to it.
    if (count != SPR_RECORD_COUNT) dp_wr16(wram, cpu, w_spr_count, ++count);
    const u16 visited = spr_count_visited(wram, cpu);
    u16 n = 0;
    while (n < visited && spr_rec16(wram, static_cast<u16>(SPR_RECORD_SIZE * n), 0) != 0) ++n;
    // With no free record, w_spr_record and the record table stay as they were.
    if (n == visited) {
        dp_wr16(wram, cpu, w_spr_result, 0xFFFF);
        cpu->a = 0xFFFF;
        cpu->flag_c = 1;
        return;
    }
    const u16 off = static_cast<u16>(SPR_RECORD_SIZE * n);
    dp_wr16(wram, cpu, w_spr_record, n);
    spr_rec_wr16(wram, off, offsetof(SpriteRecord, in_use), SPR_IN_USE);
    spr_rec_take_work_area(wram, cpu, off);
    // spr_anim_first_step and spr_frame_setup find the record through w_spr_offset, so it must
    // name the new record before the call.
    dp_wr16(wram, cpu, w_spr_offset, off);
    rc_call_short(wram, cpu, SITE_CREATE_FIRST, spr_anim_first_step);
    dp_wr16(wram, cpu, w_spr_result, 0);
    cpu->flag_c = 0;
}

void spr_release(u8* wram, CpuRegs* cpu) {
    const u16 off = spr_offset_call(wram, cpu, SITE_RELEASE_OFFSET);
    // A pending piece still has a queued request that will write into this record's piece slot, so
    // the record stays live and nothing reports the refusal.
    if (spr_pending_call(wram, cpu, SITE_RELEASE_PENDING)) return;
    rc_call_short(wram, cpu, SITE_RELEASE_TILES, spr_frame_release_tiles);
    spr_rec_wr16(wram, off, offsetof(SpriteRecord, in_use), 0);
}

void spr_pos_set(u8* wram, CpuRegs* cpu) {
    spr_anim_bank_set(wram, cpu, dp_rd16(wram, cpu, w_spr_anim));
    const u16 off = spr_offset_call(wram, cpu, SITE_POS_OFFSET);
    // Result 1 is written first, so the early return for a free record already reports it.
    dp_wr16(wram, cpu, w_spr_result, 1);
    if (spr_rec16(wram, off, offsetof(SpriteRecord, in_use)) == 0) return;
    spr_rec_wr16(wram, off, offsetof(SpriteRecord, flags), dp_rd16(wram, cpu, w_spr_flags));
    spr_rec_wr16(wram, off, offsetof(SpriteRecord, x), dp_rd16(wram, cpu, w_spr_x));
    spr_rec_wr16(wram, off, offsetof(SpriteRecord, y), dp_rd16(wram, cpu, w_spr_y));
    dp_wr16(wram, cpu, w_spr_result, 0);
}

void spr_anim_set(u8* wram, CpuRegs* cpu) {
    spr_anim_bank_set(wram, cpu, dp_rd16(wram, cpu, w_spr_anim));
    const u16 off = spr_offset_call(wram, cpu, SITE_ANIM_OFFSET);
    // On refusal nothing is written, w_spr_result included.
    if (spr_pending_call(wram, cpu, SITE_ANIM_PENDING)) return;
    rc_call_short(wram, cpu, SITE_ANIM_TILES, spr_frame_release_tiles);
    // Animation, flags, user word and position all come from the work area, so the caller fills
    // all five.
    spr_rec_take_work_area(wram, cpu, off);
    rc_call_short(wram, cpu, SITE_ANIM_FIRST, spr_anim_first_step);
    dp_wr16(wram, cpu, w_spr_result, 0);
}

void spr_state_get(u8* wram, CpuRegs* cpu) {
    const u16 off = spr_offset_call(wram, cpu, SITE_STATE_OFFSET);
    // A free record leaves the work area untouched, but its timer byte is still read below.
    if (spr_rec16(wram, off, offsetof(SpriteRecord, in_use)) != 0) {
        dp_wr16(wram, cpu, w_spr_anim, spr_rec16(wram, off, offsetof(SpriteRecord, anim)));
        dp_wr16(wram, cpu, w_spr_flags, spr_rec16(wram, off, offsetof(SpriteRecord, flags)));
        dp_wr16(wram, cpu, w_spr_user, spr_rec16(wram, off, offsetof(SpriteRecord, user)));
        dp_wr16(wram, cpu, w_spr_x, spr_rec16(wram, off, offsetof(SpriteRecord, x)));
        dp_wr16(wram, cpu, w_spr_y, spr_rec16(wram, off, offsetof(SpriteRecord, y)));
    }
    // Timer $FF (hold) gives $FFFF, $FE (end) gives $FFFE, and 5 gives 5.
    const u16 state = static_cast<u16>(static_cast<i8>(spr_rec8(wram, off, offsetof(SpriteRecord, timer))));
    dp_wr16(wram, cpu, w_spr_result, state);
    cpu->a = state;
    cpu->flag_c = 1;
}

void spr_records_reset(u8* wram, CpuRegs* cpu) {
    spr_anim_bank_set(wram, cpu, dp_rd16(wram, cpu, w_spr_anim));
    u16 off = 0;
    for (u32 r = 0; r < SPR_RECORD_COUNT; ++r, off = static_cast<u16>(off + SPR_RECORD_SIZE)) {
        dp_wr16(wram, cpu, SPR_WALK_OFFSET, off);
        // The bytes before the piece slots are zeroed, which makes in_use 0, and the 16 piece
        // slots become pending, so no record holds a slot reference afterwards.
        for (u32 b = 0; b < offsetof(SpriteRecord, piece_slots); ++b) spr_rec_wr8(wram, off, b, 0);
        for (u32 b = offsetof(SpriteRecord, piece_slots); b < SPR_RECORD_SIZE; ++b)
            spr_rec_wr8(wram, off, b, SPR_SLOT_PENDING);
    }
    // The walk offset ends at 40 × 36 = 1440, one past the last record.
    dp_wr16(wram, cpu, SPR_WALK_OFFSET, off);
    dp_wr16(wram, cpu, w_spr_count, 0);
    rc_call_short(wram, cpu, SITE_RESET_OAM, spr_oam_clear);
}
