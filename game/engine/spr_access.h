// What the sprite routines share: their direct-page scratch, record field access that stays inside
// the record table, the animation bank, and reads of the animation data in ROM.
#pragma once

#include <algorithm>

#include "game/engine/sprite.h"
#include "game/engine/wram_map.h"
#include "machine/rc.h"

// Direct-page places of the sprite routines.
constexpr u32 SPR_STEP_PTR = 0x7E0075;     // u24: the animation's steps (bank byte DP $77)
constexpr u32 SPR_STEP_BANK = 0x7E0077;
constexpr u32 SPR_FRAME_PTR = w_anim_ptr;  // u24: the current frame's data (bank byte DP $7A)
constexpr u32 SPR_FRAME_BANK = 0x7E007A;
constexpr u32 SPR_WALK_OFFSET = w_scratch + 8;  // DP $86: record offset while the records are walked
constexpr u32 SPR_PIECES = 0x7E00AD;       // u16: piece count of the frame being set up
constexpr u32 SPR_PENDING = 0x7E00AF;      // u16: first piece-slot address, then the pending flag
constexpr u32 SPR_TILE_ARG = 0x7E00B3;     // u16: tile number in, slot or $FFFF out
constexpr u32 SPR_PIECE_ARG = 0x7E00B5;    // u16: piece-slot address for spr_tile_acquire

constexpr u32 SPR_TABLE_BYTES = SPR_RECORD_COUNT * SPR_RECORD_SIZE;
constexpr u32 SPR_TABLE_ELEM = w_sprite_records & 0xFFFF;

// Work-RAM element of byte `field` of the record at `offset`; offsets that are not those of a record
// wrap within the table.
inline u32 spr_elem(u16 offset, u32 field) {
    return SPR_TABLE_ELEM + (offset + field) % SPR_TABLE_BYTES;
}
inline u8 spr_rec8(const u8* wram, u16 offset, u32 field) {
    return wram[spr_elem(offset, field)];
}
inline u16 spr_rec16(const u8* wram, u16 offset, u32 field) {
    return static_cast<u16>(wram[spr_elem(offset, field)] | (wram[spr_elem(offset, field + 1)] << 8));
}
inline void spr_rec_wr8(u8* wram, u16 offset, u32 field, u8 v) {
    wram[spr_elem(offset, field)] = v;
}
inline void spr_rec_wr16(u8* wram, u16 offset, u32 field, u16 v) {
    wram[spr_elem(offset, field)] = static_cast<u8>(v);
    wram[spr_elem(offset, field + 1)] = static_cast<u8>(v >> 8);
}
// The piece count as the per-record loops use it: never past the 16 piece slots.
inline u8 spr_rec_pieces(const u8* wram, u16 offset) {
    return std::min<u8>(spr_rec8(wram, offset, offsetof(SpriteRecord, piece_count)), SPR_PIECES_MAX);
}

// Records the per-frame passes visit: w_spr_count, never more than the table holds.
inline u16 spr_count_visited(const u8* wram, const CpuRegs* cpu) {
    return std::min<u16>(dp_rd16(wram, cpu, w_spr_count), SPR_RECORD_COUNT);
}

// The bank of an animation's data: $86 below 610, $87 from there on.
inline u8 spr_anim_bank(u16 anim) {
    return anim < SPR_FIRST_HIGH_ANIM ? 0x86 : 0x87;
}
// DP $77 and DP $7A = the bank of animation `anim`.
inline void spr_anim_bank_set(u8* wram, const CpuRegs* cpu, u16 anim) {
    const u8 bank = spr_anim_bank(anim);
    dp_wr8(wram, cpu, SPR_STEP_BANK, bank);
    dp_wr8(wram, cpu, SPR_FRAME_BANK, bank);
}

// Bytes of the animation data at bank:addr + plus (a 24-bit sum, as the game's long pointers add).
inline u8 spr_data8(u8* wram, u8 bank, u16 addr, u32 plus) {
    return rc_read8(wram, ((static_cast<u32>(bank) << 16) + addr + plus) & 0xFFFFFF);
}
inline u16 spr_data16(u8* wram, u8 bank, u16 addr, u32 plus) {
    return static_cast<u16>(spr_data8(wram, bank, addr, plus) | (spr_data8(wram, bank, addr, plus + 1) << 8));
}

// The offset of record number `record` from the ROM table.
inline u16 spr_offset_of(u8* wram, u16 record) {
    return rc_read16(wram, (SPR_OFFSET_TABLE + 2u * record) & 0xFFFFFF);
}
// The low byte of cell-table word `slot` (masked to the 64 slots): the slot's 8x8 tile number.
inline u8 spr_cell(u8* wram, u32 slot) {
    return rc_read8(wram, SPR_CELL_TABLE + 2 * (slot & (SPR_TILE_SLOT_COUNT - 1)));
}

// Tile slot s's fields (s masked to the 64 slots).
inline u32 spr_slot_refs(u32 slot) {
    return w_spr_tile_slots + 4 * (slot & (SPR_TILE_SLOT_COUNT - 1));
}
inline u32 spr_slot_tile(u32 slot) {
    return spr_slot_refs(slot) + 2;
}
// The residency map byte of tile T (masked to the 4,096 tiles).
inline u32 spr_map_byte(u32 tile) {
    return w_spr_tile_map + (tile & (SPR_TILE_COUNT - 1));
}

// Starts the record at w_spr_offset on the first step of its animation: DP $75-$76, the animation
// start, the next step, the frame and the timer from the step, then spr_frame_setup. The bank bytes
// are already set from the same animation.
void spr_anim_first_step(u8* wram, CpuRegs* cpu);
