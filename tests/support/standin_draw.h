// Drawing helpers the stand-in cartridge's builders share: 4-bit tiles made from a colour function,
// map images of 16-pixel cells, metatiles, tile arrays, sprite tiles and held one-frame animations.
#pragma once

#include <array>
#include <initializer_list>
#include <vector>

#include "base/types.h"
#include "game/world/map_tiles.h"
#include "tests/support/rom_builder.h"

constexpr u16 standin_rgb(u16 r, u16 g, u16 b) {
    return static_cast<u16>(r | g << 5 | b << 10);
}

// One 8 x 8 tile of 4 bits a pixel where pixel (x, y) has colour f(x, y), appended to `out`.
template <typename F>
void standin_put_tile(std::vector<u8>& out, F colour) {
    std::array<u8, 32> t{};
    for (u32 y = 0; y < 8; ++y)
        for (u32 x = 0; x < 8; ++x) {
            const u8 c = colour(x, y);
            const u8 bit = static_cast<u8>(0x80 >> x);
            for (u32 p = 0; p < 4; ++p)
                if (c & (1 << p)) t[(p / 2) * 16 + 2 * y + (p & 1)] |= bit;
        }
    out.insert(out.end(), t.begin(), t.end());
}

// Four 8 x 8 tiles (top left, top right, bottom left, bottom right) of a 16 x 16 picture f(x, y).
template <typename F>
void standin_put_tile16(std::vector<u8>& out, F colour) {
    for (u32 q = 0; q < 4; ++q)
        standin_put_tile(out, [&](u32 x, u32 y) { return colour(x + 8 * (q % 2), y + 8 * (q / 2)); });
}

// A map image of `cols` x `rows` 16-pixel cells (rows of `row_bytes`) where cell (c, r) shows tile
// pick(c, r) (palette 0) in its four 8-pixel quarters.
template <typename F>
std::vector<u8> standin_map_image(u32 cols, u32 rows, u32 row_bytes, F pick) {
    std::vector<u8> out(row_bytes * rows * 2, 0);
    for (u32 r = 0; r < rows; ++r)
        for (u32 c = 0; c < cols; ++c) {
            const u16 e = pick(c, r);
            for (u32 q = 0; q < 4; ++q) {
                const u32 at = (2 * r + q / 2) * row_bytes + (2 * c + q % 2) * 2;
                out[at] = static_cast<u8>(e);
                out[at + 1] = static_cast<u8>(e >> 8);
            }
        }
    return out;
}

// Metatile n, one cell showing tile-map entries `quarters` (top left, top right, bottom left, bottom
// right), leaving code `code` (0: the cell keeps its code). Its entries lie in the sheet at 4n within
// strip n / 16.
void standin_put_metatile(RomBuilder& rom, u16 n, const std::array<u16, 4>& quarters, u8 code);

// A tile array of `cols` x `rows` cells with code(c, r) on a map `stride` cells wide (4,096 bytes),
// put at `cursor` (as srom_put does); returns its address.
u32 standin_put_cells(RomBuilder& rom, u32& cursor, const std::vector<u8>& cells);
template <typename F>
u32 standin_put_tile_array(RomBuilder& rom, u32& cursor, u32 stride, u32 cols, u32 rows, F code) {
    std::vector<u8> cells(MAP_TILE_BYTES, 0);
    for (u32 r = 0; r < rows; ++r)
        for (u32 c = 0; c < cols; ++c) cells[stride * r + c] = code(c, r);
    return standin_put_cells(rom, cursor, cells);
}

// A 16 x 16 sprite tile at tile number t of the first sprite sheet (its four 8 x 8 quarters in the
// sheet's 16-tile-wide grid at the cell of t).
void standin_put_sprite_tile(RomBuilder& rom, u16 t, const std::vector<u8>& four_tiles);
template <typename F>
void standin_put_sprite_tile(RomBuilder& rom, u16 t, F colour) {
    std::vector<u8> tiles;
    standin_put_tile16(tiles, colour);
    standin_put_sprite_tile(rom, t, tiles);
}

// Animation `anim`: one held frame of the given pieces (a count, then 5 bytes a piece: tile, 0, X
// and Y offsets, attribute), its step list after it; `at` moves past both.
void standin_put_held_anim(RomBuilder& rom, u32& at, u16 anim, std::initializer_list<u8> frame_bytes);
