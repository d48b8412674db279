// The ten object slots of carried and placed objects (bank $81), each shown by a sprite record.
#include "game/engine/spr_access.h"

// Fills the first free of the ten 16-byte object slots from the carried-item working copy and
// gives it a sprite record, and frees all of the slots at once. spr_spawn walks the slots with
// w_object_ptr on the current one, fills the chosen slot and the sprite work area from the same
// held fields, then creates the record in bank $85. The assertion ties HELD_FLAGS to the start of
// w_held_record, whose byte becomes the slot's in-use byte.
static_assert(HELD_FLAGS == w_held_record);

namespace {

constexpr u16 SITE_SPAWN_CREATE = 0xC5B2;

// Fields of an object slot.
constexpr u32 OBJ_IN_USE = 0, OBJ_BYTE_1 = 1, OBJ_STATE = 2, OBJ_ITEM = 3, OBJ_SPRITE = 4;
constexpr u32 OBJ_ANIM = 6, OBJ_FLAGS = 10, OBJ_X = 12, OBJ_Y = 14;

}  // namespace

void spr_spawn(u8* wram, CpuRegs* cpu) {
    u32 slot = w_object_slots;
    // The full three-byte pointer, bank included, is set once; the loop then rewrites only its low
    // word.
    dp_wr24(wram, cpu, w_object_ptr, slot);
    u32 k = 0;
    for (; k < SPR_OBJECT_SLOT_COUNT; ++k) {
        // Only bit 0 of byte 0 marks a slot in use.
        if (!(wram_rd8(wram, slot + OBJ_IN_USE) & 1)) break;
        slot += SPR_OBJECT_SLOT_SIZE;
        dp_wr16(wram, cpu, w_object_ptr, static_cast<u16>(slot));
    }
    // With all ten slots in use nothing is written and no record is created.
    if (k == SPR_OBJECT_SLOT_COUNT) return;

    // The in-use byte is copied from HELD_FLAGS, so the slot counts as used only when that byte
    // has bit 0 set.
    wram_wr8(wram, slot + OBJ_IN_USE, wram_rd8(wram, HELD_FLAGS));
    wram_wr8(wram, slot + OBJ_BYTE_1, wram_rd8(wram, HELD_BYTE_1));
    wram_wr8(wram, slot + OBJ_STATE, wram_rd8(wram, HELD_STATE));
    wram_wr8(wram, slot + OBJ_ITEM, wram_rd8(wram, HELD_ITEM));
    const u16 anim = wram_rd16(wram, HELD_ANIM), flags = wram_rd16(wram, HELD_SPRITE_FLAGS);
    const u16 x = wram_rd16(wram, HELD_X), y = wram_rd16(wram, HELD_Y);
    wram_wr16(wram, slot + OBJ_ANIM, anim);
    wram_wr16(wram, slot + OBJ_FLAGS, flags);
    wram_wr16(wram, slot + OBJ_X, x);
    wram_wr16(wram, slot + OBJ_Y, y);
    dp_wr16(wram, cpu, w_spr_anim, anim);
    dp_wr16(wram, cpu, w_spr_flags, flags);
    dp_wr16(wram, cpu, w_spr_x, x);
    dp_wr16(wram, cpu, w_spr_y, y);
    dp_wr16(wram, cpu, w_spr_user, 0);
    rc_call_long(wram, cpu, SITE_SPAWN_CREATE, SPR_BANK, spr_create);
    if (dp_rd16(wram, cpu, w_spr_result) != 0) {
        // No free sprite record: an object without one would drive another object's record.
        wram_wr8(wram, slot + OBJ_IN_USE, 0);
        return;
    }
    // spr_create leaves the new record's number in w_spr_record.
    wram_wr16(wram, slot + OBJ_SPRITE, dp_rd16(wram, cpu, w_spr_record));
}

void spr_effects_clear(u8* wram, CpuRegs* cpu) {
    dp_wr24(wram, cpu, w_object_ptr, w_object_slots);
    // Only byte 0 of each slot is cleared; the other fields stay until a spawn overwrites them.
    for (u32 k = 0; k < SPR_OBJECT_SLOT_COUNT; ++k) wram_wr8(wram, w_object_slots + SPR_OBJECT_SLOT_SIZE * k, 0);
}
