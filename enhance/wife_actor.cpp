// The wife's actor (slot 19): who she is, placing her, her sprite for each facing and pose, and
// keeping her out of sight in the house while she works outside.
#include "enhance/enh.h"
#include "enhance/link.h"
#include "enhance/wife.h"
#include "game/engine/wram_map.h"
#include "machine/rc.h"

namespace {

// Identifies the married wife and manages her actor in the WIFE_ACTOR record of work RAM: it
// spawns, restyles and hides that actor. The other wife files share wife_state, which holds her
// position, facing and morning progress. wife_spawn_actor must fill the slot before the sprite
// helpers run, because they only compare and rewrite fields already in it. Her sprites come from
// six-entry tables, and wife_old_clothes_day chooses between the plain table and the old-clothes
// table once per day.
constexpr u32 ACTOR_WORD_18 = 0x18;
constexpr u16 SCRIPT_FIRST = 0x8000, SCRIPT_LAST = 0xA1FF;
constexpr u8 ATTR_MIRROR = 0x40;
constexpr u8 WIFE_FLAGS_START = 3;
constexpr u8 WIFE_WAIT_START = 1;
constexpr u32 OLD_CLOTHES_HASH = 2654435761u;
constexpr u8 HELP_HOUR_FIRST = 6, HELP_HOUR_LAST = 10;
constexpr u32 SPRITE_RECORD_SIZE = 36;
constexpr u16 SPRITE_RECORD_LAST = 39;
constexpr u16 SPRITE_RECORD_LIVE = 0x7777;

u16 actor_rd16(const u8* wram, u16 field) {
    return wram_rd16(wram, WIFE_ACTOR + field);
}
void actor_wr16(u8* wram, u16 field, u16 v) {
    wram_wr16(wram, WIFE_ACTOR + field, v);
}

}  // namespace

WifeState wife_state = {};

i32 wife_absolute_day(const u8* wram) {
    // Each year counts 120 days and each season 30, with the season masked to two bits. Year 1,
    // season 2, day 5 gives 120 + 60 + 5 = 185, so every change of day changes the value.
    return 120 * wram_rd8(wram, w_year) + 30 * (wram_rd8(wram, w_season) & 3) + wram_rd8(wram, w_day);
}

i32 wife_index(const u8* wram) {
    // Only the low five bits of event word 6 count, and the lowest set bit wins: 0x0C gives 2. The
    // result is -1 when none of those bits is set.
    const u16 married = wram_rd16(wram, w_event_word(6)) & 0x1F;
    for (i32 k = 0; k < 5; ++k)
        if (married & (1u << k)) return k;
    return -1;
}

bool wife_actor_is_hers(const u8* wram) {
    const u16 script = actor_rd16(wram, ACTOR_SCRIPT);
    // The slot counts as hers only while it is in use and its three-byte script pointer lies in
    // WIFE_SCRIPT_BANK from SCRIPT_FIRST to SCRIPT_LAST. This tells her apart from another actor
    // placed in the same slot.
    return wram_rd8(wram, WIFE_ACTOR + ACTOR_IN_USE_FIELD) != 0 &&
           wram_rd8(wram, WIFE_ACTOR + ACTOR_SCRIPT + 2) == WIFE_SCRIPT_BANK && script >= SCRIPT_FIRST &&
           script <= SCRIPT_LAST;
}

void wife_hide_actor(u8* wram) {
    actor_wr16(wram, ACTOR_X, WIFE_HIDDEN);
    actor_wr16(wram, ACTOR_Y, WIFE_HIDDEN);
}

bool wife_old_clothes_day(const u8* wram) {
    // Bit 16 of the day number times a fixed multiplier decides the answer, so it stays the same
    // for the whole day. The setting must also be on.
    const u32 hash = static_cast<u32>(wife_absolute_day(wram)) * OLD_CLOTHES_HASH;
    return enh_settings->WifeOldClothes && (hash & 0x10000) != 0;
}

u32 wife_field(const u8* wram) {
    return wram_rd8(wram, w_map_id) <= WIFE_FARM_LAST_MAP ? w_map_tiles : w_farm_store;
}

u8 wife_read_byte(u8* wram, u32 address) {
    return rc_read8(wram, address & 0xFFFFFF);
}

void wife_spawn_actor(u8* wram, i32 k, i32 x, i32 y) {
    // The whole record is zeroed first, so no field from an earlier occupant survives. The
    // animation and word 0x18 both start on the first sprite, and the home position equals the
    // start.
    for (u32 i = 0; i < ACTOR_RECORD_SIZE; ++i) wram_wr8(wram, WIFE_ACTOR + i, 0);
    wram_wr8(wram, WIFE_ACTOR + ACTOR_IN_USE_FIELD, ACTOR_IN_USE);
    wram_wr8(wram, WIFE_ACTOR + ACTOR_FLAGS, WIFE_FLAGS_START);
    wram_wr8(wram, WIFE_ACTOR + ACTOR_WAIT, WIFE_WAIT_START);
    const u16 sprite = wife_old_clothes_day(wram) ? WIFE_OLD_SPRITES[k][0] : WIFE_SPRITES[0];
    actor_wr16(wram, ACTOR_ANIM, sprite);
    actor_wr16(wram, ACTOR_WORD_18, sprite);
    actor_wr16(wram, ACTOR_X, static_cast<u16>(x));
    actor_wr16(wram, ACTOR_Y, static_cast<u16>(y));
    actor_wr16(wram, ACTOR_HOME_X, static_cast<u16>(x));
    actor_wr16(wram, ACTOR_HOME_Y, static_cast<u16>(y));
    actor_wr16(wram, ACTOR_SCRIPT, WIFE_SCRIPTS[k]);
    wram_wr8(wram, WIFE_ACTOR + ACTOR_SCRIPT + 2, WIFE_SCRIPT_BANK);
    actor_wr16(wram, ACTOR_ANIM_TABLE, WIFE_GRAPHICS[k]);
    wram_wr8(wram, WIFE_ACTOR + ACTOR_SLOT, ACTOR_SLOT_WIFE);
    wife_state.spawned = 1;
}

