// Panels, slots, switches, level bars, the pointing hand, hearts and picture copies.
#include <array>

#include "host/launcher/ui_canvas.h"

// Later fills paint over earlier ones, so the order of the steps decides which colour each pixel
// ends up with. The dark rectangle at x + 3 is always drawn. A fill that ui_opaque rejects returns
// before the fill, so that dark interior stays visible.
void ui_draw_panel(i32 x, i32 y, i32 w, i32 h, u32 fill) {
    const i32 right = x + w;
    const i32 bottom = y + h;
    // Outline silhouette with the corners cut by two pixels.
    ui_fill_rect(x + 2, y, w - 4, h, UI_OUTLINE);
    ui_fill_rect(x, y + 2, w, h - 4, UI_OUTLINE);
    ui_fill_rect(x + 1, y + 1, w - 2, h - 2, UI_OUTLINE);
    // Wood body with its bevel.
    ui_fill_rect(x + 2, y + 1, w - 4, h - 2, UI_WOOD);
    ui_fill_rect(x + 1, y + 2, w - 2, h - 4, UI_WOOD);
    // The top body edge gets a highlight row and then a light row, and the left edge a light
    // column. The bottom row and the right column get shadow, which makes the bevel.
    ui_fill_rect(x + 2, y + 1, w - 4, 1, UI_WOOD_HIGHLIGHT);
    ui_fill_rect(x + 2, y + 2, w - 4, 1, UI_WOOD_LIGHT);
    ui_fill_rect(x + 1, y + 2, 1, h - 4, UI_WOOD_LIGHT);
    ui_fill_rect(x + 2, bottom - 2, w - 4, 1, UI_WOOD_SHADOW);
    ui_fill_rect(right - 2, y + 2, 1, h - 4, UI_WOOD_SHADOW);
    // Grain marks along the top and bottom.
    for (i32 px = x + 6; px < right - 6; px += 9) {
        ui_put_pixel(px, y + 2, UI_WOOD);
        ui_put_pixel(px + 3, bottom - 3, UI_WOOD_SHADOW);
    }
    ui_fill_rect(x + 3, y + 3, w - 6, h - 6, UI_OUTLINE);
    if (!ui_opaque(fill)) return;
    ui_fill_rect(x + 4, y + 4, w - 8, h - 8, fill);
    // Only a parchment fill gets a one-pixel shade along its top row and left column. Any other
    // fill stays flat.
    if (fill == UI_PARCHMENT) {
        ui_fill_rect(x + 4, y + 4, w - 8, 1, UI_PARCHMENT_SHADE);
        ui_fill_rect(x + 4, y + 5, 1, h - 9, UI_PARCHMENT_SHADE);
    }
}

// The square is side s with its corners cut by one pixel. It has a ring colour, a shadow on the
// bottom and right, an inner outline, then a well. The well is parchment, or pale yellow with an
// amber top line when selected is non-zero.
void ui_draw_slot(i32 x, i32 y, i32 s, u32 ring, u32 shadow, u8 selected) {
    const i32 right = x + s;
    const i32 bottom = y + s;
    ui_fill_rect(x + 1, y, s - 2, s, UI_OUTLINE);
    ui_fill_rect(x, y + 1, s, s - 2, UI_OUTLINE);
    ui_fill_rect(x + 1, y + 1, s - 2, s - 2, ring);
    ui_fill_rect(x + 2, bottom - 2, s - 4, 1, shadow);
    ui_fill_rect(right - 2, y + 2, 1, s - 4, shadow);
    ui_fill_rect(x + 3, y + 3, s - 6, s - 6, UI_OUTLINE);
    ui_fill_rect(x + 4, y + 4, s - 8, s - 8, selected ? UI_PALE_YELLOW : UI_PARCHMENT);
    ui_fill_rect(x + 4, y + 4, s - 8, 1, selected ? UI_AMBER : UI_PARCHMENT_SHADE);
}

// Pixels are stored row by row, so the pixel at (c, r) sits at index r * w + c. The index is
// computed in size_t so it cannot overflow i32. Null pixels or an empty size draw nothing.
void ui_blit(i32 x, i32 y, const u32* pixels, i32 w, i32 h) {
    if (pixels == nullptr || w <= 0 || h < 1) return;
    for (i32 r = 0; r < h; ++r)
        for (i32 c = 0; c < w; ++c)
            ui_put_pixel(x + c, y + r, pixels[static_cast<size_t>(r) * static_cast<size_t>(w) + c]);
}

