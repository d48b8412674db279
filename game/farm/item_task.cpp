// Frame task 7: every live object of the ten slots is copied into the working record, run by the
// handler of its item id when its sprite's animation rests (or every frame when it asks to), and
// written back into its slot and its sprite. Also the start of an object when the player lifts an
// item, the graphics of an item, and the end of an object.
#include "enhance/link.h"
#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/farm/farm.h"
#include "game/farm/field_probe.h"
#include "game/farm/item.h"
#include "game/world/tile_draw.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_STATE_GET = 0x8B3E, SITE_RELEASE = 0x8B4B, SITE_END = 0x8B55;
constexpr u16 SITE_DISPATCH = 0x8B62, SITE_POS_SET = 0x8BA4, SITE_ANIM_SET = 0x8BBC;
constexpr u16 SITE_HANDLER = 0x8BD6;
constexpr u16 SITE_LIFT_GFX = 0x8C0E, SITE_LIFT_SPAWN = 0x8C23, SITE_LIFT_FRONT = 0x8C3B;
constexpr u16 SITE_LIFT_DRAW = 0x8C6C, SITE_LIFT_SOUND = 0x8C7F;

constexpr u16 SPR_STEP_RESTING = 0xFFFF, SPR_STEP_ENDED = 0xFFFD;
constexpr u8 LIFT_EFFECT = 8, LIFT_EFFECT_PARAM = 6;
constexpr u32 DP_GFX_LIST = w_src_ptr;  // DP $72-$74: the item's graphics list
constexpr u32 DP_GFX_INDEX = w_scratch; // DP $7E: 3 x variant

// Byte or word `field` of the slot DP $07-$09 points at.
u32 slot_field(const u8* wram, const CpuRegs* cpu, u32 field) {
    return (dp_rd24(wram, cpu, w_object_ptr) + field) & 0xFFFFFF;
}

void copy_in(u8* wram, CpuRegs* cpu) {
    wram_wr8(wram, HELD_FLAGS, rc_read8(wram, slot_field(wram, cpu, offsetof(HeldItem, flags))));
    wram_wr8(wram, HELD_BYTE_1, rc_read8(wram, slot_field(wram, cpu, offsetof(HeldItem, aux))));
    wram_wr8(wram, HELD_STATE, rc_read8(wram, slot_field(wram, cpu, offsetof(HeldItem, state))));
    wram_wr8(wram, HELD_ITEM, rc_read8(wram, slot_field(wram, cpu, offsetof(HeldItem, item))));
    for (u32 k = 0; k < 6; ++k)
        wram_wr16(wram, HELD_SPRITE + 2 * k, rc_read16(wram, slot_field(wram, cpu, offsetof(HeldItem, sprite) + 2 * k)));
    dp_wr16(wram, cpu, w_spr_record, wram_rd16(wram, HELD_SPRITE));
}

void write_back(u8* wram, CpuRegs* cpu) {
    rc_write8(wram, slot_field(wram, cpu, offsetof(HeldItem, flags)), wram_rd8(wram, HELD_FLAGS));
    rc_write8(wram, slot_field(wram, cpu, offsetof(HeldItem, state)), wram_rd8(wram, HELD_STATE));
    rc_write8(wram, slot_field(wram, cpu, offsetof(HeldItem, item)), wram_rd8(wram, HELD_ITEM));
    for (u32 k = 0; k < 6; ++k)
        rc_write16(wram, slot_field(wram, cpu, offsetof(HeldItem, sprite) + 2 * k), wram_rd16(wram, HELD_SPRITE + 2 * k));
    dp_wr16(wram, cpu, w_spr_record, wram_rd16(wram, HELD_SPRITE));
    dp_wr16(wram, cpu, w_spr_flags, wram_rd16(wram, HELD_SPRITE_FLAGS));
    dp_wr16(wram, cpu, w_spr_x, wram_rd16(wram, HELD_X));
    dp_wr16(wram, cpu, w_spr_y, wram_rd16(wram, HELD_Y));
    rc_call_long(wram, cpu, SITE_POS_SET, SPR_BANK, spr_pos_set);
    const u16 anim = wram_rd16(wram, HELD_ANIM);
    if (anim != wram_rd16(wram, HELD_ANIM_SET)) {
        dp_wr16(wram, cpu, w_spr_anim, anim);
        rc_write16(wram, slot_field(wram, cpu, offsetof(HeldItem, anim_set)), anim);
        rc_call_long(wram, cpu, SITE_ANIM_SET, SPR_BANK, spr_anim_set);
    }
}

// One slot: whether it runs this frame, its handler, and its write-back.
void run_slot(u8* wram, CpuRegs* cpu) {
    if (!(rc_read8(wram, slot_field(wram, cpu, offsetof(HeldItem, flags))) & HELD_IN_USE)) return;
    copy_in(wram, cpu);
    rc_call_long(wram, cpu, SITE_STATE_GET, SPR_BANK, spr_state_get);
    const u16 step = dp_rd16(wram, cpu, w_spr_result);
    if (step == SPR_STEP_ENDED) {
        dp_wr16(wram, cpu, w_spr_record, wram_rd16(wram, HELD_SPRITE));
        rc_call_long(wram, cpu, SITE_RELEASE, SPR_BANK, spr_release);
        if (wram_rd8(wram, HELD_FLAGS) & HELD_END_WITH_SPRITE)
            rc_call_long(wram, cpu, SITE_END, ITEM_BANK, item_end_interaction);
    } else if (step != SPR_STEP_RESTING && !(wram_rd8(wram, HELD_FLAGS) & HELD_RUN_ALWAYS)) {
        return;
    }
    const u8 aux = rc_read8(wram, slot_field(wram, cpu, offsetof(HeldItem, aux)));
    if (aux == 0) return;
    if (aux == 1) rc_call_short(wram, cpu, SITE_DISPATCH, item_dispatch);
    write_back(wram, cpu);
}

}  // namespace

