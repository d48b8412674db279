// The stand-in cartridge's front end.
//
// Free room of the stand-in image this file fills (bank $84 from $84:F000 is the front end's):
//   $84:F000-$84:F0FE  the actor scripts' group table (groups 0-84), shared by every part
//   $84:F100-$84:F1FF  the front end's script tables: group 9 at $84:F100, group 71 at $84:F140
//   $84:F200-$84:F2FF  the front end's scripts (the house's introduction among them, its entry in the
//                      world's table of the villager's group)
//   $BC:8000-...       the front end's packed pictures (graphics and tile maps)
//   $86:C500-$86:C5FF  the name entry's cursor animation; sprite tile 49 (first sprite sheet) its arrow
// The game's tables it writes at their game addresses: the directory at $84:94CD, the name entry's
// grid of page 0 and its letter places, silence as the music of scenes 91-95, the scene loader's row tables and diary
// panel rows (scene_rom.h), the records of scenes 91-94, the whole palettes at $A9:D800 (title),
// $A9:DA00 (opening picture) and $A9:8C00 (diary screens and name entry), the sprites' colours of the
// name entry at $A9:DE00, the title's palette-animation streams at $82:F2A4-$82:F300, the diary
// frame's runs, panel places and years' suffixes ($82:F258-$82:F2D7), the seasons' names
// ($82:8AD9), the name entry's block run and letter places ($82:EB49-$82:EB56) and the record of
// scene 95.
//
// The pictures. Each front-end scene sends one sheet of 4-bit tiles (tile c, 1-15, a solid square of
// colour c; the title menu's sheet has its words' letters after them) and one 64 x 64 tile map,
// each twice: the tiles to VRAM $0000 and $2000 and the map to $6000 and $7000, so that BG1 shows
// the picture whichever of the stand-in's picture set-ups (its neutral one, or the field maps' one
// with BG1's map at $6000 and its tiles at $2000) is in force.
// Only the map's top-left screen is drawn on; the others stay tile 0, which is clear.
#include "tests/support/standin_front.h"

#include <array>
#include <span>
#include <string_view>

#include "game/engine/palette.h"
#include "game/engine/snd_request.h"
#include "game/flow/menu.h"
#include "game/flow/scene.h"
#include "game/flow/scripted_scene.h"
#include "game/farm/weather.h"
#include "game/flow/front_draw.h"
#include "game/flow/diary.h"
#include "game/flow/text.h"
#include "game/flow/title.h"
#include "game/world/actor.h"
#include "tests/support/music_rom.h"
#include "tests/support/scene_rom.h"
#include "tests/support/standin_draw.h"
#include "tests/support/standin_text.h"
#include "tests/support/standin_world.h"
#include "tests/support/world_rom.h"

// The stand-in world's scripts (world_rom.h) go into the same group table.
static_assert(STANDIN_SCRIPT_GROUPS == WROM_GROUP_TABLE);

