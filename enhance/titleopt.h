// The title screen's OPTIONS entry: a fourth entry under the title menu's three that opens the
// launcher. Its word is put together once per showing of the menu from the menu's own letters read
// out of VRAM, and shown as an overlay sprite; the game's cursor never leaves its three entries, the
// layer keeps OPTIONS selected in its own state and moves the highlight.
#pragma once

#include "base/types.h"
#include "ppu/ppu.h"

constexpr i32 TITLEOPT_WIDTH = 96;
constexpr i32 TITLEOPT_HEIGHT = 16;
constexpr i32 TITLEOPT_RUNS_MAX = 12;

struct TitleOptState {
    u8 on_options;        // OPTIONS is the selected entry
    u16 prev_pad;         // last frame's joypad word
    u16 swallowed;        // bits held back from the game until released
    u8 word_ready;        // the word has been put together
    u8 word_tried;        // ... or tried, on this showing of the menu
    u8 overlay_shown;
    u8 mask[TITLEOPT_HEIGHT][TITLEOPT_WIDTH];  // 0 transparent, 1 letter colour, 2 other letter pixel
    i32 word_width;
    u16 saved_colour;     // the menu's highlight colour, 0 until seen
    u16 pixels[TITLEOPT_HEIGHT][TITLEOPT_WIDTH];  // the overlay picture, BGR555, bit 15 opaque
    PpuOverlay sprite;
    u8 strips[3][TITLEOPT_HEIGHT][TITLEOPT_WIDTH];  // the menu rows 16, 18 and 20
};

extern TitleOptState titleopt_state;

// The title menu is on screen: column 8 of tile-map rows 16, 18 and 20 shows its three entries.
bool titleopt_menu_shown(const PpuState* ppu);
// Decodes the 12 x 2 tiles of a menu row (tile-map row `row` and the one below, columns 8..19) into
// a strip of 4-bit colour indices.
void titleopt_decode_menu_row(const PpuState* ppu, i32 row, u8 strip[TITLEOPT_HEIGHT][TITLEOPT_WIDTH]);
// The stretches of used columns of a strip, as start and end (exclusive); at most 12. Returns how
// many.
i32 titleopt_find_letter_runs(const u8 strip[TITLEOPT_HEIGHT][TITLEOPT_WIDTH], i32 runs[TITLEOPT_RUNS_MAX][2]);
// Puts the word together from the menu's letters; it stays not ready when they do not match.
void titleopt_build_word(const PpuState* ppu);

// Step 8 of enh_frame: the word, the room under the menu, the highlight and the overlay.
void titleopt_frame(u8* wram, PpuState* ppu);
// Back to no entry selected and nothing put together (enh_reset).
void titleopt_reset();
void titleopt_globals_reset();
