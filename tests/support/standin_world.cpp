// The stand-in world's data.
//
// Free room of the stand-in image this file fills (nothing of the game's tables lies there):
//   $84:E000-$84:EFFF  the villager's script table and scripts (group STANDIN_VILLAGER_GROUP), the
//                      pet's (group PET_GROUP) from $84:E100, the five-o'clock visitor's (group 0)
//                      from $84:E200
//   $B3:8000-$B3:80FF  the villager's animation tables
//   $B7:8000-$B7:83FF  the palettes (128 colours each, by palette number 1 and up)
//   $86:C000-$86:C3FF  the sprites' frames and step lists
//   $B8:8000-...       packed graphics and tile maps, the tile arrays and tile tables (a cursor
//                      moving upwards, a block never crossing the end of a bank; up to $BB:FFFF)
// The game's tables it writes at their game addresses: the scene records' pointers and the scene
// records (as the scene builder lays them), the map tile-array and tile-table pointers, the
// metatiles, the sheet, the join table and masks, the seeds' sweep, the exit records, the palette tables, the music
// tables, the shared field graphics, one column entry of the picture set-up table and the scripts'
// set masks (ASCR_MASKS_SET: mask n is bit n).
// The tool shed (standin_shed.cpp) and the text (standin_text.cpp: the font, the message window and
// the shared field graphics), called at the end, list their own room; the shed puts its building,
// door step and well into the farm's cells here.
#include "tests/support/standin_world.h"

#include <array>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/engine/palette.h"
#include "game/engine/sprite.h"
#include "game/engine/vdma.h"
#include "game/flow/text.h"
#include "game/farm/day.h"
#include "game/farm/field_probe.h"
#include "game/farm/item.h"
#include "game/world/tile_seq.h"
#include "game/flow/scene.h"
#include "game/world/map_tiles.h"
#include "game/world/tile_draw.h"
#include "game/world/ascr.h"
#include "game/world/pop.h"
#include "tests/support/music_rom.h"
#include "tests/support/scene_rom.h"
#include "tests/support/standin_draw.h"
#include "tests/support/standin_shed.h"
#include "tests/support/standin_text.h"
#include "tests/support/text_rom.h"
#include "tests/support/tile_rom.h"
#include "tests/support/world_rom.h"

