// The host's software drawing target and its primitives.
//
// Every picture the host paints itself (launcher, status line, touch overlay, window icon, the
// enhancement layer's menus) goes through these functions into a 32-bit 0xAARRGGBB buffer.
//
// Rules shared by every primitive:
//   - A colour whose top byte is 0 (below 0x01000000) is transparent: nothing is drawn. Pictures
//     (icons, blit sources) skip their own pixels whose top byte is 0.
//   - Colours are written whole, alpha included; nothing blends.
//   - Everything clips to the target: rectangle fills clamp their ranges, per-pixel drawers test
//     each pixel, so nothing is ever written outside the buffer.
//   - The target is not owned: the caller keeps the buffer alive while it draws and sets the target
//     again before drawing into another buffer.
#pragma once

#include "base/types.h"

// The current drawing target. Process-wide; set only through ui_set_target.
struct UiCanvas {
    u32* pixels;
    i32 width;
    i32 height;
};

extern UiCanvas ui_canvas;

// The host's palette: one look for every host-drawn picture.
constexpr u32 UI_OUTLINE = 0xFF3A1E0C;        // frames, outlines, text shadow
constexpr u32 UI_WOOD = 0xFFA4622E;           // panel body
constexpr u32 UI_WOOD_HIGHLIGHT = 0xFFEDB873; // top line of a panel
constexpr u32 UI_WOOD_LIGHT = 0xFFD08F4C;     // second top line, left line, toggle knob when off
constexpr u32 UI_WOOD_SHADOW = 0xFF7A4320;    // bottom and right line, scroll arrows
constexpr u32 UI_PARCHMENT = 0xFFF7E7BC;      // panel fill, unselected slot
constexpr u32 UI_PARCHMENT_SHADE = 0xFFE4CB8E;// inner shade, empty heart, tracks
constexpr u32 UI_PALE_YELLOW = 0xFFFFF08A;    // selected slot, selected row bar
constexpr u32 UI_AMBER = 0xFFE8B030;          // inner shade of a selected slot
constexpr u32 UI_CREAM = 0xFFFFF4D6;          // hand fill, heart highlight, toggle knob when on
constexpr u32 UI_GREEN = 0xFF3E9A3C;          // toggle track on, slider fill
constexpr u32 UI_CHECKER_DARK = 0xFFC4904F;
constexpr u32 UI_CHECKER_LIGHT = 0xFFD9A867;
constexpr u32 UI_ICON_OUTLINE = 0xFF2A1A0E;   // outline of the item icons

// Text colours of the host's menus.
constexpr u32 UI_TEXT_DARK = 0xFF4A2812;      // normal text, selected items
constexpr u32 UI_TEXT_LIGHT = 0xFF8A6236;     // disabled rows, second lines
constexpr u32 UI_TEXT_GOLD = 0xFFF2B33D;
constexpr u32 UI_TEXT_GREEN = 0xFF1F5E22;
constexpr u32 UI_TEXT_RED = 0xFFD8382E;

constexpr bool ui_opaque(u32 colour) { return colour >= 0x01000000u; }

constexpr i32 UI_ICON_COUNT = 27;  // entry 0 is blank; 1..26 are the tool icons
constexpr i32 UI_ICON_SIZE = 16;

void ui_set_target(u32* pixels, i32 width, i32 height);

// One pixel, clipped; nothing for a transparent colour.
inline void ui_put_pixel(i32 x, i32 y, u32 colour) {
    if (static_cast<u32>(x) < static_cast<u32>(ui_canvas.width) &&
        static_cast<u32>(y) < static_cast<u32>(ui_canvas.height) && ui_opaque(colour))
        ui_canvas.pixels[static_cast<size_t>(y) * static_cast<size_t>(ui_canvas.width) +
                         static_cast<size_t>(x)] = colour;
}

void ui_fill_rect(i32 x, i32 y, i32 w, i32 h, u32 colour);
void ui_hline(i32 x, i32 y, i32 length, u32 colour);
void ui_vline(i32 x, i32 y, i32 length, u32 colour);
// Halves (level 1), quarters (2) or divides by eight (3) every channel; the result is opaque.
void ui_darken_rect(i32 x, i32 y, i32 w, i32 h, i32 level);
// The whole canvas in 16-pixel squares lined up with its centred 256-pixel area.
void ui_fill_checkerboard();

// A wooden framed panel; its usable inside starts 4 pixels in from each edge. A transparent fill
// leaves the inside outline-coloured; a parchment fill gets an inner shade along top and left.
void ui_draw_panel(i32 x, i32 y, i32 w, i32 h, u32 fill);
// A square item slot of `size` pixels.
void ui_draw_slot(i32 x, i32 y, i32 size, u32 ring, u32 shadow, u8 selected);
// Built-in 16 x 16 tool icon 1..26; any other number draws nothing.
void ui_draw_item_icon(i32 x, i32 y, i32 icon);
// Copies a w x h ARGB picture, skipping its transparent pixels.
void ui_blit(i32 x, i32 y, const u32* pixels, i32 w, i32 h);
// The 8 x 7 pointing hand with its top-left corner at (x, y).
void ui_draw_cursor_hand(i32 x, i32 y);
// A 7 x 6 heart, filled with `fill` or empty (parchment shade).
void ui_draw_heart(i32 x, i32 y, u32 fill, u8 filled);
// An on/off switch of 20 x 9 pixels.
void ui_draw_toggle(i32 x, i32 y, u8 on);
// A level bar w x 5 pixels showing value out of maximum (a maximum below 1 counts as 1).
void ui_draw_slider(i32 x, i32 y, i32 w, i32 value, i32 maximum);

// The icon table itself (entry n is 16 x 16 pixels, row-major), for tests and other pictures.
const u32* ui_item_icon_pixels(i32 icon);