void item_task(u8* wram, CpuRegs* cpu) {
    dp_wr24(wram, cpu, w_object_ptr, w_object_slots);
    for (u16 k = 0; k < SPR_OBJECT_SLOT_COUNT; ++k) {
        rc_push16(wram, cpu, k);
        run_slot(wram, cpu);
        rc_pull16(wram, cpu);
        dp_wr16(wram, cpu, w_object_ptr, static_cast<u16>(dp_rd16(wram, cpu, w_object_ptr) + SPR_OBJECT_SLOT_SIZE));
        cpu->x = static_cast<u16>(k + 1);
    }
}

void item_dispatch(u8* wram, CpuRegs* cpu) {
    const u8 id = item_id(wram);
    cpu->a = id;
    if (id >= ITEM_ID_FIRST && id <= ITEM_ID_LAST) rc_call_short(wram, cpu, SITE_HANDLER, item_handlers[id - 1]);
    wram_wr16(wram, w_event_word(2), static_cast<u16>(wram_rd16(wram, w_event_word(2)) & ~EVENT2_SHIPPED));
}

void item_end_interaction(u8* wram, CpuRegs* cpu) {
    rc_write8(wram, slot_field(wram, cpu, offsetof(HeldItem, flags)), 0);
    wram_wr8(wram, HELD_FLAGS, 0);
    cpu->y = 0;
    cpu->a &= 0xFF00;
}

void item_load_graphics(u8* wram, CpuRegs* cpu) {
    const u8 id = item_id(wram);
    // An id outside the table (a corrupt diary or bag can hand one out) has no list: the record's
    // graphics stay as they are.
    if (id < ITEM_ID_FIRST || id > ITEM_ID_LAST) return;
    const u32 entry = ITEM_GFX_LISTS + 3u * id;
    const u32 list = rc_read16(wram, entry) | static_cast<u32>(rc_read8(wram, entry + 2)) << 16;
    dp_wr24(wram, cpu, DP_GFX_LIST, list);
    const u16 index = static_cast<u16>(3 * cpu->y);
    dp_wr16(wram, cpu, DP_GFX_INDEX, index);
    const u32 at = (list + index) & 0xFFFFFF;
    wram_wr16(wram, HELD_ANIM, rc_read16(wram, at));
    wram_wr16(wram, HELD_SPRITE_FLAGS, static_cast<u16>(rc_read8(wram, (at + 2) & 0xFFFFFF) << 6));
}

void item_lift_carried(u8* wram, CpuRegs* cpu) {
    wram_wr8(wram, HELD_FLAGS, HELD_IN_USE);
    wram_wr8(wram, HELD_BYTE_1, 1);
    wram_wr8(wram, HELD_STATE, ITEM_STATE_NEW);
    const u8 id = wram_rd8(wram, w_item_carried);
    wram_wr8(wram, HELD_ITEM, id);
    cpu->y = static_cast<u16>(dp_rd16(wram, cpu, w_player_facing) + ITEM_GFX_LIFT);
    rc_call_long(wram, cpu, SITE_LIFT_GFX, ITEM_BANK, item_load_graphics);
    wram_wr16(wram, HELD_X, dp_rd16(wram, cpu, w_player_x));
    wram_wr16(wram, HELD_Y, static_cast<u16>(dp_rd16(wram, cpu, w_player_y) + 2));
    rc_call_long(wram, cpu, SITE_LIFT_SPAWN, SPR_OBJECT_BANK, spr_spawn);
    // The spot the item came from: 7 pixels ahead while the player walks through crops.
    const bool near = enh_link.walk_through_crops_on != 0;
    cpu->a = near ? 0 : 1;
    cpu->x = cpu->y = near ? 7 : 0;
    rc_call_long(wram, cpu, SITE_LIFT_FRONT, FIELD_FRONT_BANK, field_front_position);
    if (enh_link.bag_item_handed != 0) {
        // Out of the crop bag: nothing was lifted from the map.
        enh_link.bag_item_handed = 0;
        return;
    }
    const u8 code = rc_read8(wram, ITEM_LIFT_TILE + id);
    if (code != 0) {
        cpu->a = rc_read8(wram, (dp_rd24(wram, cpu, w_tile_table_ptr) + 4u * code) & 0xFFFFFF);
        cpu->x = wram_rd16(wram, w_front_x);
        cpu->y = wram_rd16(wram, w_front_y);
        rc_call_long(wram, cpu, SITE_LIFT_DRAW, TILE_DRAW_BANK, tile_draw);
    }
    if (rc_read8(wram, ITEM_LIFT_SOUND + id) != 0) {
        wram_wr8(wram, w_sfx_request, LIFT_EFFECT);
        wram_wr8(wram, w_sfx_request + 1, LIFT_EFFECT_PARAM);
        rc_call_long(wram, cpu, SITE_LIFT_SOUND, SND_BANK, snd_effect_play);
    }
}
