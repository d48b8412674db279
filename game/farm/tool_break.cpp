// Hammers and axes: breaking stones and splitting stumps. The plain tools need six hits for a big
// object (the hits count across uses in w_tool_hits, shared by both tools, and walking clears it);
// the gold ones break it at once. Lumber comes from every split; a few places hide a find.
#include "game/engine/wram_map.h"
#include "game/farm/events.h"
#include "game/farm/field_cells.h"
#include "game/farm/field_probe.h"
#include "game/farm/stock.h"
#include "game/farm/tool.h"
#include "game/farm/tool_effects.h"
#include "game/farm/tool_field.h"
#include "game/world/actor.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_HAMMER_AHEAD = 0x8D12, SITE_HAMMER_DRAW = 0x8D3A, SITE_HAMMER_EFFECT = 0x8D5E;
constexpr u16 SITE_HAMMER_HIT = 0x8D7C, SITE_HAMMER_HIT_STAMINA = 0x8D84, SITE_HAMMER_BREAK = 0x8DC8;
constexpr u16 SITE_HAMMER_BREAK_EFFECT = 0x8DE6, SITE_HAMMER_STAMINA = 0x8E0A;
constexpr u16 SITE_CAVE_SPAWN = 0x8E2C, SITE_CAVE_DRAW = 0x8E3A, SITE_CAVE_FIND = 0x8E6A;
constexpr u16 SITE_AX_AHEAD = 0x8E92, SITE_AX_HIT = 0x8EB6, SITE_AX_STAMINA = 0x8ED4;
constexpr u16 SITE_GOLD_AX_AHEAD = 0x8EE4, SITE_GOLD_AX_STAMINA = 0x8EF4, SITE_SPLIT_DRAW = 0x8F3A;
constexpr u16 SITE_SPLIT_EFFECT = 0x8F50, SITE_SPLIT_LUMBER = 0x8F5C, SITE_SPLIT_FIND_DRAW = 0x8F7A;
constexpr u16 SITE_SPLIT_FIND = 0x8F90, SITE_TREE_SPAWN = 0x9012;

constexpr u8 CODE_SMALL_STONE = 4, CODE_FLAT_STONE = 6;
constexpr u8 CODE_BIG_STONE_TR = 14, CODE_BIG_STONE_BL = 15, CODE_BIG_STONE_BR = 16;
constexpr u8 CODE_STUMP_TL = 9, CODE_STUMP_TR = 10, CODE_STUMP_BL = 11, CODE_STUMP_BR = 12;
constexpr u8 CODE_LOG_TL = 17, CODE_LOG_TR = 18, CODE_LOG_BL = 19, CODE_LOG_BR = 20;
constexpr u8 CODE_CAVE_WALL = 248, CODE_TREE = 244;
constexpr u8 HITS_BEFORE_BREAK = 5;
constexpr u16 METATILE_CLEARED = 14, METATILE_BIG_CLEARED = 13, METATILE_BIG_CLEARED_OFF_FARM = 223;
constexpr u16 METATILE_LOG_CLEARED = 224;
constexpr u8 MAP_VILLAGE_LAST = 40;  // maps 4-40 and 41 up draw a broken stone differently

constexpr u16 EVENT_CAVE_FIND = 0x0080;     // word 1
constexpr u16 EVENT_CAVE_TREASURE = 0x0200, EVENT_STUMP_TREASURE = 0x0400;  // word 5
constexpr u16 EVENT_TREE_VISITOR = 0x0020;  // word 8
constexpr u16 WEATHER_STORMY = 0x001A;      // w_state_flags: rain, snow or a hurricane today

// A hit counted on a big object: true on the breaking sixth hit (the count starts over).
bool hit_breaks(u8* wram) {
    const u8 hits = wram_rd8(wram, w_tool_hits);
    wram_wr8(wram, w_tool_hits, static_cast<u8>(hits + 1));
    if (hits != HITS_BEFORE_BREAK) return false;
    wram_wr8(wram, w_tool_hits, 0);
    return true;
}