namespace {

// In this mask '#' draws the outline, 'c' draws cream and '.' leaves the pixel untouched. Every
// row is read at columns 0 to 7.
constexpr std::array<const char*, 7> UI_HAND = {
    "..##....", ".#cc####", "#cccccc#", "#ccc####", "#cccc#..", ".####...", "........",
};

constexpr std::array<const char*, 6> UI_HEART = {
    ".##.##.", "#######", "#######", ".#####.", "..###..", "...#...",
};

// The bounds check lets the neighbour tests in ui_draw_heart step one past the mask. Anything
// outside the 7 by 6 mask counts as unset.
bool ui_heart_set(i32 c, i32 r) {
    return c >= 0 && c < 7 && r >= 0 && r < 6 && UI_HEART[r][c] == '#';
}

}  // namespace

void ui_draw_cursor_hand(i32 x, i32 y) {
    for (i32 r = 0; r < 7; ++r)
        for (i32 c = 0; c < 8; ++c) {
            const char ch = UI_HAND[r][c];
            if (ch == '#') ui_put_pixel(x + c, y + r, UI_OUTLINE);
            else if (ch == 'c') ui_put_pixel(x + c, y + r, UI_CREAM);
        }
}

void ui_draw_heart(i32 x, i32 y, u32 fill, u8 filled) {
    for (i32 r = 0; r < 6; ++r)
        for (i32 c = 0; c < 7; ++c) {
            if (!ui_heart_set(c, r)) continue;
            // A set pixel is outline if it sits on the mask's top row or side columns, or if any
            // of its four neighbours is unset. For example (1, 1) has all four neighbours set, so
            // it takes the fill, or parchment shade when filled is zero.
            const bool edge = r == 0 || c == 0 || c == 6 || !ui_heart_set(c - 1, r) ||
                              !ui_heart_set(c + 1, r) || !ui_heart_set(c, r - 1) ||
                              !ui_heart_set(c, r + 1);
            if (edge) ui_put_pixel(x + c, y + r, UI_OUTLINE);
            else ui_put_pixel(x + c, y + r, filled ? fill : UI_PARCHMENT_SHADE);
        }
    // The glint at column 2, row 1 has all four neighbours set. It therefore lands on a fill
    // pixel, never on the outline.
    if (filled) ui_put_pixel(x + 2, y + 1, UI_CREAM);
}

// The switch is 20 by 9 with its corners cut. The 8 by 7 knob sits at x + 1 when off and at x + 11
// when on, so its right edge meets the track's last inner column, x + 18.
void ui_draw_toggle(i32 x, i32 y, u8 on) {
    ui_fill_rect(x + 1, y, 18, 9, UI_OUTLINE);
    ui_fill_rect(x, y + 1, 20, 7, UI_OUTLINE);
    ui_fill_rect(x + 1, y + 1, 18, 7, on ? UI_GREEN : UI_PARCHMENT_SHADE);
    const i32 k = on ? x + 11 : x + 1;
    ui_fill_rect(k, y + 1, 8, 7, UI_OUTLINE);
    ui_fill_rect(k + 1, y + 2, 6, 5, on ? UI_CREAM : UI_WOOD_LIGHT);
}

void ui_draw_slider(i32 x, i32 y, i32 w, i32 value, i32 maximum) {
    // A maximum below 1 becomes 1, which avoids dividing by zero.
    const i32 m = maximum < 1 ? 1 : maximum;
    const i32 v = value < 0 ? 0 : (value > m ? m : value);
    ui_fill_rect(x, y, w, 5, UI_OUTLINE);
    ui_fill_rect(x + 1, y + 1, w - 2, 3, UI_PARCHMENT_SHADE);
    // Value is clamped to 0..m so the green never passes the track. The product is taken in i64 to
    // avoid overflow. For w = 52, value 3 and maximum 10, the green is 3 * 50 / 10 = 15 pixels
    // long.
    ui_fill_rect(x + 1, y + 1, static_cast<i32>(static_cast<i64>(v) * (w - 2) / m), 3, UI_GREEN);
}
