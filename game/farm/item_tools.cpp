// Tools lying in their places (item ids 42..67): picking one up puts it into the hand; the tool in
// hand goes back to its place when the backpack is full, or into the backpack when it is empty.
// Each tool's place and its bit in w_tools_owned come from the shed records.
#include "game/engine/vdma.h"
#include "game/farm/animal.h"
#include "game/farm/item.h"
#include "game/farm/player.h"
#include "game/farm/tool.h"
#include "game/world/tile_draw.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_SHELVE_DRAW = 0x9561, SITE_SHELVE_FLUSH = 0x9565, SITE_TAKE_RELEASE = 0x95B9;
constexpr u16 SITE_TAKE_END = 0x95BD, SITE_TAKE_SOUND = 0x95C6;

constexpr u32 DP_MASK = w_fade_from;  // DP $92: the tool's mask, or its complement
constexpr u8 MAP_TOOL_SHED = 38;
constexpr u8 TOOL_COOP = 25, TOOL_BARN_FIRST = 26;

// The map on which tool t lies in its place.
u8 tool_place_map(u8 tool) {
    return tool < TOOL_COOP ? MAP_TOOL_SHED : tool == TOOL_COOP ? MAP_COOP : MAP_BARN;
}

void owned_apply(u8* wram, const ToolShedRecord& r, bool set) {
    const u32 at = w_tools_owned + r.byte;
    const u8 old = wram_rd8(wram, at);
    wram_wr8(wram, at, set ? static_cast<u8>(old | r.mask) : static_cast<u8>(old & ~r.mask));
}

}  // namespace

void item_pick_tool(u8* wram, CpuRegs* cpu) {
    item_shelve_hand_tool(wram, cpu);
    item_take_tool_in_hand(wram, cpu);
}

void item_shelve_hand_tool(u8* wram, CpuRegs* cpu) {
    if (wram_rd8(wram, w_tool_bag) == 0) return;
    const u8 tool = wram_rd8(wram, w_tool_hand);
    const ToolShedRecord r = tool_shed_record(wram, tool);
    if (tool != 0 && dp_rd8(wram, cpu, w_map_id) == tool_place_map(tool)) {
        cpu->a = r.tile;
        cpu->x = r.x;
        cpu->y = r.y;
        rc_call_long(wram, cpu, SITE_SHELVE_DRAW, TILE_DRAW_BANK, tile_draw);
        rc_call_long(wram, cpu, SITE_SHELVE_FLUSH, VDMA_BANK, vdma_flush);
    }
    dp_wr8(wram, cpu, DP_MASK, r.mask);
    owned_apply(wram, r, true);
}

void item_take_tool_in_hand(u8* wram, CpuRegs* cpu) {
    if (wram_rd8(wram, w_tool_bag) == 0) wram_wr8(wram, w_tool_bag, wram_rd8(wram, w_tool_hand));
    const u8 tool = static_cast<u8>(item_id(wram) - ITEM_TOOL_BASE);
    wram_wr8(wram, w_tool_hand, tool);
    const ToolShedRecord r = tool_shed_record(wram, tool);
    dp_wr8(wram, cpu, DP_MASK, static_cast<u8>(~r.mask));
    owned_apply(wram, r, false);
    item_reset_player_action(wram, cpu);
    dp_wr16(wram, cpu, w_spr_record, wram_rd16(wram, HELD_SPRITE));
    rc_call_long(wram, cpu, SITE_TAKE_RELEASE, SPR_BANK, spr_release);
    rc_call_long(wram, cpu, SITE_TAKE_END, ITEM_BANK, item_end_interaction);
    wram_wr8(wram, w_item_carried, 0);
    rc_call_long(wram, cpu, SITE_TAKE_SOUND, TOOL_BANK, tool_sound_update);
}