// w_front_x, w_front_y moved from a cell of a 2x2 object to its top-left cell.
void front_to_top_left(u8* wram, bool left, bool up) {
    if (left) wram_wr16(wram, w_front_x, static_cast<u16>(wram_rd16(wram, w_front_x) - 16));
    if (up) wram_wr16(wram, w_front_y, static_cast<u16>(wram_rd16(wram, w_front_y) - 16));
}

void effect_at_middle(u8* wram, CpuRegs* cpu, u16 site, u16 anim) {
    tool_effect_at(wram, cpu, site, anim, static_cast<u16>(wram_rd16(wram, w_front_x) + 8),
                   static_cast<u16>(wram_rd16(wram, w_front_y) + 8));
}

// The cave's wall in the mountain maps: a visitor, and sometimes a treasure beside the player.
void cave_wall_find(u8* wram, CpuRegs* cpu, u8 code) {
    const u8 map = dp_rd8(wram, cpu, w_map_id);
    if (map < 12 || map > 15 || code != CODE_CAVE_WALL || event_has(wram, 1, EVENT_CAVE_FIND)) return;
    actor_spawn_call(wram, cpu, actor_spawn_from_script, SITE_CAVE_SPAWN, 21, 0, 22);
    if (!field_draw_hits(wram, cpu, SITE_CAVE_DRAW, 4) || event_has(wram, 5, EVENT_CAVE_TREASURE)) return;
    event_set(wram, cpu, 5, EVENT_CAVE_TREASURE);
    wram_wr16(wram, w_front_x, static_cast<u16>(dp_rd16(wram, cpu, w_player_x) + 16));
    wram_wr16(wram, w_front_y, static_cast<u16>(dp_rd16(wram, cpu, w_player_y) - 16));
    tool_find_at(wram, cpu, SITE_CAVE_FIND, 16, 31);
    event_set(wram, cpu, 1, EVENT_CAVE_FIND);
}

void tool_hammer_work(u8* wram, CpuRegs* cpu, bool gold) {
    const i8 cost = gold ? -4 : -2;
    const bool works = tool_probe_works(wram, cpu, SITE_HAMMER_AHEAD, tool_can_use_ahead);
    const u8 code = static_cast<u8>(cpu->x);
    const u8 map = dp_rd8(wram, cpu, w_map_id);
    const bool farm = map <= FARM_MAP_LAST;
    if (!works) {
        cave_wall_find(wram, cpu, code);
    } else if (code == CODE_FLAT_STONE) {
        tool_draw_front(wram, cpu, SITE_HAMMER_DRAW, METATILE_CLEARED);
    } else if (code == CODE_SMALL_STONE) {
        const u16 metatile = farm ? METATILE_CLEARED : map <= MAP_VILLAGE_LAST ? 221 : 227;
        tool_draw_front(wram, cpu, SITE_HAMMER_DRAW, metatile);
        tool_spawn_effect(wram, cpu, SITE_HAMMER_EFFECT, TOOL_FX_BREAK);
    } else {
        if (!gold && !hit_breaks(wram)) {
            tool_spawn_effect(wram, cpu, SITE_HAMMER_HIT, TOOL_FX_HIT);
            tool_finish_use(wram, cpu, SITE_HAMMER_HIT_STAMINA, -2);
            return;
        }
        front_to_top_left(wram, code == CODE_BIG_STONE_BR || code == CODE_BIG_STONE_TR,
                          code == CODE_BIG_STONE_BR || code == CODE_BIG_STONE_BL);
        tool_draw_front(wram, cpu, SITE_HAMMER_BREAK, farm ? METATILE_BIG_CLEARED : METATILE_BIG_CLEARED_OFF_FARM);
        effect_at_middle(wram, cpu, SITE_HAMMER_BREAK_EFFECT, TOOL_FX_BREAK_BIG);
    }
    tool_finish_use(wram, cpu, SITE_HAMMER_STAMINA, cost);
}

