// Sickles and hoes: cutting one cell or nine around the player, tilling one cell or a line of up
// to six, and what the soil may hand out (a summer find under the sickle; under the hoe a find,
// money or a treasure).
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

// Handles the sickle and hoe entries and what the soil hands out. Each entry asks a probe about
// the cell and, if it can be worked, hands it to tool_sickle_work or tool_hoe_work. Those redraw
// the cell and may roll for a find. The gold tools are called repeatedly and share w_tool_step:
// each call works one cell, and only the last step resets the counter and charges the larger
// stamina cost. Daily or kept event flags limit each kind of find.
constexpr u16 SITE_SICKLE_AHEAD = 0x8A12, SITE_SICKLE_STAMINA = 0x8A2A, SITE_GOLD_SICKLE_AREA = 0x8A44;
constexpr u16 SITE_GOLD_SICKLE_STAMINA = 0x8A6A, SITE_CUT_FODDER = 0x8AA4, SITE_CUT_DRAW = 0x8AC2;
constexpr u16 SITE_CUT_EFFECT = 0x8AD6, SITE_CUT_DRAW_GRASS = 0x8AE8, SITE_CUT_GRASS_EFFECT = 0x8AF4;
constexpr u16 SITE_CUT_FIND_DRAW = 0x8B0E, SITE_CUT_FIND = 0x8B1C, SITE_CUT_HAPPY = 0x8B28;
constexpr u16 SITE_HOE_AHEAD = 0x8B52, SITE_HOE_STAMINA = 0x8B66, SITE_GOLD_HOE_AHEAD = 0x8B80;
constexpr u16 SITE_GOLD_HOE_STAMINA = 0x8BA4, SITE_TILL_DRAW = 0x8BC2, SITE_TILL_FIND_DRAW = 0x8BE6;
constexpr u16 SITE_TILL_FIND = 0x8BF4, SITE_MONEY_DRAW = 0x8C1A, SITE_MONEY_DRAW_2 = 0x8C30;
constexpr u16 SITE_MONEY_FIND = 0x8C48, SITE_MONEY_ADD = 0x8C66, SITE_TREASURE_DRAW = 0x8C80;
constexpr u16 SITE_TREASURE_FIND = 0x8CC2;

// Cell codes as the probe leaves them in X.
constexpr u8 CODE_GRASS_GROWN = 121, CODE_WEED = 3, CODE_OFF_FARM_BUSH = 53;
constexpr u16 METATILE_WEED_CUT = 14, METATILE_CUT = 23, METATILE_GRASS_CUT = 82;
constexpr u16 METATILE_CUT_OFF_FARM = 221, METATILE_BUSH_CUT_OFF_FARM = 222;
constexpr u16 METATILE_TILLED = 23;

constexpr u16 EVENT_SICKLE_FIND = 0x2000, EVENT_HOE_FIND = 0x1000;     // word 0
constexpr u16 EVENT_MONEY_FOUND = 0x0200, EVENT_TREASURE_DUG = 0x0100;  // word 1
constexpr u16 EVENT_TREASURE_A = 0x0800, EVENT_TREASURE_B = 0x1000;     // word 5

// Steps 0-8 cover nine area offsets. Steps 0-5 reach 1 to 6 tiles ahead, because
// tool_can_use_ahead_n probes at A + 1.
constexpr u8 AREA_LAST_STEP = 8, LINE_LAST_STEP = 5;

// Maps 0 to FARM_MAP_LAST (0-3) count as the farm.
bool is_farm(const u8* wram, const CpuRegs* cpu) {
    return dp_rd8(wram, cpu, w_map_id) <= FARM_MAP_LAST;
}
bool finds_blocked(const u8* wram) {
    return event_has(wram, 3, FIND_BLOCKED);
}

// Cuts the cell at the front (X = its code).
void tool_sickle_work(u8* wram, CpuRegs* cpu) {
    const u8 code = static_cast<u8>(cpu->x);
    const bool farm = is_farm(wram, cpu);
    // Grown grass counts only on the farm. Off the farm, code 121 falls through to the plain cut.
    if (farm && code == CODE_GRASS_GROWN) {
        tool_add_stock(wram, cpu, SITE_CUT_FODDER, item_add_fodder, 1);
        wram_wr16(wram, w_grass_found, static_cast<u16>(wram_rd16(wram, w_grass_found) - 1));
        tool_draw_front(wram, cpu, SITE_CUT_DRAW_GRASS, METATILE_GRASS_CUT);
        tool_spawn_effect(wram, cpu, SITE_CUT_GRASS_EFFECT, TOOL_FX_GRASS);
    } else {
        u16 metatile;
        // Example: off the farm, code 53 draws 222 and any other code draws 221. On the farm, code
        // 3 draws 14 and anything else draws 23.
        if (!farm)
            metatile = code == CODE_OFF_FARM_BUSH ? METATILE_BUSH_CUT_OFF_FARM : METATILE_CUT_OFF_FARM;
        else
            metatile = code == CODE_WEED ? METATILE_WEED_CUT : METATILE_CUT;
        tool_draw_front(wram, cpu, SITE_CUT_DRAW, metatile);
        tool_spawn_effect(wram, cpu, SITE_CUT_EFFECT, TOOL_FX_CUT);
    }
    // The summer find: once a day, one cut in 16.
    if (wram_rd8(wram, w_season) == SEASON_SUMMER && !finds_blocked(wram) &&
        !event_has(wram, 0, EVENT_SICKLE_FIND) && field_draw_hits(wram, cpu, SITE_CUT_FIND_DRAW, 16)) {
        tool_find_at(wram, cpu, SITE_CUT_FIND, 18, 50);
        tool_add_stock(wram, cpu, SITE_CUT_HAPPY, item_add_happiness, 2);
        event_set(wram, cpu, 0, EVENT_SICKLE_FIND);
    }
}

