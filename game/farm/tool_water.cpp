// The watering can and the sprinkler: a dry field code becomes the watered one after it, drawn by
// the metatile its tile-table entry names. The can spends a unit of water on every use away from a
// water source, also on a cell that takes none.
#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/engine/wram_map.h"
#include "game/farm/field_probe.h"
#include "game/farm/tool.h"
#include "game/farm/tool_effects.h"
#include "game/farm/tool_field.h"
#include "game/world/map_tiles.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_CAN_SOUND = 0x9112, SITE_CAN_AHEAD = 0x911A, SITE_CAN_AHEAD_2 = 0x9132;
constexpr u16 SITE_CAN_STAMINA = 0x9146, SITE_SPRINKLER_SOUND = 0x9162, SITE_SPRINKLER_AREA = 0x916C;
constexpr u16 SITE_SPRINKLER_STAMINA = 0x9190, SITE_WATER_CELL = 0x91B2, SITE_WATER_DRAW = 0x91CE;

constexpr u8 WATER_SOUND_PARAM = 7;
constexpr u8 AREA_LAST_STEP = 8;

void water_sound(u8* wram, CpuRegs* cpu, u16 site) {
    wram_wr8(wram, w_sfx_request, 0);
    wram_wr8(wram, w_sfx_request + 1, WATER_SOUND_PARAM);
    rc_call_long(wram, cpu, site, SND_BANK, snd_effect_play);
}

// Waters the cell at the front (X = its code c): the cell takes c + 1, drawn by byte 0 of c + 1's
// tile-table entry.
void tool_water_step(u8* wram, CpuRegs* cpu) {
    const u8 watered = static_cast<u8>(cpu->x + 1);
    const u16 x = wram_rd16(wram, w_front_x), y = wram_rd16(wram, w_front_y);
    cpu->a = watered;
    cpu->x = x;
    cpu->y = y;
    rc_call_long(wram, cpu, SITE_WATER_CELL, MAP_BANK, map_set_cell);
    const u32 entry = (dp_rd24(wram, cpu, w_tile_table_ptr) + 4u * watered) & 0xFFFFFF;
    tool_draw_at(wram, cpu, SITE_WATER_DRAW, rc_read8(wram, entry), x, y);
}

}  // namespace

void tool_use_watering_can(u8* wram, CpuRegs* cpu) {
    water_sound(wram, cpu, SITE_CAN_SOUND);
    rc_call_short(wram, cpu, SITE_CAN_AHEAD, tool_can_use_ahead);
    const u8 water = wram_rd8(wram, w_can_water);
    if (cpu->a != TOOL_CAN_FILL && water != 0) {
        wram_wr8(wram, w_can_water, static_cast<u8>(water - 1));
        if (tool_probe_works(wram, cpu, SITE_CAN_AHEAD_2, tool_can_use_ahead)) tool_water_step(wram, cpu);
    }
    tool_finish_use(wram, cpu, SITE_CAN_STAMINA, -2);
}

void tool_use_sprinkler(u8* wram, CpuRegs* cpu) {
    water_sound(wram, cpu, SITE_SPRINKLER_SOUND);
    const u8 step = wram_rd8(wram, w_tool_step);
    if (tool_probe_works(wram, cpu, SITE_SPRINKLER_AREA, tool_can_use_area, step)) tool_water_step(wram, cpu);
    wram_wr8(wram, w_tool_step, static_cast<u8>(step + 1));
    if (step != AREA_LAST_STEP) return;
    wram_wr8(wram, w_tool_step, 0);
    tool_finish_use(wram, cpu, SITE_SPRINKLER_STAMINA, -8);
}