namespace {

constexpr u8 OP_DESTINATION = 6, OP_END = 16, OP_WAIT = 19, OP_BRANCH_BYTE_EQ = 21, OP_BIT_SET = 35,
             OP_STORE_BYTE = 71;

constexpr u8 OPENING_GROUP = 9;
constexpr u32 OPENING_TABLE = 0x84F100, SCENE_TABLE = 0x84F140;
constexpr u32 OPENING_SCRIPT = 0x84F200, SCENE_SCRIPT = 0x84F220, HOUSE_INTRO_SCRIPT = 0x84F240;

// Group `group`'s script table at `table`: every script of `scripts` is `code`, placed at `at`.
void front_scripts(RomBuilder& rom, u8 group, u32 table, std::span<const u8> scripts, u32 at, std::span<const u8> code) {
    standin_script_group(rom, group, table);
    for (u8 n : scripts) romb_put16(rom, table + 2u * n, static_cast<u16>(at));
    romb_put_bytes(rom, at, code);
}

// The opening scene: it ends itself after a second.
void front_opening_script(RomBuilder& rom) {
    const u8 opening[] = {0};
    const u8 code[] = {OP_WAIT, 60, 0, OP_STORE_BYTE, 0x5C, 0x1F, 0x7F, 0x04, OP_END};
    front_scripts(rom, OPENING_GROUP, OPENING_TABLE, opening, OPENING_SCRIPT, code);
}

// The story introduction and the attract demo: group 71's scripts enter the farm and end the scene
// 120 frames later.
void front_scene_scripts(RomBuilder& rom) {
    std::array<u8, 1 + SCENE_DEMO_PARAMS.size()> scripts{SCENE_INTRO_SCRIPT};
    for (u32 v = 0; v < SCENE_DEMO_PARAMS.size(); ++v) scripts[1 + v] = SCENE_DEMO_PARAMS[v];
    const u8 code[] = {OP_DESTINATION, 0, OP_WAIT, 120, 0, OP_STORE_BYTE, 0x5C, 0x1F, 0x7F, 0x04, OP_END};
    front_scripts(rom, SCENE_SCRIPT_GROUP, SCENE_TABLE, scripts, SCENE_SCRIPT, code);
}

// The house's introduction on a new game's first day (script STANDIN_HOUSE_INTRO_SCRIPT of the
// villager's group, which the world alone ends at once): while the player has no name (its first
// letter blank), it asks for one as the game does, w_name_target 0 and bit 13 of w_state_flags, and
// the frame loop opens the name entry; the entry's exit loads the house anew, which starts the
// introduction again, and with a name it ends.
void front_house_intro(RomBuilder& rom) {
    const u32 table = romb_get24(rom, STANDIN_SCRIPT_GROUPS + 3u * STANDIN_VILLAGER_GROUP);
    romb_put16(rom, table + 2u * STANDIN_HOUSE_INTRO_SCRIPT, static_cast<u16>(HOUSE_INTRO_SCRIPT));
    constexpr u16 ASK = static_cast<u16>(HOUSE_INTRO_SCRIPT + 8);
    const u8 code[] = {OP_BRANCH_BYTE_EQ, wrom_lo(w_player_name), wrom_hi(w_player_name), 0x7E, DIARY_GLYPH_BLANK,
                       wrom_lo(ASK), wrom_hi(ASK), OP_END,
                       OP_STORE_BYTE, wrom_lo(w_name_target), wrom_hi(w_name_target), 0x7E, 0,  // ask
                       OP_BIT_SET, wrom_lo(w_state_flags), wrom_hi(w_state_flags), 0x7E, 13, OP_END};
    romb_put_bytes(rom, HOUSE_INTRO_SCRIPT, code);
}

// The name-entry screen's grid: page 0 has a letter (cell 0, Right to the end) and the end (cell 1,
// Left back), the cursor beside the letter K and the word END of the screen's picture. The name's
// four letters are every second glyph cell of a line of background 3 (tiles from VRAM $4000, laid
// out as the message canvas lays a line: upper tiles at $5000 + 8 c, lower tiles 128 words further),
// which the screen's block run shows in rows 8 and 9 from column 8, in palette 7 with priority (the
// window's colours, as on the diary screens).
constexpr u16 NAME_TEXT_TILES = 0x5000, NAME_TEXT_MAP = 0x7800 + 32 * 8 + 8;
constexpr u8 NAME_CURSOR_Y = 132, NAME_CURSOR_X[2] = {36, 100};

void front_name_entry(RomBuilder& rom) {
    const NameGridCell cells[] = {{NAME_CURSOR_X[0], NAME_CURSOR_Y, 0, 0, 1, 1, STANDIN_NAME_LETTER, 0},
                                  {NAME_CURSOR_X[1], NAME_CURSOR_Y, 1, 1, 0, 0, 0, NAME_KIND_END}};
    for (u32 n = 0; n < 2; ++n)
        romb_put_bytes(rom, NAME_GRID_TABLES[0] + 8 * n, {reinterpret_cast<const u8*>(&cells[n]), sizeof(NameGridCell)});
    for (u32 p = 0; p < NAME_LETTERS; ++p)
        romb_put16(rom, NAME_LETTER_VRAM + 2 * p, static_cast<u16>(NAME_TEXT_TILES + 8 + 16 * p));
    romb_put16(rom, FRONT_NAME_RUN_VRAM, NAME_TEXT_MAP);
    romb_put16(rom, FRONT_NAME_RUN_TILE, static_cast<u16>(0x2000 | 7 << 10 | (NAME_TEXT_TILES - 0x4000) / 8));
    romb_put16(rom, FRONT_NAME_RUN_COUNT, 8);
}

// ---- The pictures ----

constexpr u32 FRONT_DATA = 0xBC8000;
constexpr u8 SCENE_DIARY = 94, SCENE_NAME_ENTRY = 95;
constexpr u16 CGRAM_DIARY = 0x8C00;
constexpr u16 TILE_VRAM[2] = {0x0000, 0x2000}, MAP_VRAM[2] = {0x6000, 0x7000};
constexpr u8 WIDTH_CLASS_64 = 2;  // rows of 64 tile words

// The rows of a screen a picture covers: the screen shows pixel lines 1-224 of the map at a scroll
// of 0 (the picture processor's line 0 is never shown), so the bottom line shows row 28's top.
constexpr u32 SCREEN_ROWS = 32;

// A tile map of 64 x 64 words; (x, y) within the top-left screen.
struct FrontMap {
    std::array<u16, 64 * 64> words{};
    void put(u32 x, u32 y, u8 colour, u8 palette) { words[64 * y + x] = static_cast<u16>(colour | palette << 10); }
    void fill(u32 x0, u32 y0, u32 w, u32 h, u8 colour, u8 palette) {
        for (u32 y = y0; y < y0 + h; ++y)
            for (u32 x = x0; x < x0 + w; ++x) put(x, y, colour, palette);
    }
};

// Letters of 3 x 5 squares, a row of bits (bit 2 the left square) per line.
constexpr std::array<std::array<u8, 5>, 26> LETTERS = {{
    {7, 5, 7, 5, 5}, {6, 5, 6, 5, 6}, {7, 4, 4, 4, 7}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7}, {7, 4, 6, 4, 4},
    {7, 4, 5, 5, 7}, {5, 5, 7, 5, 5}, {7, 2, 2, 2, 7}, {1, 1, 1, 5, 7}, {5, 5, 6, 5, 5}, {4, 4, 4, 4, 7},
    {5, 7, 7, 5, 5}, {7, 5, 5, 5, 5}, {7, 5, 5, 5, 7}, {7, 5, 7, 4, 4}, {7, 5, 5, 7, 1}, {7, 5, 6, 5, 5},
    {7, 4, 7, 1, 7}, {7, 2, 2, 2, 2}, {5, 5, 5, 5, 7}, {5, 5, 5, 5, 2}, {5, 5, 7, 7, 5}, {5, 5, 2, 5, 5},
    {5, 5, 7, 2, 2}, {7, 1, 2, 4, 7},
}};