// Sets the daily money flag before spawning the find. `amount` reaches item_add_money through
// w_src_ptr.
void money_find(u8* wram, CpuRegs* cpu, u16 script, u8 amount) {
    event_set(wram, cpu, 1, EVENT_MONEY_FOUND);
    tool_find_at(wram, cpu, SITE_MONEY_FIND, 15, script);
    dp_wr24(wram, cpu, w_src_ptr, amount);
    rc_call_long(wram, cpu, SITE_MONEY_ADD, STOCK_BANK, item_add_money);
}

// Tills the cell at the front; the soil may hand out a find, money or a treasure.
void tool_hoe_work(u8* wram, CpuRegs* cpu, bool gold) {
    tool_draw_front(wram, cpu, SITE_TILL_DRAW, METATILE_TILLED);
    // True in spring (0) and summer (1).
    const bool warm = wram_rd8(wram, w_season) <= SEASON_SUMMER;
    if (warm && !finds_blocked(wram) && !event_has(wram, 0, EVENT_HOE_FIND) &&
        field_draw_hits(wram, cpu, SITE_TILL_FIND_DRAW, 32)) {
        tool_find_at(wram, cpu, SITE_TILL_FIND, 17, 48);
        if (!gold) wram_wr8(wram, w_spawn_timer, 0);
        event_set(wram, cpu, 0, EVENT_HOE_FIND);
        // Returning here means a cell that gives a find skips the money and treasure draws.
        return;
    }
    // Runs two chained 1-in-16 draws. If the first hits, it gives 1 with script 58. If it misses,
    // the second can give 5 with script 59.
    if (!finds_blocked(wram) && !event_has(wram, 1, EVENT_MONEY_FOUND)) {
        if (field_draw_hits(wram, cpu, SITE_MONEY_DRAW, 16)) {
            money_find(wram, cpu, 58, 1);
            return;
        }
        if (field_draw_hits(wram, cpu, SITE_MONEY_DRAW_2, 16)) {
            money_find(wram, cpu, 59, 5);
            return;
        }
    }
    // The treasure draw is rolled before the blocked and already-dug checks.
    if (!field_draw_hits(wram, cpu, SITE_TREASURE_DRAW, 64) || finds_blocked(wram) ||
        event_has(wram, 1, EVENT_TREASURE_DUG))
        return;
    // Set before choosing. If both treasures are already taken, the day's dig ends with nothing.
    event_set(wram, cpu, 1, EVENT_TREASURE_DUG);
    u16 treasure = 0;
    // Treasure A is given first and B after it. Both flags stay in word 5.
    if (!event_has(wram, 5, EVENT_TREASURE_A))
        treasure = EVENT_TREASURE_A;
    else if (!event_has(wram, 5, EVENT_TREASURE_B))
        treasure = EVENT_TREASURE_B;
    if (treasure == 0) return;
    event_set(wram, cpu, 5, treasure);
    tool_find_at(wram, cpu, SITE_TREASURE_FIND, 16, 31);
}

}  // namespace

void tool_use_sickle(u8* wram, CpuRegs* cpu) {
    // In winter the probe still runs but nothing is cut.
    if (tool_probe_works(wram, cpu, SITE_SICKLE_AHEAD, tool_can_use_ahead) &&
        wram_rd8(wram, w_season) != SEASON_WINTER)
        tool_sickle_work(wram, cpu);
    // The stamina cost is charged whether or not the cell was cut.
    tool_finish_use(wram, cpu, SITE_SICKLE_STAMINA, -2);
}

void tool_use_gold_sickle(u8* wram, CpuRegs* cpu) {
    const u8 step = wram_rd8(wram, w_tool_step);
    if (tool_probe_works(wram, cpu, SITE_GOLD_SICKLE_AREA, tool_can_use_area, step) &&
        wram_rd8(wram, w_season) != SEASON_WINTER)
        tool_sickle_work(wram, cpu);
    // Example: at step 8 the counter is written as 9 and then reset to 0 below, so the nine cells
    // cost -8 once.
    wram_wr8(wram, w_tool_step, static_cast<u8>(step + 1));
    if (step != AREA_LAST_STEP) return;
    wram_wr8(wram, w_tool_step, 0);
    tool_finish_use(wram, cpu, SITE_GOLD_SICKLE_STAMINA, -8);
}

void tool_use_hoe(u8* wram, CpuRegs* cpu) {
    if (tool_probe_works(wram, cpu, SITE_HOE_AHEAD, tool_can_use_ahead)) tool_hoe_work(wram, cpu, false);
    tool_finish_use(wram, cpu, SITE_HOE_STAMINA, -2);
}

void tool_use_gold_hoe(u8* wram, CpuRegs* cpu) {
    const u8 step = wram_rd8(wram, w_tool_step);
    // If the probe fails, the line stops early. Example: a failure at step 2 tills two cells,
    // resets the step and charges -8.
    if (tool_probe_works(wram, cpu, SITE_GOLD_HOE_AHEAD, tool_can_use_ahead_n, step)) {
        tool_hoe_work(wram, cpu, true);
        wram_wr8(wram, w_tool_step, static_cast<u8>(step + 1));
        if (step != LINE_LAST_STEP) return;
    }
    wram_wr8(wram, w_tool_step, 0);
    tool_finish_use(wram, cpu, SITE_GOLD_HOE_STAMINA, -8);
}
