// The small routines the item handlers share: ending and releasing the object, messages, the tile
// and the actors in front of the player, and the items' ROM records.
#include "game/farm/farm.h"
#include "game/farm/field_probe.h"
#include "game/farm/item.h"
#include "game/farm/player.h"
#include "game/flow/flow.h"
#include "game/flow/modes.h"
#include "game/flow/text.h"
#include "game/world/coll.h"
#include "machine/rc.h"

namespace {

// Tags passed as the call site of each long call in these helpers.
constexpr u16 SITE_RELEASE = 0x8CA6, SITE_END = 0x8CB1, SITE_MESSAGE = 0x8CC0, SITE_PROPS = 0x8CD3;
constexpr u16 SITE_ACTORS = 0x8D02, SITE_FRONT = 0x8D1E, SITE_GFX = 0x8D2A;
// The actor probe reaches 16 from the player's position; its x and y reach words are zeroed.
constexpr u16 ACTORS_AHEAD_REACH = 16;

}  // namespace

void item_reset_player_action(u8* wram, CpuRegs* cpu) {
    player_set_action(wram, cpu, PLAYER_ACT_STAND);
    player_drop_flags(wram, cpu, PLAYER_FLAG_HOLDING);
}

// spr_release takes its sprite record from w_spr_record, so the held sprite word must be copied
// there first.
void item_release_sprite(u8* wram, CpuRegs* cpu) {
    dp_wr16(wram, cpu, w_spr_record, wram_rd16(wram, HELD_SPRITE));
    rc_call_long(wram, cpu, SITE_RELEASE, SPR_BANK, spr_release);
}

// The sprite is released before item_end_interaction clears the slot's flags, which stops the task
// from running the slot again.
void item_release_and_end(u8* wram, CpuRegs* cpu) {
    item_release_sprite(wram, cpu);
    rc_call_long(wram, cpu, SITE_END, ITEM_BANK, item_end_interaction);
}

void item_open_message(u8* wram, CpuRegs* cpu) {
    wram_wr8(wram, w_msg_window_pos, 0);
    rc_call_long(wram, cpu, SITE_MESSAGE, TEXT_BANK, text_message_open);
}

// The mode is set to MODE_MESSAGE first. item_state_answer and item_state_eat return early until
// the mode leaves it.
void item_message(u8* wram, CpuRegs* cpu, u16 message) {
    wram_wr8(wram, w_mode, MODE_MESSAGE);
    cpu->x = message;
    item_open_message(wram, cpu);
}

// Call this after item_front_position has filled w_front_x and w_front_y. The caller's A selects
// the property word (0 or 2), and the tile code comes back in X.
void item_front_tile_props(u8* wram, CpuRegs* cpu) {
    cpu->x = wram_rd16(wram, w_front_x);
    cpu->y = wram_rd16(wram, w_front_y);
    rc_call_long(wram, cpu, SITE_PROPS, FIELD_PROBE_BANK, field_tile_props_at);
}

void item_actors_ahead(u8* wram, CpuRegs* cpu) {
    dp_wr16(wram, cpu, w_probe_x, dp_rd16(wram, cpu, w_player_x));
    dp_wr16(wram, cpu, w_probe_y, dp_rd16(wram, cpu, w_player_y));
    dp_wr16(wram, cpu, w_probe_reach, ACTORS_AHEAD_REACH);
    dp_wr16(wram, cpu, w_probe_reach_x, 0);
    dp_wr16(wram, cpu, w_probe_reach_y, 0);
    cpu->a = player_facing(wram, cpu);
    rc_call_long(wram, cpu, SITE_ACTORS, COLL_BANK, coll_probe_actors_ahead);
}

void item_set_front_position(u8* wram, CpuRegs*) {
    wram_wr16(wram, HELD_X, wram_rd16(wram, w_front_x));
    wram_wr16(wram, HELD_Y, wram_rd16(wram, w_front_y));
}

// The distance goes in A. The same offset goes into both X and Y.
void item_front_position(u8* wram, CpuRegs* cpu, u16 distance, u16 offset) {
    cpu->a = distance;
    cpu->x = cpu->y = offset;
    rc_call_long(wram, cpu, SITE_FRONT, FIELD_FRONT_BANK, field_front_position);
}

// The variant goes in Y. item_load_graphics multiplies it by 3 to index the item's graphics list.
void item_graphics(u8* wram, CpuRegs* cpu, u16 variant) {
    cpu->y = variant;
    rc_call_long(wram, cpu, SITE_GFX, ITEM_BANK, item_load_graphics);
}

// Tile records are 2 bytes per item id: byte 0 is the laid tile and byte 1 the ship value. Id 5
// reads offsets 10 and 11.
u8 item_ship_value(u8* wram) {
    return rc_read8(wram, ITEM_TILE_VALUE + 2u * item_id(wram) + 1);
}

u8 item_laid_tile(u8* wram) {
    return rc_read8(wram, ITEM_TILE_VALUE + 2u * item_id(wram));
}

// Sale records are 3 bytes: a message word, then a price byte that item_state_answer reads at +2.
// Id 4 reads the message at 12 and the price at 14.
u16 item_sale_message(u8* wram) {
    return rc_read16(wram, ITEM_SALE_RECORDS + 3u * item_id(wram));
}

void item_event_set(u8* wram, u32 word, u16 bits) {
    wram_wr16(wram, w_event_word(word), static_cast<u16>(wram_rd16(wram, w_event_word(word)) | bits));
}

// True if any one of the given bits is set.
bool item_event_test(const u8* wram, u32 word, u16 bits) {
    return (wram_rd16(wram, w_event_word(word)) & bits) != 0;
}

ToolShedRecord tool_shed_record(u8* wram, u16 tool) {
    // Shed records are 8 bytes: three words, then two bytes, in ToolShedRecord's field order. Tool
    // 3 starts at offset 24.
    const u32 at = TOOL_SHED_RECORDS + 8u * tool;
    return {rc_read16(wram, at), rc_read16(wram, at + 2), rc_read16(wram, at + 4), rc_read8(wram, at + 6),
            rc_read8(wram, at + 7)};
}