// Splits the 2x2 ax object one of whose cells is at the front (X = that cell's code).
void tool_ax_work(u8* wram, CpuRegs* cpu, bool gold) {
    const u8 code = static_cast<u8>(cpu->x);
    const bool log = code >= CODE_LOG_TL && code <= CODE_LOG_BR;
    const bool right = code == CODE_STUMP_TR || code == CODE_STUMP_BR || code == CODE_LOG_TR || code == CODE_LOG_BR;
    const bool bottom = code == CODE_STUMP_BL || code == CODE_STUMP_BR || code == CODE_LOG_BL || code == CODE_LOG_BR;
    front_to_top_left(wram, right, bottom);
    const u16 left = wram_rd16(wram, w_front_x), top = wram_rd16(wram, w_front_y);
    u16 metatile = METATILE_LOG_CLEARED;
    if (!log) {
        const u8 map = dp_rd8(wram, cpu, w_map_id);
        if (map <= FARM_MAP_LAST) {
            metatile = METATILE_BIG_CLEARED;
        } else {
            metatile = METATILE_BIG_CLEARED_OFF_FARM;
            // Off the farm a stump may hide a treasure, found standing at its middle.
            const bool stump = code >= CODE_STUMP_TL && code <= CODE_STUMP_BR;
            if (stump && (gold || !event_has(wram, 3, FIND_BLOCKED)) &&
                field_draw_hits(wram, cpu, SITE_SPLIT_FIND_DRAW, 16) && !event_has(wram, 5, EVENT_STUMP_TREASURE)) {
                event_set(wram, cpu, 5, EVENT_STUMP_TREASURE);
                wram_wr16(wram, w_front_x, static_cast<u16>(left + 8));
                wram_wr16(wram, w_front_y, static_cast<u16>(top + 8));
                tool_find_at(wram, cpu, SITE_SPLIT_FIND, 16, 31);
            }
        }
    }
    tool_draw_at(wram, cpu, SITE_SPLIT_DRAW, metatile, left, top);
    tool_effect_at(wram, cpu, SITE_SPLIT_EFFECT, TOOL_FX_SPLIT, static_cast<u16>(left + 8), static_cast<u16>(top + 8));
    tool_add_stock(wram, cpu, SITE_SPLIT_LUMBER, item_add_lumber, 6);
}

// The big tree of the village maps, on a fair day: a visitor once.
void tree_find(u8* wram, CpuRegs* cpu, u8 code) {
    const u8 map = dp_rd8(wram, cpu, w_map_id);
    if (map < 16 || map > 19 || code != CODE_TREE || (wram_rd16(wram, w_state_flags) & WEATHER_STORMY) ||
        event_has(wram, 8, EVENT_TREE_VISITOR))
        return;
    event_set(wram, cpu, 8, EVENT_TREE_VISITOR);
    actor_spawn_call(wram, cpu, actor_spawn, SITE_TREE_SPAWN, 0, 23, 0);
}

}  // namespace

void tool_use_hammer(u8* wram, CpuRegs* cpu) {
    tool_hammer_work(wram, cpu, false);
}

void tool_use_gold_hammer(u8* wram, CpuRegs* cpu) {
    tool_hammer_work(wram, cpu, true);
}

void tool_use_ax(u8* wram, CpuRegs* cpu) {
    if (tool_probe_works(wram, cpu, SITE_AX_AHEAD, tool_can_use_ahead)) {
        if (hit_breaks(wram))
            tool_ax_work(wram, cpu, false);
        else
            tool_spawn_effect(wram, cpu, SITE_AX_HIT, TOOL_FX_HIT);
    } else {
        tree_find(wram, cpu, static_cast<u8>(cpu->x));
    }
    tool_finish_use(wram, cpu, SITE_AX_STAMINA, -2);
}

void tool_use_gold_ax(u8* wram, CpuRegs* cpu) {
    if (tool_probe_works(wram, cpu, SITE_GOLD_AX_AHEAD, tool_can_use_ahead)) tool_ax_work(wram, cpu, true);
    tool_finish_use(wram, cpu, SITE_GOLD_AX_STAMINA, -8);
}
