// The stand-in cartridge's text.
//
// Free room of the stand-in image this file fills:
//   $BE:8000-$BE:CFFF  the font: five sheets of 64 glyphs (blocks 0, 2, 3 and 9, and a blank sheet
//                      every other block points at)
// The game's tables it writes at their game addresses: the glyph block table, the shared field
// graphics ($A5:CB05 packed: background 3's tile map; $9C:BBA3: the clean canvas and the frame's
// tiles), colours 16-19 of the field maps' background palette and the choice's cursor cells.
#include "tests/support/standin_text.h"

#include <array>
#include <span>

#include "game/engine/palette.h"
#include "game/flow/scene.h"
#include "game/flow/text.h"
#include "tests/support/scene_rom.h"
#include "tests/support/standin_draw.h"
#include "tests/support/text_rom.h"

namespace {

constexpr u32 FONT_SHEETS = 0xBE8000;
constexpr u32 SHEET_BYTES = 4096;
constexpr u32 FONT_BLOCKS = 10;
constexpr u32 BLANK_SHEET = FONT_SHEETS + 4 * SHEET_BYTES;

constexpr u16 FIRST_LINE_CELLS = 14, LINE_CELLS = 16;
constexpr u16 WINDOW_ROWS = 12;
// A question's answer line (the canvas's third line) and the cursor cells before its answers.
constexpr u16 ANSWER_LINE = 2;
constexpr std::string_view ANSWERS = "  Yes   No";
constexpr std::array<u16, 2> ANSWER_CELLS = {1, 7};
constexpr u16 FRAME_TILE = STANDIN_TEXT_CANVAS_TILE + TEXT_CANVAS_BYTES / 16;  // after the canvas
constexpr u16 WINDOW_ENTRY = 0x2000 | 4 << 10;  // priority, palette 4
constexpr u16 HFLIP = 0x4000;
constexpr u8 FILL = 1, SHADOW = 2, INK = STANDIN_GLYPH_INK;
constexpr std::array<u16, 4> WINDOW_COLOURS = {0, standin_rgb(28, 27, 22), standin_rgb(17, 15, 12), standin_rgb(3, 3, 6)};

// The drawings: 9 rows of 5 pixels ('#' ink), capitals and digits on rows 0-6, lower case with its
// x-height on rows 2-6 and descenders on rows 7 and 8.
using Drawing = std::array<const char*, 9>;
constexpr const char* E = ".....";
constexpr std::array<Drawing, 26> CAPITALS = {{
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#", E, E},
    {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####.", E, E},
    {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###.", E, E},
    {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####.", E, E},
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####", E, E},
    {"#####", "#....", "#....", "####.", "#....", "#....", "#....", E, E},
    {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####", E, E},
    {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#", E, E},
    {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###.", E, E},
    {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##..", E, E},
    {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#", E, E},
    {"#....", "#....", "#....", "#....", "#....", "#....", "#####", E, E},
    {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#", E, E},
    {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#", E, E},
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###.", E, E},
    {"####.", "#...#", "#...#", "####.", "#....", "#....", "#....", E, E},
    {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#", E, E},
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#", E, E},
    {".####", "#....", "#....", ".###.", "....#", "....#", "####.", E, E},
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", E, E},
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###.", E, E},
    {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#..", E, E},
    {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#.", E, E},
    {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#", E, E},
    {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#..", E, E},
    {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####", E, E},
}};
constexpr std::array<Drawing, 26> SMALL = {{
    {E, E, ".###.", "....#", ".####", "#...#", ".####", E, E},
    {"#....", "#....", "####.", "#...#", "#...#", "#...#", "####.", E, E},
    {E, E, ".###.", "#....", "#....", "#...#", ".###.", E, E},
    {"....#", "....#", ".####", "#...#", "#...#", "#...#", ".####", E, E},
    {E, E, ".###.", "#...#", "#####", "#....", ".###.", E, E},
    {"..##.", ".#...", "####.", ".#...", ".#...", ".#...", ".#...", E, E},
    {E, E, ".####", "#...#", "#...#", ".####", "....#", "....#", ".###."},
    {"#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#", E, E},
    {"..#..", E, ".##..", "..#..", "..#..", "..#..", ".###.", E, E},
    {"...#.", E, "..##.", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."},
    {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#.", E, E},
    {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###.", E, E},
    {E, E, "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#", E, E},
    {E, E, "####.", "#...#", "#...#", "#...#", "#...#", E, E},
    {E, E, ".###.", "#...#", "#...#", "#...#", ".###.", E, E},
    {E, E, "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."},
    {E, E, ".####", "#...#", "#...#", "#...#", ".####", "....#", "....#"},
    {E, E, "#.##.", "##..#", "#....", "#....", "#....", E, E},
    {E, E, ".####", "#....", ".###.", "....#", "####.", E, E},
    {".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##.", E, E},
    {E, E, "#...#", "#...#", "#...#", "#..##", ".##.#", E, E},
    {E, E, "#...#", "#...#", "#...#", ".#.#.", "..#..", E, E},
    {E, E, "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#.", E, E},
    {E, E, "#...#", ".#.#.", "..#..", ".#.#.", "#...#", E, E},
    {E, E, "#...#", "#...#", "#...#", ".####", "....#", "....#", ".###."},
    {E, E, "#####", "...#.", "..#..", ".#...", "#####", E, E},
}};
constexpr std::array<Drawing, 10> DIGITS = {{
    {".###.", "#..##", "#.#.#", "#.#.#", "##..#", "#...#", ".###.", E, E},
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###.", E, E},
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####", E, E},
    {"####.", "....#", "....#", ".###.", "....#", "....#", "####.", E, E},
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#.", E, E},
    {"#####", "#....", "####.", "....#", "....#", "#...#", ".###.", E, E},
    {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###.", E, E},
    {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#...", E, E},
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###.", E, E},
    {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###.", E, E},
}};
constexpr Drawing PROMPT = {E, E, E, "#####", ".###.", "..#..", E, E, E};
constexpr Drawing CHOICE_CURSOR = {E, "#....", "##...", "###..", "##...", "#....", E, E, E};
constexpr Drawing LETTER_CELL = {E, E, E, E, E, E, E, "#####", E};
constexpr Drawing BLANK = {E, E, E, E, E, E, E, E, E};

const Drawing& drawing_of(u16 glyph) {
    if (glyph < 26) return SMALL[glyph];
    if (glyph < 52) return CAPITALS[glyph - 26];
    if (glyph >= GLYPH_DIGIT_0 && glyph < GLYPH_DIGIT_0 + 10) return DIGITS[glyph - GLYPH_DIGIT_0];
    if (glyph == GLYPH_PROMPT) return PROMPT;
    if (glyph == GLYPH_CHOICE_CURSOR) return CHOICE_CURSOR;
    if (glyph == GLYPH_LETTER_CELL) return LETTER_CELL;
    return BLANK;
}

// Pixel (x, y) of a glyph's 8 x 16 cell: the drawing at columns 1-5 and rows 3-11, its shadow one
// pixel right and down.
u8 glyph_pixel(const Drawing& d, i32 x, i32 y) {
    auto ink = [&d](i32 dx, i32 dy) { return dx >= 0 && dx < 5 && dy >= 0 && dy < 9 && d[dy][dx] == '#'; };
    if (ink(x - 1, y - 3)) return INK;
    if (ink(x - 2, y - 4)) return SHADOW;
    return FILL;
}

// An 8 x 8 tile of 2 bits a pixel.
template <typename F>
void put_tile2(std::vector<u8>& out, u32 at, F colour) {
    for (u32 y = 0; y < 8; ++y)
        for (u32 x = 0; x < 8; ++x) {
            const u8 c = colour(x, y);
            const u8 bit = static_cast<u8>(0x80 >> x);
            if (c & 1) out[at + 2 * y] |= bit;
            if (c & 2) out[at + 2 * y + 1] |= bit;
        }
}

// The sheet of block b: glyph g's upper tile at (g & 7) x 32 + ((g >> 3) & 7) x 512, its lower
// tile 256 bytes further.
std::vector<u8> font_sheet(u16 block) {
    std::vector<u8> out(SHEET_BYTES, 0);
    for (u16 g = 0; g < 64; ++g) {
        const Drawing& d = drawing_of(static_cast<u16>(64 * block + g));
        const u32 upper = (g & 7) * 32u + ((g >> 3) & 7) * 512u;
        for (u32 half = 0; half < 2; ++half)
            put_tile2(out, upper + 256 * half, [&](u32 x, u32 y) { return glyph_pixel(d, static_cast<i32>(x), static_cast<i32>(y + 8 * half)); });
    }
    return out;
}

void add_font(RomBuilder& rom) {
    constexpr std::array<u16, 4> DRAWN = {0, 2, 3, 9};
    for (u32 b = 0; b < FONT_BLOCKS; ++b) romb_put24(rom, GLYPH_BLOCK_TABLE + 3 * b, BLANK_SHEET);
    for (u32 k = 0; k < DRAWN.size(); ++k) {
        const u32 at = FONT_SHEETS + k * SHEET_BYTES;
        romb_put_bytes(rom, at, font_sheet(DRAWN[k]));
        romb_put24(rom, GLYPH_BLOCK_TABLE + 3u * DRAWN[k], at);
    }
    romb_put_bytes(rom, BLANK_SHEET, font_sheet(1));  // block 1 holds no drawn glyph
}

// The canvas (all fill) and after it the frame's tile, as the field scenes send them to VRAM $5000;
// background 3's tile map, as they send it to $7800.
void add_window(RomBuilder& rom, u8 palette) {
    std::vector<u8> raw(SCENE_FIELD_GFX_RAW_BYTES, 0);
    for (u32 t = 0; t < TEXT_CANVAS_BYTES / 16; ++t) put_tile2(raw, 16 * t, [](u32, u32) { return FILL; });
    put_tile2(raw, TEXT_CANVAS_BYTES, [](u32 x, u32) { return u8(x < 2 ? 0 : x == 2 ? INK : x == 3 ? SHADOW : FILL); });
    romb_put_bytes(rom, SCENE_FIELD_GFX_RAW, raw);

    std::vector<u8> map(SCENE_FIELD_GFX_BYTES, 0);
    auto put = [&map](u32 col, u32 row, u16 entry) {
        map[2 * (32 * row + col)] = static_cast<u8>(entry);
        map[2 * (32 * row + col) + 1] = static_cast<u8>(entry >> 8);
    };
    for (u16 r = 0; r < WINDOW_ROWS; ++r) {
        const u32 row = STANDIN_TEXT_WINDOW_ROW + r;
        put(STANDIN_TEXT_WINDOW_COL - 1, row, WINDOW_ENTRY | FRAME_TILE);
        put(STANDIN_TEXT_WINDOW_COL + LINE_CELLS, row, WINDOW_ENTRY | HFLIP | FRAME_TILE);
        for (u16 c = 0; c < LINE_CELLS; ++c)
            put(STANDIN_TEXT_WINDOW_COL + c, row,
                static_cast<u16>(WINDOW_ENTRY | (STANDIN_TEXT_CANVAS_TILE + 32 * (r / 2) + 16 * (r % 2) + c)));
    }
    romb_put_bytes(rom, SCENE_FIELD_GFX, srom_pack(map));

    const u32 colours = romb_get24(rom, PAL_POINTER_TABLE + 3u * palette);
    for (u32 i = 0; i < WINDOW_COLOURS.size(); ++i) romb_put16(rom, colours + 2 * (16 + i), WINDOW_COLOURS[i]);
}

// A message's lines as glyph words, each line padded with spaces to its end of the window's line,
// the spaces after the last letter left out.
std::vector<u16> line_words(std::span<const std::string_view> lines) {
    std::vector<u16> words;
    u16 width = FIRST_LINE_CELLS;
    for (std::string_view line : lines) {
        for (u16 i = 0; i < width; ++i) words.push_back(i < line.size() ? text_glyph_of(line[i]) : GLYPH_BLANK);
        width = LINE_CELLS;
    }
    while (!words.empty() && words.back() == GLYPH_BLANK) words.pop_back();
    return words;
}

void put_message(RomBuilder& rom, u16 n, const std::vector<u16>& words) {
    const u32 at = text_rom_message_address(n);
    romb_put24(rom, MSG_POINTER_TABLE + 3u * n, at);
    for (u32 i = 0; i < words.size(); ++i) romb_put16(rom, at + 2 * i, words[i]);
}

// The choice's cursor cells: before the answers of a question's answer line.
void add_answer_cells(RomBuilder& rom) {
    for (u32 k = 0; k < ANSWER_CELLS.size(); ++k)
        romb_put16(rom, ANSWER_POSITION_TABLE + 2 * k, static_cast<u16>(TEXT_CANVAS + 256 * ANSWER_LINE + 8 * ANSWER_CELLS[k]));
}

}  // namespace

u8 standin_glyph_pixel(u16 glyph, u32 x, u32 y) {
    return glyph_pixel(drawing_of(glyph), static_cast<i32>(x), static_cast<i32>(y));
}

std::vector<u16> standin_text_words(std::initializer_list<std::string_view> lines) {
    std::vector<u16> words = line_words(lines);
    words.push_back(TEXT_END);
    return words;
}

void standin_text_message(RomBuilder& rom, u16 n, std::initializer_list<std::string_view> lines) {
    put_message(rom, n, standin_text_words(lines));
}

void standin_text_question(RomBuilder& rom, u16 n, std::initializer_list<std::string_view> lines) {
    std::vector<std::string_view> all(lines);
    all.resize(ANSWER_LINE, "");
    all.push_back(ANSWERS);
    std::vector<u16> words = line_words(all);
    words.insert(words.end(), {TEXT_CHOICE, 2});
    put_message(rom, n, words);
}

void standin_rom_add_text(RomBuilder& rom, u8 palette) {
    add_font(rom);
    add_window(rom, palette);
    add_answer_cells(rom);
}
