// The current map's cells: the cell index, the area loader's fill, the copies into the farm store,
// and setting one cell.
#include "game/world/map_tiles.h"

#include "game/engine/wram_map.h"
#include "machine/rc.h"

namespace {

constexpr u32 DP_COLUMN = 0x7E007E;  // map_tile_index's scratch: the cell column
constexpr u32 DP_ROW = 0x7E0080;     // and the row times the row length
constexpr u16 SITE_SET_INDEX = 0xA91B, SITE_FARM_SET_INDEX = 0xA932;  // their map_tile_index calls
constexpr u16 SITE_STORE_CURRENT = 0xA8E4, SITE_STORE_INITIAL = 0xA8F9;  // their map_farm_store_from

// The 3-byte far pointer of `map` in one of the two pointer tables; the offset is formed in eight
// bits, so maps above 85 wrap into the first entries.
u32 map_table_pointer(u8* wram, u32 table, u8 map) {
    const u8 offset = static_cast<u8>(3 * map);
    const u32 entry = table + offset;
    return rc_read16(wram, entry) | (static_cast<u32>(rc_read8(wram, entry + 2)) << 16);
}

void map_copy_loop_leftovers(CpuRegs* cpu) {
    cpu->x = MAP_TILE_BYTES - 1;
    cpu->y = MAP_TILE_BYTES;
    cpu->flag_c = 1;
}

}  // namespace

// The work-RAM element the data bank shows at $09B6 + index, or -1 for any other target.
static i32 map_cell_element(const CpuRegs* cpu, u16 index) {
    const u32 addr = ((static_cast<u32>(cpu->db) << 16) + (w_map_tiles & 0xFFFF) + index) & 0xFFFFFF;
    const u32 bank = addr >> 16, off = addr & 0xFFFF;
    if (bank == 0x7E || bank == 0x7F) return static_cast<i32>(((bank & 1) << 16) | off);
    if (!(bank & 0x40) && off < 0x2000) return static_cast<i32>(off);
    return -1;
}

u8 map_cell_read(const u8* wram, const CpuRegs* cpu, u16 index) {
    const i32 e = map_cell_element(cpu, index);
    return e < 0 ? 0 : wram[e];
}

void map_cell_write(u8* wram, const CpuRegs* cpu, u16 index, u8 code) {
    const i32 e = map_cell_element(cpu, index);
    if (e >= 0) wram[e] = code;
}

u32 map_tile_info_addr(const u8* wram, const CpuRegs* cpu, u16 offset) {
    return (dp_rd24(wram, cpu, w_tile_table_ptr) + offset) & 0xFFFFFF;
}

void map_tile_index(u8* wram, CpuRegs* cpu) {
    dp_wr16(wram, cpu, DP_COLUMN, static_cast<u16>(cpu->x >> 4));
    const u16 row16 = static_cast<u16>(cpu->y & 0xFFF0);
    dp_wr16(wram, cpu, DP_ROW, row16);
    const u8 width_class = wram_rd8(wram, w_map_width_class);
    if (width_class != 1) {
        dp_wr16(wram, cpu, DP_ROW, static_cast<u16>(row16 << 1));
        if (width_class != 2) dp_wr16(wram, cpu, DP_ROW, static_cast<u16>(row16 << 2));
    }
    const u32 sum = static_cast<u32>(dp_rd16(wram, cpu, DP_ROW)) + dp_rd16(wram, cpu, DP_COLUMN);
    cpu->a = cpu->x = static_cast<u16>(sum);
    cpu->flag_c = sum > 0xFFFF;
}

void map_load_tiles(u8* wram, CpuRegs* cpu) {
    const u8 map = wram_rd8(wram, w_map_id);
    u32 source = w_farm_store;
    u8 table_map = 0;  // the farm maps all use map 0's tile table
    if (map > MAP_FARM_LAST) {
        table_map = map;
        source = map_table_pointer(wram, MAP_TILE_ARRAYS, map);
    }
    dp_wr24(wram, cpu, w_tile_table_ptr, map_table_pointer(wram, MAP_TILE_INFOS, table_map));
    for (u32 i = 0; i < MAP_TILE_BYTES; ++i)
        map_cell_write(wram, cpu, static_cast<u16>(i), rc_read8(wram, (source + i) & 0xFFFFFF));
    map_copy_loop_leftovers(cpu);
}

void map_farm_store_from(u8* wram, CpuRegs* cpu) {
    const u32 source = dp_rd24(wram, cpu, w_src_ptr);
    for (u32 i = 0; i < MAP_TILE_BYTES; ++i)
        wram_wr8(wram, w_farm_store + i, rc_read8(wram, (source + i) & 0xFFFFFF));
    map_copy_loop_leftovers(cpu);
}

void map_farm_store_current(u8* wram, CpuRegs* cpu) {
    dp_wr24(wram, cpu, w_src_ptr, MAP_TILES_LOW);
    rc_call_short(wram, cpu, SITE_STORE_CURRENT, map_farm_store_from);
}

void map_farm_store_initial(u8* wram, CpuRegs* cpu) {
    dp_wr24(wram, cpu, w_src_ptr, map_table_pointer(wram, MAP_TILE_ARRAYS, 0));
    rc_call_short(wram, cpu, SITE_STORE_INITIAL, map_farm_store_from);
}

void map_set_cell(u8* wram, CpuRegs* cpu) {
    const u8 code = static_cast<u8>(cpu->a);
    rc_call_short(wram, cpu, SITE_SET_INDEX, map_tile_index);
    cpu->a = static_cast<u16>((cpu->a & 0xFF00) | code);
    map_cell_write(wram, cpu, cpu->x, code);
}

void map_farm_set_cell(u8* wram, CpuRegs* cpu) {
    wram_wr8(wram, w_map_width_class, 4);
    const u8 code = static_cast<u8>(cpu->a);
    rc_call_short(wram, cpu, SITE_FARM_SET_INDEX, map_tile_index);
    cpu->a = static_cast<u16>((cpu->a & 0xFF00) | code);
    wram_wr8(wram, w_farm_store + cpu->x, code);
}