namespace {

constexpr u32 PALETTES = 0xB78000;
constexpr u32 SPRITE_STEPS = 0x86C000;
constexpr u32 POSE_COUNT = 256;
constexpr u32 POSE_HEARTS_FIRST = 72, POSE_HEARTS_LAST = 85;
constexpr u32 DATA_FIRST = 0xB88000, DATA_END = 0xBC0000;

constexpr u8 HOUSE = 21;
constexpr u8 PAL_BG = 1, PAL_OBJ = 2;

// Background tiles (4 bits a pixel) at VRAM word BG_TILES_VRAM, by number.
constexpr u16 BG_TILES_VRAM = 0x2000;
enum BgTile : u16 { T_BLANK, T_FLOOR, T_GRASS, T_GROUND, T_TILLED, T_SEEDS, T_WET, T_WET_SEEDS, T_DOOR,
                    T_WALL, T_RIPE, T_BIN, T_SPROUT, T_WET_SPROUT, T_COUNT };

// Metatiles (1 x 1 cells) of the world and the codes they leave. The hoe draws 23, the turnip
// seeds 28; the watered codes are drawn by their tile-table entry's byte 0.
constexpr u8 C_TILLED = STANDIN_TILLED, C_TILLED_WET = STANDIN_TILLED_WET;
constexpr u8 C_SEEDS = STANDIN_SOWN, C_SEEDS_WET = STANDIN_SOWN_WET;
constexpr u8 C_SPROUT = STANDIN_SPROUT, C_SPROUT_WET = STANDIN_SPROUT_WET;
constexpr u16 M_GROUND = 1, M_GRASS = 2, M_WET = 3, M_WET_SEEDS = 4, M_RIPE = 5, M_BIN = 6, M_TILLED = 23;
constexpr u16 M_SPROUT = 7, M_WET_SPROUT = 8;
constexpr u16 M_SEEDS = 28;
// The bin's tile sequence on the farm (shown when something is shipped).
constexpr u8 SEQ_BIN_FARM = 36;
// The ripe turnip lying on the farm: its item, the price it ships for.
constexpr u8 TURNIP_VALUE = STANDIN_TURNIP_VALUE;
constexpr u8 M_SEEDS_OFF = 235;  // out of season

// The picture set-up of the field maps, column by column (see the stand-in's set-up table):
// sprites 16/32 pixels with their tiles at VRAM $0000 (where the sprite-tile cache puts them),
// mode 1, BG1's 64 x 64 tile map at $6000 with its tiles at $2000, BG2 at $7000, BG3's 32 x 64
// map at $7800 (the message window in its top screen, shown by the open window's scroll; the closed
// scroll of 256 shows the empty lower screen) and tiles at $4000; BG1, BG2, BG3 and the sprites on
// the main screen.
constexpr std::array<u8, 24> FIELD_SETUP = {
    0x60, 0x09, 0x63, 0x70, 0x7A, 0x7C, 0x22, 0x04, 0x17, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

constexpr u16 rgb(u16 r, u16 g, u16 b) {
    return standin_rgb(r, g, b);
}

std::vector<u8> bg_tiles() {
    std::vector<u8> out;
    standin_put_tile(out, [](u32, u32) { return u8{0}; });
    standin_put_tile(out, [](u32 x, u32 y) { return u8(x == 0 || y == 0 ? 2 : 1); });           // floor boards
    standin_put_tile(out, [](u32 x, u32 y) { return u8((x + 2 * y) % 5 == 0 ? 4 : 3); });       // grass
    standin_put_tile(out, [](u32 x, u32 y) { return u8((x * 3 + y * 5) % 7 == 0 ? 6 : 5); });   // ground
    standin_put_tile(out, [](u32, u32 y) { return u8(y % 3 == 0 ? 6 : 7); });                   // tilled rows
    standin_put_tile(out, [](u32 x, u32 y) { return u8(x % 4 == 1 && y % 3 == 1 ? 8 : y % 3 == 0 ? 6 : 7); });
    standin_put_tile(out, [](u32, u32 y) { return u8(y % 3 == 0 ? 9 : 10); });                  // wet rows
    standin_put_tile(out, [](u32 x, u32 y) { return u8(x % 4 == 1 && y % 3 == 1 ? 8 : y % 3 == 0 ? 9 : 10); });
    standin_put_tile(out, [](u32 x, u32) { return u8(x % 4 == 0 ? 12 : 11); });                 // door
    standin_put_tile(out, [](u32 x, u32 y) { return u8((x + y) % 8 == 0 ? 14 : 13); });         // wall
    standin_put_tile(out, [](u32 x, u32 y) { return u8(x > 1 && x < 6 && y > 1 && y < 6 ? 15 : y % 3 == 0 ? 6 : 7); });
    standin_put_tile(out, [](u32 x, u32 y) { return u8(y == 0 || x == 0 || x == 7 ? 12 : 2); });  // bin
    standin_put_tile(out, [](u32 x, u32 y) { return u8(x % 4 == 1 && y > 1 ? 8 : y % 3 == 0 ? 6 : 7); });   // sprouts
    standin_put_tile(out, [](u32 x, u32 y) { return u8(x % 4 == 1 && y > 1 ? 8 : y % 3 == 0 ? 9 : 10); });
    return out;
}

// The background palette's first row (the others stay black) and the sprites' first row.
constexpr std::array<u16, 16> BG_COLOURS = {
    rgb(0, 0, 0),     rgb(22, 14, 6),  rgb(14, 8, 3),   rgb(6, 20, 4),  rgb(10, 26, 6), rgb(18, 12, 6),
    rgb(12, 8, 4),    rgb(14, 9, 4),   rgb(4, 20, 2),   rgb(8, 6, 4),   rgb(6, 4, 3),   rgb(20, 6, 4),
    rgb(12, 4, 2),    rgb(24, 22, 18), rgb(18, 16, 12), rgb(31, 31, 31),
};
constexpr std::array<u16, 16> OBJ_COLOURS = {
    rgb(0, 0, 0),    rgb(31, 24, 18), rgb(4, 8, 24),  rgb(24, 4, 4),   rgb(4, 4, 4),   rgb(31, 31, 31),
    rgb(20, 14, 8),  rgb(10, 20, 10), rgb(26, 22, 4), rgb(14, 14, 14), rgb(28, 12, 20), rgb(8, 16, 28),
    rgb(16, 10, 4),  rgb(30, 20, 10), rgb(6, 12, 6),  rgb(2, 2, 2),
};

void put_palette(RomBuilder& rom, u8 number, const std::array<u16, 16>& first_row) {
    const u32 at = PALETTES + 256u * (number - 1);
    for (u32 i = 0; i < 128; ++i) romb_put16(rom, at + 2 * i, i < 16 ? first_row[i] : 0);
    romb_put24(rom, PAL_POINTER_TABLE + 3u * number, at);
}

// Metatile n, one cell showing background tile t (palette 0), leaving code `code` (0: the cell keeps
// its code).
void put_metatile(RomBuilder& rom, u16 n, u16 t, u8 code) {
    standin_put_metatile(rom, n, {t, t, t, t}, code);
}

bool in_rect(u32 c, u32 r, u16 c0, u16 c1, u16 r0, u16 r1) {
    return c >= c0 && c <= c1 && r >= r0 && r <= r1;
}

void add_picture_setup(RomBuilder& rom) {
    for (u32 c = 0; c < FIELD_SETUP.size(); ++c)
        romb_put8(rom, VDMA_SETUP_TABLE + 11 * c + STANDIN_WORLD_SETUP, FIELD_SETUP[c]);
}

void add_palettes(RomBuilder& rom) {
    put_palette(rom, PAL_BG, BG_COLOURS);
    put_palette(rom, PAL_OBJ, OBJ_COLOURS);
    for (u8 map : {u8{0}, u8{1}, u8{2}, u8{3}, HOUSE}) {
        for (u32 b = 0; b < 6; ++b) romb_put8(rom, PAL_TOD_TABLE + 6u * map + b, PAL_BG);
        romb_put8(rom, PAL_OBJ_TABLE + 2u * map, PAL_OBJ);
        romb_put8(rom, PAL_OBJ_TABLE + 2u * map + 1, PAL_OBJ);
    }
    // The season colours patched over the sprites' palette: the sprites' own.
    for (u32 e = 0; e < 16; ++e)
        for (u32 k = 0; k < 3; ++k) romb_put16(rom, PAL_SEASON_COLOURS + 6 * e + 2 * k, OBJ_COLOURS[13 + k]);
}

void add_scenes(RomBuilder& rom, u32& cursor) {
    srom_default(rom);

    const u32 tiles = srom_put(rom, cursor, srom_pack(bg_tiles()));

    SromScene house = standin_room_scene();
    house.gfx = {{BG_TILES_VRAM, tiles}};
    const std::vector<u8> house_image = standin_map_image(16, 14, 64, [](u32 c, u32 r) {
        if (r == STANDIN_HOUSE_DOOR_ROW && c >= STANDIN_HOUSE_DOOR_FIRST_COL && c <= STANDIN_HOUSE_DOOR_LAST_COL)
            return u16{T_DOOR};
        if (r == 0 || c == 0 || c == 15 || r >= STANDIN_HOUSE_DOOR_ROW) return u16{T_WALL};
        return u16{T_FLOOR};
    });
    house.maps = {{TILE_VRAM_MAP, srom_put(rom, cursor, srom_pack(house_image))}};
    srom_scene(rom, HOUSE, house);

    SromScene farm;
    farm.setup = STANDIN_WORLD_SETUP;
    farm.state = 0x0020;
    farm.width_class = 4;
    farm.class_b = 3;  // streams rows and columns as it scrolls
    farm.gfx = {{BG_TILES_VRAM, tiles}};
    const std::vector<u8> farm_image = standin_map_image(64, 64, 256, [](u32 c, u32 r) {
        if (r == STANDIN_FARM_DOOR_ROW && c >= STANDIN_FARM_DOOR_FIRST_COL && c <= STANDIN_FARM_DOOR_LAST_COL)
            return u16{T_DOOR};
        if (r < STANDIN_FARM_DOOR_ROW && c >= STANDIN_FARM_DOOR_FIRST_COL - 3 && c <= STANDIN_FARM_DOOR_LAST_COL + 3)
            return u16{T_WALL};
        if (r == STANDIN_BIN_ROW && (c == STANDIN_BIN_COL || c == STANDIN_BIN_COL + 1)) return u16{T_BIN};
        if (standin_shed_wall(c, r)) return u16{T_WALL};
        if (standin_shed_door_step(c, r)) return u16{T_DOOR};
        if (standin_shed_well(c, r)) return u16{T_WET};
        return u16{T_GRASS};
    });
    farm.maps = {{TILE_VRAM_MAP, srom_put(rom, cursor, srom_pack(farm_image))}};
    for (u8 season = 0; season < 4; ++season) srom_scene(rom, season, farm);
}


void add_tiles(RomBuilder& rom, u32& cursor) {
    const std::vector<u8> no_entries(1024, 0);
    const u32 house_info = srom_put(rom, cursor, no_entries);
    const u32 farm_info = srom_put(rom, cursor, no_entries);
    const u32 house_tiles = standin_put_tile_array(rom, cursor, 16, 16, 14, [](u32 c, u32 r) {
        if (r == STANDIN_HOUSE_DOOR_ROW && c >= STANDIN_HOUSE_DOOR_FIRST_COL && c <= STANDIN_HOUSE_DOOR_LAST_COL)
            return STANDIN_DOOR;
        if (r == 0 || c == 0 || c == 15 || r >= STANDIN_HOUSE_DOOR_ROW) return STANDIN_WALL;
        if (r == STANDIN_BED_ROW && c >= STANDIN_BED_FIRST_COL && c <= STANDIN_BED_LAST_COL) return STANDIN_BED;
        return STANDIN_FLOOR;
    });
    const u32 farm_tiles = standin_put_tile_array(rom, cursor, 64, 64, 64, [](u32 c, u32 r) {
        if (r == STANDIN_FARM_DOOR_ROW && c >= STANDIN_FARM_DOOR_FIRST_COL && c <= STANDIN_FARM_DOOR_LAST_COL)
            return STANDIN_DOOR;
        if (r < STANDIN_FARM_DOOR_ROW && c >= STANDIN_FARM_DOOR_FIRST_COL - 3 && c <= STANDIN_FARM_DOOR_LAST_COL + 3)
            return STANDIN_WALL;
        if (r == STANDIN_BIN_ROW && (c == STANDIN_BIN_COL || c == STANDIN_BIN_COL + 1)) return STANDIN_BIN;
        if (standin_shed_wall(c, r)) return STANDIN_WALL;
        if (standin_shed_door_step(c, r)) return STANDIN_SHED_DOOR;
        if (standin_shed_well(c, r)) return STANDIN_SHED_WELL;
        if (r == STANDIN_RIPE_ROW && c == STANDIN_RIPE_COL) return STANDIN_RIPE;
        if (in_rect(c, r, STANDIN_FIELD_FIRST_COL, STANDIN_FIELD_LAST_COL, STANDIN_FIELD_FIRST_ROW,
                    STANDIN_FIELD_LAST_ROW))
            return STANDIN_GROUND;
        return STANDIN_GRASS;
    });
    for (u8 season = 0; season < 4; ++season) trom_map(rom, season, farm_tiles, farm_info);
    trom_map(rom, HOUSE, house_tiles, house_info);

    // The house: the door is exit 0, the walls are solid (byte 2 bit 0). The farm: ground the hoe
    // works (byte 1 bit 1), tilled ground the seeds (bit 5) and the can (bit 4) work, sown ground
    // the can works; the door step is exit 1.
    trom_info(rom, house_info, STANDIN_FLOOR, {0, 0, 0, 0xFF});
    trom_info(rom, house_info, STANDIN_DOOR, {0, 0, 0, 0xFF});
    trom_info(rom, house_info, STANDIN_WALL, {0, 0, 0x01, 0xFF});
    trom_info(rom, house_info, STANDIN_BED, {STANDIN_BED_INTERACTION, 0x01, 0x01, 0xFF});
    trom_info(rom, farm_info, STANDIN_WALL, {0, 0, 0x01, 0xFF});
    trom_info(rom, farm_info, STANDIN_GROUND, {M_GROUND, 0x02, 0, 0xFF});
    trom_info(rom, farm_info, STANDIN_GRASS, {M_GRASS, 0x00, 0, 0xFF});
    trom_info(rom, farm_info, C_TILLED, {M_TILLED, 0x30, 0, 0xFF});
    trom_info(rom, farm_info, C_TILLED_WET, {M_WET, 0x20, 0, 0xFF});
    trom_info(rom, farm_info, C_SEEDS, {M_SEEDS, 0x10, 0, 0xFF});
    trom_info(rom, farm_info, C_SEEDS_WET, {M_WET_SEEDS, 0x00, 0, 0xFF});
    trom_info(rom, farm_info, C_SPROUT, {M_SPROUT, 0x10, 0, 0xFF});
    trom_info(rom, farm_info, C_SPROUT_WET, {M_WET_SPROUT, 0x00, 0, 0xFF});
    trom_info(rom, farm_info, STANDIN_DOOR, {1, 0, 0, 0xFF});
    trom_info(rom, farm_info, STANDIN_BIN, {0, 0, 0x01, 0xFF});
    trom_info(rom, farm_info, STANDIN_RIPE, {M_RIPE, 0x80, 0, 0xFF});  // a pick-up spot
    for (u8 season = 0; season < 4; ++season) trom_pickup(rom, STANDIN_RIPE, season, STANDIN_TURNIP);
    trom_exit(rom, 0, 0, 0, 0x01, STANDIN_FARM_ENTRY_X, STANDIN_FARM_ENTRY_Y);
    trom_exit(rom, 1, HOUSE, 0, 0x00, STANDIN_HOUSE_ENTRY_X, STANDIN_HOUSE_ENTRY_Y);

    put_metatile(rom, M_GROUND, T_GROUND, 0);
    put_metatile(rom, M_GRASS, T_GRASS, 0);
    put_metatile(rom, M_WET, T_WET, 0);
    put_metatile(rom, M_WET_SEEDS, T_WET_SEEDS, 0);
    put_metatile(rom, M_SPROUT, T_SPROUT, 0);
    put_metatile(rom, M_WET_SPROUT, T_WET_SPROUT, 0);
    put_metatile(rom, M_RIPE, T_RIPE, STANDIN_RIPE);
    put_metatile(rom, M_BIN, T_BIN, STANDIN_BIN);
    put_metatile(rom, M_TILLED, T_TILLED, C_TILLED);
    put_metatile(rom, M_SEEDS, T_SEEDS, C_SEEDS);
    put_metatile(rom, M_SEEDS_OFF, T_SEEDS, C_SEEDS);
    // The bin's sequence: the bin drawn again for a few frames.
    const u32 seq = cursor;
    u32 at = trom_seq_step(rom, seq, M_BIN, 16 * STANDIN_BIN_COL, 16 * STANDIN_BIN_ROW, 8);
    at = trom_seq_step(rom, at, M_BIN, 16 * STANDIN_BIN_COL + 16, 16 * STANDIN_BIN_ROW, 8);
    cursor = trom_seq_end(rom, at);
    trom_seq(rom, SEQ_BIN_FARM, seq);

    // The seeds' sweep: the nine cells around the player, row by row.
    for (u32 k = 0; k < 9; ++k) {
        romb_put16(rom, TOOL_AREA_OFFSETS + 4 * k, static_cast<u16>(static_cast<i16>(k % 3) - 1));
        romb_put16(rom, TOOL_AREA_OFFSETS + 4 * k + 2, static_cast<u16>(static_cast<i16>(k / 3) - 1));
    }
    for (u8 mask = 0; mask < 16; ++mask) trom_join(rom, mask, static_cast<u8>(mask + 1));
    trom_masks(rom, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
}

// Sprite tiles (16 x 16, 4 bits a pixel) in the sprite graphics, by number: the player's head and
// body, the villager's head and body.
enum SpriteTile : u16 { S_NONE, S_PLAYER_HEAD, S_PLAYER_BODY, S_VILLAGER_HEAD, S_VILLAGER_BODY, S_TURNIP };


// Animation `anim`: a head above a body.
void put_figure_anim(RomBuilder& rom, u32& at, u16 anim, u16 head, u16 body) {
    standin_put_held_anim(rom, at, anim, {2, static_cast<u8>(head), 0, static_cast<u8>(-8), static_cast<u8>(-24), 0,
                                  static_cast<u8>(body), 0, static_cast<u8>(-8), static_cast<u8>(-8), 0});
}

void add_sprites(RomBuilder& rom) {
    wrom_sprite_tables(rom);
    auto round = [](u32 x, u32 y, u8 fill, u8 edge) {
        const i32 dx = 2 * static_cast<i32>(x) - 15, dy = 2 * static_cast<i32>(y) - 15;
        const i32 d = dx * dx + dy * dy;
        return u8(d > 225 ? 0 : d > 150 ? edge : fill);
    };
    standin_put_sprite_tile(rom, S_PLAYER_HEAD, [&](u32 x, u32 y) { return y < 5 ? u8(x > 3 && x < 12 ? 12 : 0) : round(x, y, 1, 4); });
    standin_put_sprite_tile(rom, S_PLAYER_BODY, [](u32 x, u32 y) { return u8(x < 2 || x > 13 ? 0 : y < 10 ? 2 : 11); });
    standin_put_sprite_tile(rom, S_VILLAGER_HEAD, [&](u32 x, u32 y) { return y < 4 ? u8(8) : round(x, y, 1, 4); });
    standin_put_sprite_tile(rom, S_VILLAGER_BODY, [](u32 x, u32) { return u8(x < 2 || x > 13 ? 0 : 3); });
    standin_put_sprite_tile(rom, S_TURNIP, [&](u32 x, u32 y) { return y < 6 ? u8(x > 5 && x < 10 ? 7 : 0) : round(x, y, 5, 10); });
    u32 at = SPRITE_STEPS;
    for (u16 facing = 0; facing < 4; ++facing)
        put_figure_anim(rom, at, static_cast<u16>(STANDIN_PLAYER_ANIM + facing), S_PLAYER_HEAD, S_PLAYER_BODY);
    for (u16 facing = 0; facing < 4; ++facing)
        put_figure_anim(rom, at, static_cast<u16>(STANDIN_VILLAGER_ANIM + facing), S_VILLAGER_HEAD, S_VILLAGER_BODY);
    // Animation 0 is what the poses over the heart thresholds name (the tools' poses among them: their
    // pose-table entries read 0): the player's figure, held, so that such a pose plays out at once
    // instead of stepping through whatever lies at $86:0000 (the work RAM's mirror).
    put_figure_anim(rom, at, 0, S_PLAYER_HEAD, S_PLAYER_BODY);
    // The turnip: one piece, held; every variant of its graphics list shows it.
    standin_put_held_anim(rom, at, STANDIN_TURNIP_ANIM, {1, S_TURNIP, 0, static_cast<u8>(-8), static_cast<u8>(-8), 0});
    const u32 list = at;
    for (u32 v = 0; v < 12; ++v) {
        romb_put16(rom, list + 3 * v, STANDIN_TURNIP_ANIM);
        romb_put8(rom, list + 3 * v + 2, 0);
    }
    at += 36;
    romb_put24(rom, ITEM_GFX_LISTS + 3u * STANDIN_TURNIP, list);
    romb_put8(rom, ITEM_LIFT_TILE + STANDIN_TURNIP, C_TILLED);  // lifted: tilled ground stays
    romb_put8(rom, ITEM_TILE_VALUE + 2u * STANDIN_TURNIP, STANDIN_RIPE);
    romb_put8(rom, ITEM_TILE_VALUE + 2u * STANDIN_TURNIP + 1, TURNIP_VALUE);

    // Every pose of the player shows the player's figure (by the pose's facing, its number mod 4);
    // poses 72-85 lie over the heart thresholds and are left to them.
    for (u32 p = 0; p < POSE_COUNT; ++p) {
        if (p >= POSE_HEARTS_FIRST && p <= POSE_HEARTS_LAST) continue;
        romb_put16(rom, SPR_POSE_TABLE + 3 * p, static_cast<u16>(STANDIN_PLAYER_ANIM + p % 4));
        romb_put8(rom, SPR_POSE_TABLE + 3 * p + 2, 0);
    }
}

constexpr u32 VILLAGER_TABLE = 0x84E000, VILLAGER_SCRIPT = 0x84E010, HOUSE_INTRO_SCRIPT = 0x84E040;
constexpr u32 PET_TABLE = 0x84E100, PET_SCRIPTS = 0x84E110;
constexpr u8 PET_GROUP = 12;
constexpr u32 VISITOR_TABLE = 0x84E200, VISITOR_SCRIPTS = 0x84E260;

// The opcodes of the stand-in's scripts.
constexpr u8 OP_MOTION = 13, OP_END = 16, OP_JUMP = 18, OP_WAIT = 19, OP_PLACE = 26, OP_MESSAGE = 28,
             OP_ON_TALK = 30, OP_WANDER = 34, OP_BIT_SET = 35, OP_REMOVE_ACTOR = 37;

// The farm's story after the first day: on the second day's first visit the farm's population
// starts the pet's arrival (group 12 script 0, marking w_event_flags word 7 bit 5), on every later
// visit script 1 until the pet is owned (word 7 bit 7). The stand-in's pet never comes: both scripts
// end at once (an owned pet would bring its own actor scripts, which the stand-in does not have).
void add_pet(WorldRom& w) {
    wrom_group(w, PET_GROUP, PET_TABLE);
    wrom_script_at(w, PET_GROUP, 0, PET_SCRIPTS, {OP_END});
    wrom_script_at(w, PET_GROUP, 1, PET_SCRIPTS, {OP_END});
}

// The five-o'clock visitor: at 17:00 on the farm the clock spawns group 0 script 38 in slot 6 and
// holds until the visitor has arrived (w_event_flags word 0 bit 11); it then opens its notice
// (message 794 when something was shipped today, else 795) and starts script 39 in the same slot.
// Script 38 places the visitor (the villager's figure) right of the field on its second row, walks it
// STANDIN_VISITOR_WALK pixels left, marks the arrival and stands; script 39 walks it back the same
// way and frees it with its sprite.
void add_visitor(WorldRom& w, u16 standing) {
    constexpr u8 VISITOR_GROUP = 0, ARRIVED_BIT = 11;
    const u32 stand = VISITOR_SCRIPTS + 18;
    wrom_group(w, VISITOR_GROUP, VISITOR_TABLE);
    wrom_script_at(w, VISITOR_GROUP, STANDIN_VISITOR_ARRIVE_SCRIPT, VISITOR_SCRIPTS,
                   {OP_PLACE, wrom_lo(STANDIN_VISITOR_X), wrom_hi(STANDIN_VISITOR_X), wrom_lo(STANDIN_VISITOR_Y),
                    wrom_hi(STANDIN_VISITOR_Y), wrom_lo(standing), wrom_hi(standing), 3,
                    OP_MOTION, static_cast<u8>(-1), 0, STANDIN_VISITOR_WALK, 1,
                    OP_BIT_SET, wrom_lo(w_event_flags), wrom_hi(w_event_flags), 0x7F, ARRIVED_BIT,
                    OP_WAIT, 60, 0,  // stand
                    OP_JUMP, wrom_lo(stand), wrom_hi(stand)});
    wrom_script_at(w, VISITOR_GROUP, STANDIN_VISITOR_LEAVE_SCRIPT, VISITOR_SCRIPTS + 32,
                   {OP_MOTION, 1, 0, STANDIN_VISITOR_WALK, 1, OP_REMOVE_ACTOR, STANDIN_VISITOR_SLOT, OP_END});
    standin_text_message(*w.rom, STANDIN_VISITOR_SHIPPED_MESSAGE, {"Your goods are", "on their way"});
    standin_text_message(*w.rom, STANDIN_VISITOR_SHIPPED_MESSAGE + 1, {"Nothing in the", "bin today"});
}

// The villager: on the farm while a new game's first farm visit is under way (the farm's population
// starts group 10 script 2 in slot 0 until w_event_flags word 7 bit 0 is set). The script places
// the villager, lets it wander to and fro and, each time the player talks to it, opens its message
// and goes on wandering. The message and the text engine's tables come from the text ROM builder.
// The house starts group 10 script 0 on every entry until the same bit is set (a new game's first
// day): in the world alone it ends at once (the front end's introduction asks for the player's
// name there, standin_front.h).
void add_villager(RomBuilder& rom) {
    WorldRom w = wrom_new(rom);
    w.b3_next = 0xB38000;
    const u16 standing = wrom_anim_table(w, {{{STANDIN_VILLAGER_ANIM, 0}, {STANDIN_VILLAGER_ANIM + 1, 0},
                                              {STANDIN_VILLAGER_ANIM + 2, 0}, {STANDIN_VILLAGER_ANIM + 3, 0}}});
    wrom_group(w, STANDIN_VILLAGER_GROUP, VILLAGER_TABLE);
    const u32 loop = VILLAGER_SCRIPT + 15, talk = VILLAGER_SCRIPT + 21;
    wrom_script_at(w, STANDIN_VILLAGER_GROUP, STANDIN_VILLAGER_SCRIPT, VILLAGER_SCRIPT,
                   {OP_PLACE, wrom_lo(STANDIN_VILLAGER_X), wrom_hi(STANDIN_VILLAGER_X), wrom_lo(STANDIN_VILLAGER_Y),
                    wrom_hi(STANDIN_VILLAGER_Y), wrom_lo(standing), wrom_hi(standing), 0,
                    OP_WANDER, STANDIN_VILLAGER_RANGE, STANDIN_VILLAGER_RANGE, 2, wrom_lo(standing), wrom_hi(standing), 12,
                    OP_ON_TALK, wrom_lo(talk), wrom_hi(talk),  // loop
                    OP_JUMP, wrom_lo(loop), wrom_hi(loop),
                    OP_MESSAGE, wrom_lo(STANDIN_VILLAGER_MESSAGE), wrom_hi(STANDIN_VILLAGER_MESSAGE), 0,  // talk
                    OP_JUMP, wrom_lo(loop), wrom_hi(loop)});
    wrom_script_at(w, STANDIN_VILLAGER_GROUP, STANDIN_HOUSE_INTRO_SCRIPT, HOUSE_INTRO_SCRIPT, {OP_END});
    for (u16 n = 0; n < 16; ++n) romb_put16(rom, ASCR_MASKS_SET + 2u * n, static_cast<u16>(1u << n));
    add_pet(w);
    text_rom_add(rom);
    add_visitor(w, standing);
    standin_text_message(rom, STANDIN_VILLAGER_MESSAGE, {"Hello"});
    standin_text_question(rom, STANDIN_BED_SAVE_MESSAGE, {"Go to bed and", "save the diary"});
    standin_text_question(rom, STANDIN_BED_SLEEP_MESSAGE, {"Sleep without", "saving"});
}

void add_music(RomBuilder& rom) {
    mrom_add(rom);
    // The new day picks the morning's music with its night map before it wakes the player in the
    // house: that map plays the house's track.
    for (u8 map : {u8{0}, u8{1}, u8{2}, u8{3}, HOUSE, DAY_NIGHT_MAP}) mrom_map_track(rom, map, MROM_TRACK_A);
    for (u8 t : {POP_JINGLE_E10_7, POP_JINGLE_E10_8}) mrom_track_like_a(rom, t);  // the house's jingles
}

}  // namespace

SromScene standin_room_scene() {
    SromScene scene;
    scene.setup = STANDIN_WORLD_SETUP;
    scene.state = 0x0020;  // the clock runs
    scene.width_class = 1;
    scene.class_b = 0;
    scene.camera[0] = scene.camera[1] = scene.camera[2] = scene.camera[3] = 0;
    return scene;
}

void standin_rom_add_world(RomBuilder& rom) {
    u32 cursor = DATA_FIRST;
    add_picture_setup(rom);
    add_palettes(rom);
    add_scenes(rom, cursor);
    add_tiles(rom, cursor);
    add_sprites(rom);
    add_villager(rom);
    add_music(rom);
    standin_rom_add_shed(rom);
    standin_rom_add_text(rom, PAL_BG);
    if (cursor > DATA_END) {
        std::fprintf(stderr, "stand-in world: the data ran past $%06X\n", DATA_END);
        std::abort();
    }
}