// `text` (capitals and blanks) in squares of `colour`, its top-left square at (x, y).
void front_words(FrontMap& map, u32 x, u32 y, const char* text, u8 colour, u8 palette) {
    for (; *text != 0; ++text, x += 4) {
        if (*text < 'A' || *text > 'Z') continue;
        for (u32 row = 0; row < 5; ++row)
            for (u32 col = 0; col < 3; ++col)
                if (LETTERS[static_cast<u32>(*text - 'A')][row] >> (2 - col) & 1) map.put(x + col, y + row, colour, palette);
    }
}

// Tiles 0-15 of 4 bits a pixel: tile c is a square of colour c.
std::vector<u8> front_tiles() {
    std::vector<u8> tiles(32 * 16, 0);
    for (u32 c = 1; c < 16; ++c)
        for (u32 row = 0; row < 8; ++row)
            for (u32 plane = 0; plane < 4; ++plane)
                tiles[32 * c + (plane / 2) * 16 + 2 * row + plane % 2] = (c >> plane & 1) ? 0xFF : 0x00;
    return tiles;
}

// Scene `n`: the tiles of `sheet` (front_tiles() unless given) and `map`, both sent twice.
void front_scene(RomBuilder& rom, u32& cursor, u8 n, const FrontMap& map, const std::vector<u8>& sheet = front_tiles()) {
    const std::vector<u8> tiles = srom_pack(sheet);
    std::vector<u8> bytes(2 * map.words.size());
    for (u32 i = 0; i < map.words.size(); ++i) {
        bytes[2 * i] = static_cast<u8>(map.words[i]);
        bytes[2 * i + 1] = static_cast<u8>(map.words[i] >> 8);
    }
    const u32 gfx = srom_put(rom, cursor, tiles);
    const u32 packed = srom_put(rom, cursor, srom_pack(bytes));
    SromScene scene;
    scene.width_class = WIDTH_CLASS_64;
    for (u32 k = 0; k < 2; ++k) {
        scene.gfx.push_back({TILE_VRAM[k], gfx});
        scene.maps.push_back({MAP_VRAM[k], packed});
    }
    srom_scene(rom, n, scene);
}

