// The property probe of a map cell: its tile-table entry, gated by the facing and season masks;
// and the plain code of a cell.
#include "game/engine/wram_map.h"
#include "game/farm/field_probe.h"
#include "game/world/map_tiles.h"
#include "machine/rc.h"

namespace {

constexpr u32 DP_PROBE_OFFSET = 0x7E0082;  // u16: the entry offset k of the last probe
constexpr u32 DP_PROBE_MASK = 0x7E0084;    // u16: the mask last tested
constexpr u16 EVENT1_PROBES_OFF = 0x0008;  // w_event_flags word 1: every probe reads as nothing
constexpr u16 SITE_PROBE_INDEX = 0xAD2A, SITE_CODE_INDEX = 0xAD8E;

}  // namespace

void field_tile_props_at(u8* wram, CpuRegs* cpu) {
    const u16 k = cpu->a;
    dp_wr16(wram, cpu, DP_PROBE_OFFSET, k);
    if (wram_rd16(wram, w_event_word(1)) & EVENT1_PROBES_OFF) {
        cpu->a = cpu->x = 0;
        return;
    }
    rc_call_short(wram, cpu, SITE_PROBE_INDEX, map_tile_index);
    const u8 code = map_cell_read(wram, cpu, cpu->x);
    const u16 entry = static_cast<u16>(4 * code);
    const u8 masks = rc_read8(wram, map_tile_info_addr(wram, cpu, static_cast<u16>(entry + 3)));
    const u16 facing = wram_rd16(wram, w_player_facing);
    dp_wr16(wram, cpu, DP_PROBE_MASK, rc_read16(wram, (TILE_FACING_MASKS + 2u * facing) & 0xFFFFFF));
    bool matched = false;
    if (masks & dp_rd16(wram, cpu, DP_PROBE_MASK)) {
        const u8 season = wram_rd8(wram, w_season);
        dp_wr16(wram, cpu, DP_PROBE_MASK, rc_read16(wram, TILE_SEASON_MASKS + 2u * season));
        matched = (masks & dp_rd16(wram, cpu, DP_PROBE_MASK)) != 0;
    }
    const u8 flags = rc_read8(wram, map_tile_info_addr(wram, cpu, static_cast<u16>(entry + 2)));
    if (!matched && (flags & 0x80)) {
        cpu->a = cpu->x = 0;
        return;
    }
    cpu->y = static_cast<u16>(entry + k);
    cpu->a = rc_read16(wram, map_tile_info_addr(wram, cpu, cpu->y));
    cpu->x = matched ? code : 0;
}

void field_tile_code_at(u8* wram, CpuRegs* cpu) {
    rc_call_short(wram, cpu, SITE_CODE_INDEX, map_tile_index);
    const u8 code = map_cell_read(wram, cpu, cpu->x);
    cpu->a = static_cast<u16>((cpu->a & 0xFF00) | code);
}