void wife_put_sprite(u8* wram, u16 sprite, bool mirror) {
    const u8 attribute = mirror ? ATTR_MIRROR : 0;
    // Nothing is written when both the sprite and the mirror bit already match, so this is cheap
    // to call every frame. Otherwise the redraw flag is raised, and the other sprite-flag bits and
    // the byte after them are cleared.
    if (actor_rd16(wram, ACTOR_ANIM) == sprite &&
        (wram_rd8(wram, WIFE_ACTOR + ACTOR_SPRITE_FLAGS) & ATTR_MIRROR) == attribute)
        return;
    wram_wr8(wram, WIFE_ACTOR + ACTOR_FLAGS, wram_rd8(wram, WIFE_ACTOR + ACTOR_FLAGS) | WIFE_FLAG_REDRAW);
    actor_wr16(wram, ACTOR_ANIM, sprite);
    wram_wr8(wram, WIFE_ACTOR + ACTOR_SPRITE_FLAGS, attribute);
    wram_wr8(wram, WIFE_ACTOR + ACTOR_SPRITE_FLAGS + 1, 0);
}

void wife_set_sprite(u8* wram, i32 k, i32 facing, i32 frame) {
    const std::array<u16, 6>& table = wife_old_clothes_day(wram) ? WIFE_OLD_SPRITES[k] : WIFE_SPRITES;
    // Facing 0 uses entries 0 and 1, facing 1 uses 2 and 3, and facings 2 and 3 share 4 and 5,
    // with facing 2 mirrored. The low bit of frame picks the step, so facing 3 with frame 5 gives
    // entry 5, unmirrored.
    const i32 pose = facing == 0 ? 0 : facing == 1 ? 2 : 4;
    wife_put_sprite(wram, table[static_cast<u32>(pose + (frame & 1))], facing == 2);
}

void wife_face_target(u8* wram, i32 k) {
    WifeState& w = wife_state;
    const i32 dx = 16 * w.target_x + 8 - w.pos_x;
    const i32 dy = 16 * w.target_y + 8 - w.pos_y;
    // The offset is measured to the target tile's centre, and vertical wins ties. At (100, 100)
    // with target tile (7, 5), dx is 20 and dy is -12, so she gets facing 2.
    if ((dy < 0 ? -dy : dy) >= (dx < 0 ? -dx : dx)) w.facing = dy <= 0 ? 1 : 0;
    else w.facing = dx > 0 ? 2 : 3;
    wife_set_sprite(wram, k, w.facing, 0);
}

void wife_stand(u8* wram, i32 k) {
    wife_set_sprite(wram, k, wife_state.facing, 0);
}

WifeCell wife_own_tile() {
    return WifeCell{wife_state.pos_x / 16, wife_state.pos_y / 16};
}

void wife_hide_indoor_actor(u8* wram) {
    const WifeState& w = wife_state;
    if (!enh_settings->WifeHelps || !enh_game_in_progress(wram) || !w.left_house) return;
    const i32 today = wife_absolute_day(wram);
    const u8 map = wram_rd8(wram, w_map_id);
    const u8 hour = wram_rd8(wram, w_hour);
    const u16 until = enh_link.help_until_day;
    // The help must run through today (until is inclusive), her state must belong to today, and
    // the player must be on a house map.
    if (w.day != today || map < WIFE_HOUSE_FIRST || map > WIFE_HOUSE_LAST || until == 0 || until < today) return;
    if (hour < HELP_HOUR_FIRST || hour > HELP_HOUR_LAST || !wife_actor_is_hers(wram)) return;
    wife_hide_actor(wram);
    const u16 record = actor_rd16(wram, ACTOR_SPRITE);
    // Her sprite record gets WIFE_HIDDEN in its words at offsets 8 and 10. This happens only for
    // records 0 to 39 that begin with the live marker. Records are 36 bytes each, so record 2
    // starts 72 bytes in.
    if ((wram_rd8(wram, WIFE_ACTOR + ACTOR_FLAGS) & WIFE_FLAG_STILL) || record > SPRITE_RECORD_LAST) return;
    const u32 place = w_sprite_records + SPRITE_RECORD_SIZE * record;
    if (wram_rd16(wram, place) != SPRITE_RECORD_LIVE) return;
    wram_wr16(wram, place + 8, WIFE_HIDDEN);
    wram_wr16(wram, place + 10, WIFE_HIDDEN);
}

void wife_reset() {
    wife_state = WifeState{};
}
