// Whether the tool in hand can work a cell: the cell's tool bits (byte 1 of its tile-table entry)
// for the field tools, the water sources for the watering can, the paintable codes for the paint.
#include "game/engine/wram_map.h"
#include "game/farm/field_probe.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_PROPS = 0x8F12;
constexpr u16 SITE_AHEAD_FRONT = 0x8F9C, SITE_AHEAD_USE = 0x8FA6;
constexpr u16 SITE_AHEAD_N_FRONT = 0x8FB4, SITE_AHEAD_N_USE = 0x8FBE;
constexpr u16 SITE_AREA_OFFSET = 0x8FD6, SITE_AREA_USE = 0x8FE0;
constexpr u16 SITE_CHECK_FRONT = 0x8FEE, SITE_CHECK_USE = 0x8FF8;

enum class ToolRule : u8 { ANYWHERE, CELL_BIT, WATERING_CAN, PAINT };

struct ToolUse {
    ToolRule rule;
    u8 bit;  // the tool bit of byte 1 that CELL_BIT tests
};

constexpr u8 BIT_SICKLE = 0x01, BIT_HOE = 0x02, BIT_HAMMER = 0x04, BIT_AX = 0x08, BIT_WATER = 0x10,
             BIT_SEEDS = 0x20;
constexpr ToolUse ANYWHERE = {ToolRule::ANYWHERE, 0};
constexpr ToolUse cell(u8 bit) {
    return {ToolRule::CELL_BIT, bit};
}

// By tool id 0-21; every id above 21 works anywhere.
constexpr ToolUse TOOL_USE_ROWS[22] = {
    ANYWHERE,                                                      // 0 nothing in hand
    cell(BIT_SICKLE), cell(BIT_HOE), cell(BIT_HAMMER), cell(BIT_AX),  // 1-4
    cell(BIT_SEEDS), cell(BIT_SEEDS), cell(BIT_SEEDS), cell(BIT_SEEDS),  // 5-8 seed bags
    ANYWHERE, ANYWHERE, ANYWHERE,                                  // 9-11
    cell(BIT_SEEDS),                                               // 12 grass seeds
    {ToolRule::PAINT, 0},                                          // 13
    ANYWHERE, ANYWHERE,                                            // 14 milker, 15 brush
    {ToolRule::WATERING_CAN, 0},                                   // 16
    cell(BIT_SICKLE), cell(BIT_HOE), cell(BIT_HAMMER), cell(BIT_AX),  // 17-20 the better tools
    cell(BIT_WATER),                                               // 21 sprinkler
};

constexpr u8 FIELD_CODE_LAST = 159;
constexpr u8 WATER_WELL = 240, WATER_POND_VILLAGE = 244;
constexpr u8 WATER_FARM_FIRST = 249, WATER_FARM_LAST = 253;
constexpr u8 PAINT_FENCE = 195, PAINT_FIRST = 226, PAINT_LAST = 228;

bool is_field_code(u16 code) {
    return code >= 1 && code <= FIELD_CODE_LAST;
}

// Then X, Y (left by the caller) = the position; the tool test of a cell ahead or around.
void tool_use_front(u8* wram, CpuRegs* cpu, u16 site) {
    cpu->x = wram_rd16(wram, w_front_x);
    cpu->y = wram_rd16(wram, w_front_y);
    rc_call_long(wram, cpu, site, FIELD_PROBE_BANK, tool_can_use_here);
}

// field_front_position with A = distance, X = Y = 0, then the tool test there.
void tool_use_ahead(u8* wram, CpuRegs* cpu, u16 distance, u16 site_front, u16 site_use) {
    cpu->a = distance;
    cpu->x = 0;
    cpu->y = 0;
    rc_call_long(wram, cpu, site_front, FIELD_FRONT_BANK, field_front_position);
    tool_use_front(wram, cpu, site_use);
}

}  // namespace

void tool_can_use_here(u8* wram, CpuRegs* cpu) {
    const u8 tool = wram_rd8(wram, w_tool_hand);
    const ToolUse use = tool < 22 ? TOOL_USE_ROWS[tool] : ANYWHERE;
    const u8 map = dp_rd8(wram, cpu, w_map_id);
    if (use.rule == ToolRule::ANYWHERE) {
        cpu->a = TOOL_CAN;
        return;
    }
    if (use.rule == ToolRule::WATERING_CAN && ((map >= 4 && map <= 15) || (map >= 20 && map <= 60))) {
        cpu->a = TOOL_CANNOT;
        return;
    }
    if (use.rule == ToolRule::PAINT && map > 3) {
        cpu->a = TOOL_CANNOT;
        return;
    }
    cpu->a = 1;
    rc_call_long(wram, cpu, SITE_PROPS, FIELD_PROBE_BANK, field_tile_props_at);
    const u16 code = cpu->x;
    const u8 bits = static_cast<u8>(cpu->a);
    u16 answer = TOOL_CANNOT;
    switch (use.rule) {
    case ToolRule::CELL_BIT:
        if (is_field_code(code) && (bits & use.bit)) answer = TOOL_CAN;
        break;
    case ToolRule::WATERING_CAN:
        if (map >= 16 && map <= 19) {
            if (code == WATER_WELL || code == WATER_POND_VILLAGE) answer = TOOL_CAN_FILL;
        } else if (code == WATER_WELL || (code >= WATER_FARM_FIRST && code <= WATER_FARM_LAST)) {
            answer = TOOL_CAN_FILL;
        } else if (is_field_code(code) && (bits & BIT_WATER)) {
            answer = TOOL_CAN;
        }
        break;
    case ToolRule::PAINT:
        if (code == PAINT_FENCE || (code >= PAINT_FIRST && code <= PAINT_LAST)) answer = TOOL_CAN;
        break;
    case ToolRule::ANYWHERE:
        break;
    }
    cpu->a = answer;
}

void tool_can_use_ahead(u8* wram, CpuRegs* cpu) {
    tool_use_ahead(wram, cpu, 1, SITE_AHEAD_FRONT, SITE_AHEAD_USE);
}

void tool_can_use_ahead_n(u8* wram, CpuRegs* cpu) {
    tool_use_ahead(wram, cpu, static_cast<u16>(cpu->a + 1), SITE_AHEAD_N_FRONT, SITE_AHEAD_N_USE);
}

void tool_can_use_area(u8* wram, CpuRegs* cpu) {
    const u32 entry = (TOOL_AREA_OFFSETS + static_cast<u16>(4 * cpu->a)) & 0xFFFFFF;
    cpu->x = rc_read16(wram, entry);
    cpu->y = rc_read16(wram, (entry + 2) & 0xFFFFFF);
    rc_call_long(wram, cpu, SITE_AREA_OFFSET, FIELD_FRONT_BANK, field_offset_position);
    tool_use_front(wram, cpu, SITE_AREA_USE);
}

void tool_check_front(u8* wram, CpuRegs* cpu) {
    tool_use_ahead(wram, cpu, 1, SITE_CHECK_FRONT, SITE_CHECK_USE);
    wram_wr8(wram, w_tool_front_result, static_cast<u8>(cpu->a));
}
