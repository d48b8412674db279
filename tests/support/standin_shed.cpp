// The stand-in world's tool shed.
//
// Free room of the stand-in image this file fills:
//   $BD:8000-...       the shed's packed tile sheet and tile map, its tile array and tile table
//   $86:C400-$86:C4FF  the lifted tool's sprite animation and its graphics list
//   sprite tile 48     the lifted tool's sprite tile (first sprite sheet)
// The game's tables it writes at their game addresses: the tool-shed records ($81:BE0F, tools
// 1-24), the pick-up table's entries of the tool codes, the lift tile, lift sound and graphics-list
// entries of the tool items (42-65), the shed's scene record, map pointers, metatiles (64-74),
// palette-table entries (the house's palettes), map-patch word and music, and exits 2 and 3.
#include "tests/support/standin_shed.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/engine/palette.h"
#include "game/farm/item.h"
#include "game/world/map_tiles.h"
#include "game/world/mpatch.h"
#include "game/world/tile_draw.h"
#include "tests/support/music_rom.h"
#include "tests/support/scene_rom.h"
#include "tests/support/standin_draw.h"
#include "tests/support/standin_world.h"
#include "tests/support/tile_rom.h"

namespace {

constexpr u32 DATA_FIRST = 0xBD8000, DATA_END = 0xBE0000;
constexpr u32 SPRITE_STEPS = 0x86C400;
constexpr u16 SPRITE_TILE = 48;
constexpr u16 TOOL_ANIM = 40;
constexpr u8 HOUSE = 21;

constexpr u16 COLS = 16, ROWS = 14;
constexpr u16 DOOR_ROW = 12, DOOR_FIRST_COL = 7, DOOR_LAST_COL = 9;
constexpr u8 EXIT_IN = 2, EXIT_OUT = 3;
constexpr u8 EXIT_BY_SEASON = 0x01;
constexpr u16 MPATCH_TOOL_PLACES = 0xB064;  // the patch that shows the tools lying in their places

// Tile codes of the shed's map.
constexpr u8 C_FLOOR = 1, C_WALL = 50, C_SHELF = STANDIN_SHED_SHELF, C_DOOR = 192;
constexpr u8 C_TOOL_FIRST = STANDIN_SHED_TOOL_FIRST;
// Background tiles of the shed's sheet, and its metatiles (the tools' after the shelf's).
enum ShedTile : u16 { T_BLANK, T_FLOOR, T_WALL, T_DOOR, T_SHELF, T_TOOL_FIRST };
constexpr u16 M_SHELF = 64, M_TOOL_FIRST = 65;

// The tools' pictures on the shelf (colours of the world's background palette).
u8 shelf(u32, u32 y) {
    return y < 2 ? 9 : y < 4 ? 1 : y == 4 ? 2 : 10;
}
u8 handle(u32 x, u32 y) {
    return x >= 7 && x <= 8 && y >= 5 && y <= 15 ? 1 : 0;
}
u8 bag(u32 x, u32 y, u8 mark) {
    if (x < 3 || x > 12 || y < 3 || y > 15) return 0;
    if (y < 5) return 2;
    const i32 dx = 2 * static_cast<i32>(x) - 15, dy = 2 * static_cast<i32>(y) - 20;
    return dx * dx + dy * dy <= 20 ? mark : 5;
}
u8 tool_pixel(u8 tool, u32 x, u32 y) {
    switch (tool) {
    case 1: {  // sickle: a curved blade over a handle
        const i32 dx = static_cast<i32>(x) - 8, dy = static_cast<i32>(y) - 8;
        const i32 d = dx * dx + dy * dy;
        if (y < 8 && x >= 6 && d >= 20 && d <= 42) return 15;
        return handle(x, y);
    }
    case 2: return y >= 3 && y <= 5 && x >= 3 && x <= 12 ? 14 : handle(x, y);    // hoe
    case 3: return y >= 2 && y <= 6 && x >= 4 && x <= 11 ? 9 : handle(x, y);     // hammer
    case 4: return y >= 2 && y <= 8 && x >= 9 && x <= 13 ? 13 : handle(x, y);    // ax
    case 16:  // watering can: a body and a spout
        if (x >= 3 && x <= 10 && y >= 6 && y <= 14) return 14;
        return x >= 11 && x <= 14 && y >= 5 + (14 - x) && y <= 7 + (14 - x) ? 13 : 0;
    case 12: return bag(x, y, 4);   // grass seeds
    case 8: return bag(x, y, 15);   // turnip seeds
    case 7: return bag(x, y, 7);    // potato seeds
    case 6: return bag(x, y, 11);   // tomato seeds
    default: return bag(x, y, 13);  // corn seeds
    }
}

std::vector<u8> sheet() {
    std::vector<u8> out;
    standin_put_tile(out, [](u32, u32) { return u8{0}; });
    standin_put_tile(out, [](u32 x, u32 y) { return u8((x * 5 + y * 3) % 11 == 0 ? 6 : 5); });  // earth
    standin_put_tile(out, [](u32, u32 y) { return u8(y % 4 == 3 ? 9 : 2); });                  // planks
    standin_put_tile(out, [](u32 x, u32) { return u8(x % 4 == 0 ? 12 : 11); });                 // door
    standin_put_tile(out, shelf);
    for (const StandinShedPlace& p : STANDIN_SHED_PLACES)
        standin_put_tile16(out, [&](u32 x, u32 y) {
            const u8 c = tool_pixel(p.tool, x, y);
            return c != 0 ? c : shelf(x, y % 8);
        });
    return out;
}

u8 shed_cell(u32 c, u32 r) {
    if (r == DOOR_ROW && c >= DOOR_FIRST_COL && c <= DOOR_LAST_COL) return C_DOOR;
    if (r == 0 || c == 0 || c == COLS - 1 || r >= DOOR_ROW) return C_WALL;
    if (r == STANDIN_SHED_SHELF_ROW) return C_SHELF;
    return C_FLOOR;
}

u16 shed_tile(u32 c, u32 r) {
    switch (shed_cell(c, r)) {
    case C_DOOR: return T_DOOR;
    case C_WALL: return T_WALL;
    case C_SHELF: return T_SHELF;
    default: return T_FLOOR;
    }
}

// The shed's picture, cells and tile table, and the farm's door step.
void add_map(RomBuilder& rom, u32& cursor) {
    SromScene scene = standin_room_scene();
    scene.gfx = {{0x2000, srom_put(rom, cursor, srom_pack(sheet()))}};
    scene.maps = {{TILE_VRAM_MAP, srom_put(rom, cursor, srom_pack(standin_map_image(COLS, ROWS, 64, shed_tile)))}};
    srom_scene(rom, STANDIN_SHED_MAP, scene);

    const u32 info = srom_put(rom, cursor, std::vector<u8>(1024, 0));
    const u32 cells = standin_put_tile_array(rom, cursor, COLS, COLS, ROWS, shed_cell);
    trom_map(rom, STANDIN_SHED_MAP, cells, info);
    trom_info(rom, info, C_FLOOR, {0, 0, 0, 0xFF});
    trom_info(rom, info, C_WALL, {0, 0, 0x01, 0xFF});
    trom_info(rom, info, C_SHELF, {M_SHELF, 0, 0x01, 0xFF});
    trom_info(rom, info, C_DOOR, {EXIT_OUT, 0, 0, 0xFF});
    standin_put_metatile(rom, M_SHELF, {T_SHELF, T_SHELF, T_SHELF, T_SHELF}, C_SHELF);
    trom_exit(rom, EXIT_IN, STANDIN_SHED_MAP, 0, 0x00, STANDIN_SHED_IN_X, STANDIN_SHED_IN_Y);
    trom_exit(rom, EXIT_OUT, 0, 0, EXIT_BY_SEASON, STANDIN_SHED_OUT_X, STANDIN_SHED_OUT_Y);
    const u32 farm_info = romb_get24(rom, MAP_TILE_INFOS);
    trom_info(rom, farm_info, STANDIN_SHED_DOOR, {EXIT_IN, 0, 0, 0xFF});
    trom_info(rom, farm_info, STANDIN_SHED_WELL, {0, 0, 0x01, 0xFF});  // solid; A does nothing there

    // The house's palettes and the farm's music.
    for (u32 b = 0; b < 6; ++b) romb_put8(rom, PAL_TOD_TABLE + 6u * STANDIN_SHED_MAP + b, romb_get8(rom, PAL_TOD_TABLE + 6u * HOUSE + b));
    for (u32 b = 0; b < 2; ++b) romb_put8(rom, PAL_OBJ_TABLE + 2u * STANDIN_SHED_MAP + b, romb_get8(rom, PAL_OBJ_TABLE + 2u * HOUSE + b));
    mrom_map_track(rom, STANDIN_SHED_MAP, MROM_TRACK_A);
    romb_put16(rom, MPATCH_MAP_WORDS + 2u * STANDIN_SHED_MAP, MPATCH_TOOL_PLACES);
}

// Each place: its tool-shed record (the tool's bit t - 1 of w_tools_owned), the metatile that shows
// the tool there (leaving the place's pick-up code), the pick-up entry handing out the tool's item
// in every season, and the item's lift tile (the empty shelf) and graphics list.
void add_places(RomBuilder& rom, u32 info) {
    u32 at = SPRITE_STEPS;
    standin_put_sprite_tile(rom, SPRITE_TILE, [](u32 x, u32 y) {
        return u8(x >= 3 && x <= 12 && y >= 3 && y <= 12 ? (x == 3 || x == 12 || y == 3 || y == 12 ? 4 : 9) : 0);
    });
    standin_put_held_anim(rom, at, TOOL_ANIM, {1, SPRITE_TILE, 0, static_cast<u8>(-8), static_cast<u8>(-8), 0});
    const u32 list = at;
    for (u32 v = 0; v < 12; ++v) {
        romb_put16(rom, list + 3 * v, TOOL_ANIM);
        romb_put8(rom, list + 3 * v + 2, 0);
    }

    for (u32 k = 0; k < STANDIN_SHED_PLACES.size(); ++k) {
        const StandinShedPlace& p = STANDIN_SHED_PLACES[k];
        const u8 code = static_cast<u8>(C_TOOL_FIRST + k);
        const u16 metatile = static_cast<u16>(M_TOOL_FIRST + k);
        const u16 t = static_cast<u16>(T_TOOL_FIRST + 4 * k);
        standin_put_metatile(rom, metatile, {t, static_cast<u16>(t + 1), static_cast<u16>(t + 2), static_cast<u16>(t + 3)}, code);
        const u32 record = TOOL_SHED_RECORDS + 8u * p.tool;
        romb_put16(rom, record + 0, static_cast<u16>(16 * p.col));
        romb_put16(rom, record + 2, static_cast<u16>(16 * STANDIN_SHED_SHELF_ROW));
        romb_put16(rom, record + 4, metatile);
        romb_put8(rom, record + 6, static_cast<u8>((p.tool - 1) / 8));
        romb_put8(rom, record + 7, static_cast<u8>(1 << ((p.tool - 1) % 8)));
        trom_info(rom, info, code, {static_cast<u8>(metatile), 0x80, 0x01, 0xFF});  // a pick-up spot
        const u8 item = static_cast<u8>(ITEM_TOOL_BASE + p.tool);
        for (u8 season = 0; season < 4; ++season) trom_pickup(rom, code, season, item);
        romb_put8(rom, ITEM_LIFT_TILE + item, C_SHELF);
        romb_put24(rom, ITEM_GFX_LISTS + 3u * item, list);
    }
}

}  // namespace

void standin_rom_add_shed(RomBuilder& rom) {
    u32 cursor = DATA_FIRST;
    add_map(rom, cursor);
    add_places(rom, romb_get24(rom, MAP_TILE_INFOS + 3u * STANDIN_SHED_MAP));
    if (cursor > DATA_END) {
        std::fprintf(stderr, "stand-in shed: the data ran past $%06X\n", DATA_END);
        std::abort();
    }
}