// The title picture: a frame, the word and the two animated lines (colours 10 and 11 of palette 7).
FrontMap front_title_map() {
    FrontMap map;
    map.fill(0, 0, 32, SCREEN_ROWS, 2, 0);
    map.fill(1, 1, 30, 1, 1, 0);
    map.fill(1, 26, 30, 1, 1, 0);
    map.fill(4, 4, 24, 1, 10, 7);
    front_words(map, 7, 6, "TITLE", 3, 0);
    map.fill(4, 12, 24, 1, 11, 7);
    return map;
}

// The title with its menu: the three entries' bars in the colours their highlight channels animate
// (entry 0 colour 13 and entry 1 colour 15 of palette 7, entry 2 colour 9 of palette 2), each with
// its word (STANDIN_TITLE_WORDS) in the world's font, the letters' ink in the picture's dark colour
// 2 on the bar. The letters' tiles follow front_tiles() in `sheet`, two (upper and lower half) a
// letter.
FrontMap front_title_menu_map(std::vector<u8>& sheet) {
    constexpr struct {
        u8 colour, palette;
    } BARS[3] = {{13, 7}, {15, 7}, {9, 2}};
    constexpr u8 INK = 2;
    FrontMap map = front_title_map();
    sheet = front_tiles();
    for (u32 e = 0; e < STANDIN_TITLE_WORDS.size(); ++e) {
        const u32 row = STANDIN_TITLE_BAR_ROW + 3 * e;
        map.fill(STANDIN_TITLE_BAR_COL, row, STANDIN_TITLE_BAR_WIDTH, 2, BARS[e].colour, BARS[e].palette);
        const std::string_view word = STANDIN_TITLE_WORDS[e];
        for (u32 k = 0; k < word.size(); ++k) {
            if (word[k] == ' ') continue;
            const u16 glyph = text_glyph_of(word[k]);
            for (u32 half = 0; half < 2; ++half) {
                map.put(standin_title_word_col(e) + k, row + half, static_cast<u8>(sheet.size() / 32), BARS[e].palette);
                standin_put_tile(sheet, [&](u32 x, u32 y) {
                    return standin_glyph_pixel(glyph, x, y + 8 * half) == STANDIN_GLYPH_INK ? INK : BARS[e].colour;
                });
            }
        }
    }
    return map;
}

// The opening picture: stripes.
FrontMap front_opening_map() {
    FrontMap map;
    for (u32 y = 0; y < SCREEN_ROWS; ++y) map.fill(0, y, 32, 1, static_cast<u8>(4 + y / 4 % 2), 0);
    front_words(map, 11, 11, "OPEN", 3, 0);
    return map;
}

// The diary screens: the two diaries' panels in colour 6 of palettes 0 and 1, which their highlight
// channels animate.
FrontMap front_diary_map() {
    FrontMap map;
    map.fill(0, 0, 32, SCREEN_ROWS, 2, 0);
    map.fill(2, 4, 28, 8, 6, 0);
    map.fill(2, 16, 28, 8, 6, 1);
    return map;
}

// The name-entry screen: the word NAME, a panel behind the name's letters (background 3), the
// letter K and the word END of the grid.
FrontMap front_name_map() {
    FrontMap map;
    map.fill(0, 0, 32, SCREEN_ROWS, 2, 0);
    front_words(map, 8, 1, "NAME", 3, 0);
    map.fill(7, 7, 18, 4, 4, 0);
    front_words(map, 6, 14, "K", 3, 0);
    front_words(map, 14, 14, "END", 3, 0);
    return map;
}

// The name entry's cursor: animation NAME_CURSOR_ANIM, an arrow (sprite tile NAME_CURSOR_TILE) pointing
// right at the grid cell, in the sprites' palette 0 (CGRAM 128-143 from $A9:DE00: white, yellow and a
// dark outline).
constexpr u16 NAME_CURSOR_ANIM = 537, NAME_CURSOR_TILE = 49;
constexpr u32 NAME_CURSOR_STEPS = 0x86C500;
constexpr u16 SPRITE_CGRAM = 0xDE00;

