// Metatiles and tile drawing.
//
// Everything drawn on a map at run time is a metatile: a block of 16-pixel cells whose picture is
// a rectangle of background tile-map entries in the ROM's sheet. A drawing goes to three places:
// the background tile map in VRAM (queued for the next vertical blank), the work-RAM image of the
// whole map (w_bg_map_image, which scrolling streams from), and, when the metatile names a code,
// the cells of w_map_tiles it covers. The field redraw puts the farm's cells back into the image
// after an area load. The drawing routines are in bank $81, the cell fill and the redraw in $82.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 TILE_DRAW_BANK = 0x81;
constexpr u8 TILE_FIELD_BANK = 0x82;
constexpr u32 TILE_METATILES = 0x81B363;     // Metatile n at + 6n
constexpr u32 TILE_SHEET = 0xA6A096;         // MetatileSheet: strips of 128 bytes
constexpr u32 TILE_JOIN_TABLE = 0x82B02A;    // 16 bytes by join mask: + entry byte 0 - 1 = metatile
constexpr u16 TILE_VRAM_MAP = 0x6000;        // the field's 64 x 64 tile map: four 32 x 32 screens
constexpr u32 TILE_IMAGE_BYTES = 0x8000;     // w_bg_map_image: 128 8-pixel rows of the widest map
constexpr u8 TILE_JOIN_FIRST = 115, TILE_JOIN_LAST = 121;  // joined field codes
constexpr u8 TILE_FIELD_LAST = 159;          // the redraw draws codes 1-159

// One metatile of the ROM table.
struct Metatile {
    u16 sheet_offset;  // byte offset of the top-left entry in the sheet
    u8 height;         // 16-pixel rows
    u8 width;          // 16-pixel columns
    u16 code;          // tile code written into the covered cells; 0 leaves them
};
static_assert(sizeof(Metatile) == 6);

// Direct-page places the drawing routines leave for their callers (16-bit each).
constexpr u32 TILE_DP_SHEET = 0x7E007E;   // the metatile's sheet offset (after the lookup)
constexpr u32 TILE_DP_WIDTH = 0x7E0080;   // its width
constexpr u32 TILE_DP_HEIGHT = 0x7E0082;  // its height
constexpr u32 TILE_DP_CODE = 0x7E0084;    // its cell code
constexpr u32 TILE_DP_ROWS = 0x7E0086;    // tile_fill_cells: rows
constexpr u32 TILE_DP_COLS = 0x7E0088;    // tile_fill_cells: columns

// A = metatile n: DP $7E = sheet offset, $80 = width, $82 = height, $84 = code (bytes widened);
// A = the code; X = 6n + 4.
void tile_metatile_lookup(u8* wram, CpuRegs* cpu);
// A = metatile, X, Y = pixel position of its top-left cell: its entries into w_bg_map_image, each
// 16-pixel row read along its sheet strip, skipping the lower half-row where a row crosses into it.
// Bad sizes draw no more than the map can have (64 rows, 8-pixel rows of 256 bytes), and nothing is
// written outside the image. X = 4 x width, Y = height, carry set.
void tile_put_wram_map(u8* wram, CpuRegs* cpu);
// A = metatile, X, Y = pixel position: one queued VRAM transfer per 8-pixel row (the first 16-pixel
// row on channels 2 and 3, later rows on 0 and 1), the sheet read as it lies. Carry set.
void tile_put_vram(u8* wram, CpuRegs* cpu);
// X = DMA channel, A = 8-pixel row of the metatile: queues that row from DP $72-$74 to the VRAM
// word DP $86 + 32 x row, 4 x width bytes.
void tile_vram_row(u8* wram, CpuRegs* cpu);
// A low byte = code, X, Y = pixel position, DP $88 = columns, DP $86 = rows: those cells of
// w_map_tiles = code (none past the array's end). X = DP $86, Y = DP $88, carry set.
void tile_fill_cells(u8* wram, CpuRegs* cpu);
// A = metatile, X, Y = pixel position: draws it into VRAM and w_bg_map_image and, when its code is
// not 0, fills the cells (height columns by width rows, as the game passes them). A = 0 draws
// nothing and sets carry.
// The drawing routines keep A, X and Y on the stack (A deepest) and load them again before each call.
void tile_draw_reload(const u8* wram, CpuRegs* cpu);
// Their common end: the metatile's width and height as the fill's rows and columns, A, X and Y pulled,
// A = the cell code, and the cells filled (through the call site given) unless the code is 0.
void tile_draw_fill_and_pull(u8* wram, CpuRegs* cpu, u16 fill_site);
void tile_draw(u8* wram, CpuRegs* cpu);
// Draws every field cell of the current map into w_bg_map_image from its tile-table entry: codes
// 1-159 whose entry byte 0 is not 0, and the joined codes 115-121 by their neighbours.
void tile_redraw_field(u8* wram, CpuRegs* cpu);