void front_name_cursor(RomBuilder& rom) {
    standin_put_sprite_tile(rom, NAME_CURSOR_TILE, [](u32 x, u32 y) {
        const i32 dy = static_cast<i32>(y) - 7;
        const i32 tip = 14 - 2 * (dy < 0 ? -dy : dy);  // a triangle pointing right
        if (y > 14 || static_cast<i32>(x) > tip) return u8{0};
        return static_cast<i32>(x) == tip || x == 0 ? u8{3} : u8(x < 5 ? 2 : 1);
    });
    u32 at = NAME_CURSOR_STEPS;
    standin_put_held_anim(rom, at, NAME_CURSOR_ANIM,
                          {1, static_cast<u8>(NAME_CURSOR_TILE), 0, static_cast<u8>(-8), static_cast<u8>(-8), 0});
    for (u32 i = 0; i < 128; ++i) {
        const u32 c = i % 16;
        const u16 colour = c == 1 ? 0x7FFF : c == 2 ? 0x03FF : c == 3 ? 0x0842 : 0;
        romb_put16(rom, 0xA90000u | static_cast<u16>(SPRITE_CGRAM + 2 * i), colour);
    }
}

// A whole palette of 256 colours at $A9:hh00, also scene palette `number` (its first half, which
// the palette-animation uploads keep in CGRAM): colour c of palette p from `base`, colour 0 of each
// palette the backdrop, colours 1 and 3 white.
void front_palette(RomBuilder& rom, u8 number, u16 at, u16 backdrop, u16 base) {
    romb_put24(rom, PAL_POINTER_TABLE + 3u * number, 0xA90000u | at);
    for (u32 i = 0; i < 256; ++i) {
        const u32 c = i % 16;
        u16 colour = static_cast<u16>(base + 0x0421 * c);
        if (c == 0) colour = backdrop;
        if (c == 1 || c == 3) colour = 0x7FFF;
        romb_put16(rom, 0xA90000u | static_cast<u16>(at + 2 * i), static_cast<u16>(colour & 0x7FFF));
    }
}

// A palette-animation stream at $82:`at`: the colours in turn, each for `wait` + 1 frames, then
// from the start again.
void front_stream(RomBuilder& rom, u16 at, std::initializer_list<u16> colours, u8 wait) {
    u32 p = 0x820000u | at;
    for (u16 c : colours) {
        romb_put16(rom, p, c);
        romb_put8(rom, p + 2, wait);
        p += 3;
    }
    romb_put16(rom, p, 0xFFFE);
    romb_put24(rom, p + 2, 0x820000u | at);
}

// The diary screens' text on background 3 (tiles from VRAM $4000, tile map at $7800 in the neutral
// set-up), in the stand-in font of the world's text: four lines of 16 glyph cells laid out as the
// message canvas lays them (line L's upper tiles at $5000 + 256 L + 8 c, its lower tiles 128 words
// further), two in each diary's panel; the frame's runs show them (a run of 8 blocks a line, in
// palette 7 with priority; runs 4-7 repeat them). A diary's panel shows its name at cell 1 and its
// year with the year's suffix at cell 8 of its first line, its day at cell 1 and its season's name
// at cell 4 of its second. Colours 28-31 of the diary screens' palette are the window's.
constexpr u16 DIARY_TEXT_TILES = 0x5000, DIARY_TEXT_BG3_MAP = 0x7800;
constexpr u16 DIARY_TEXT_ENTRY = 0x2000 | 7 << 10;
constexpr std::array<u16, 4> DIARY_TEXT_ROWS = {6, 8, 18, 20};
constexpr u16 DIARY_TEXT_COL = 6;
constexpr std::array<u16, 4> DIARY_TEXT_COLOURS = {0, 0x5B9C, 0x31F1, 0x0C63};
constexpr std::array<const char*, 4> SEASON_NAMES = {"Spring", "Summer", "Fall", "Winter"};

void front_diary_text(RomBuilder& rom) {
    for (u16 k = 0; k < 8; ++k) {
        const u16 line = k % 4;
        romb_put16(rom, FRONT_DIARY_RUN_VRAM + 2 * k, static_cast<u16>(DIARY_TEXT_BG3_MAP + 32 * DIARY_TEXT_ROWS[line] + DIARY_TEXT_COL));
        romb_put16(rom, FRONT_DIARY_RUN_TILE + 2 * k, static_cast<u16>(DIARY_TEXT_ENTRY | ((DIARY_TEXT_TILES - 0x4000) / 8 + 32 * line)));
        romb_put16(rom, FRONT_DIARY_RUN_COUNT + 2 * k, 8);
    }
    for (u16 slot = 0; slot < 2; ++slot) {
        const u16 first = static_cast<u16>(DIARY_TEXT_TILES + 512 * slot), second = static_cast<u16>(first + 256);
        const u16 places[4] = {static_cast<u16>(first + 8), static_cast<u16>(first + 64), static_cast<u16>(second + 8),
                               static_cast<u16>(second + 32)};
        for (u32 i = 0; i < 4; ++i) romb_put16(rom, FRONT_PANEL_PLACES + 8 * slot + 2 * i, places[i]);
    }
    for (u32 y = 0; y < 16; ++y) {
        const char* suffix = y == 0 ? "st" : y == 1 ? "nd" : y == 2 ? "rd" : "th";
        for (u32 k = 0; k < 2; ++k) romb_put16(rom, FRONT_YEAR_SUFFIX + 4 * y + 2 * k, text_glyph_of(suffix[k]));
    }
    for (u32 season = 0; season < 4; ++season)
        for (u32 k = 0; k < 6; ++k) {
            const std::string_view name = SEASON_NAMES[season];
            romb_put16(rom, SEASON_WORDS + 16 * season + 2 * k, k < name.size() ? text_glyph_of(name[k]) : GLYPH_BLANK);
        }
    for (u32 c = 0; c < 4; ++c) romb_put16(rom, 0xA90000u | (CGRAM_DIARY + 2 * (28 + c)), DIARY_TEXT_COLOURS[c]);
}

// The scene loader's tables (srom_default) are the world's, which comes first.
void front_pictures(RomBuilder& rom) {
    u32 cursor = FRONT_DATA;
    front_scene(rom, cursor, TITLE_SCENE_PICTURE, front_title_map());
    std::vector<u8> menu_sheet;
    const FrontMap menu = front_title_menu_map(menu_sheet);
    front_scene(rom, cursor, TITLE_SCENE_MENU, menu, menu_sheet);
    front_scene(rom, cursor, TITLE_SCENE_OPENING, front_opening_map());
    front_scene(rom, cursor, SCENE_DIARY, front_diary_map());
    front_scene(rom, cursor, SCENE_NAME_ENTRY, front_name_map());
    front_name_cursor(rom);
    front_palette(rom, TITLE_PAL_PICTURE, TITLE_CGRAM_PICTURE, 0x2C00, 0x0842);
    front_palette(rom, TITLE_PAL_OPENING, TITLE_CGRAM_OPENING, 0x0010, 0x1084);
    front_palette(rom, MENU_SCENE_PALETTE, CGRAM_DIARY, 0x2500, 0x0421);
    front_diary_text(rom);
    // The menu's two lines shimmer, the highlighted entry blinks, the others hold grey; so do the
    // diaries' panels (each stream fits before the next one).
    constexpr u16 YELLOW = 0x03FF, ORANGE = 0x021F, WHITE = 0x7FFF, GREY = 0x4210, BLUE = 0x7E00, CYAN = 0x7FE0;
    front_stream(rom, TITLE_MENU_STREAM_LINE_A, {YELLOW, ORANGE, 0x011F, ORANGE}, 7);
    front_stream(rom, TITLE_MENU_STREAM_LINE_B, {BLUE, CYAN, WHITE, CYAN}, 7);
    front_stream(rom, TITLE_CURSOR_STREAM_SELECTED, {WHITE, YELLOW, WHITE, YELLOW}, 15);
    front_stream(rom, TITLE_CURSOR_STREAM_OTHER, {GREY}, 255);
    front_stream(rom, TITLE_SLOT_STREAM_SELECTED, {WHITE, CYAN, WHITE, CYAN}, 15);
    front_stream(rom, TITLE_SLOT_STREAM_OTHER, {GREY}, 255);
}

}  // namespace

void standin_script_group(RomBuilder& rom, u8 group, u32 table) {
    romb_put24(rom, ACTOR_SCRIPT_DIRECTORY, STANDIN_SCRIPT_GROUPS);
    romb_put24(rom, STANDIN_SCRIPT_GROUPS + 3u * group, table);
}

void standin_rom_add_front_end(RomBuilder& rom) {
    front_opening_script(rom);
    front_scene_scripts(rom);
    front_house_intro(rom);
    front_name_entry(rom);
    front_pictures(rom);
    // The front end's own scenes are quiet.
    for (u8 scene = TITLE_SCENE_PICTURE; scene < SCENE_COUNT; ++scene) mrom_map_track(rom, scene, SND_TRACK_SILENCE);
}
