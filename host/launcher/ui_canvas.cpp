// The drawing target, rectangle fills, darkening and the checkerboard.
#include "host/launcher/ui_canvas.h"

#include <algorithm>

UiCanvas ui_canvas = {nullptr, 0, 0};

void ui_set_target(u32* pixels, i32 width, i32 height) {
    // A null buffer or a negative size detaches the canvas; with width and height 0 every
    // rectangle fill clips to nothing.
    if (pixels == nullptr || width < 0 || height < 0) {
        ui_canvas = {nullptr, 0, 0};
        return;
    }
    ui_canvas = {pixels, width, height};
}

namespace {

// The rectangle clamped to the canvas; false when nothing of it is left.
struct Span {
    i32 x0, y0, x1, y1;
};

// Produces the half-open span [x0, x1) by [y0, y1). Example: x = -5, w = 10 on a 320-wide canvas
// gives x0 = 0, x1 = 5.
bool ui_clip(i32 x, i32 y, i32 w, i32 h, Span& s) {
    if (w <= 0 || h <= 0) return false;
    // 64-bit ends so that huge sizes cannot wrap around.
    s.x0 = std::max(0, x);
    s.y0 = std::max(0, y);
    s.x1 = static_cast<i32>(std::min<i64>(ui_canvas.width, static_cast<i64>(x) + w));
    s.y1 = static_cast<i32>(std::min<i64>(ui_canvas.height, static_cast<i64>(y) + h));
    return s.x0 < s.x1 && s.y0 < s.y1;
}

u32* ui_row(i32 y) {
    // The size_t product keeps the offset from overflowing i32 on large canvases; y must lie in
    // 0..height-1, which ui_clip guarantees for the fills.
    return ui_canvas.pixels + static_cast<size_t>(y) * static_cast<size_t>(ui_canvas.width);
}

}  // namespace

void ui_fill_rect(i32 x, i32 y, i32 w, i32 h, u32 colour) {
    Span s;
    // Transparent colours return before clipping; opaque ones are stored whole, alpha included.
    if (!ui_opaque(colour) || !ui_clip(x, y, w, h, s)) return;
    for (i32 r = s.y0; r < s.y1; ++r) std::fill(ui_row(r) + s.x0, ui_row(r) + s.x1, colour);
}

void ui_hline(i32 x, i32 y, i32 length, u32 colour) {
    ui_fill_rect(x, y, length, 1, colour);
}

void ui_vline(i32 x, i32 y, i32 length, u32 colour) {
    ui_fill_rect(x, y, 1, length, colour);
}

void ui_darken_rect(i32 x, i32 y, i32 w, i32 h, i32 level) {
    u32 mask;
    switch (level) {
    case 1: mask = 0x7F7F7F; break;
    case 2: mask = 0x3F3F3F; break;
    case 3: mask = 0x1F1F1F; break;
    default: return;
    }
    Span s;
    if (!ui_clip(x, y, w, h, s)) return;
    for (i32 r = s.y0; r < s.y1; ++r) {
        u32* p = ui_row(r);
        // Shifting right by level divides each channel; the mask clears bits shifted in from the
        // channel above, and alpha is forced back to 0xFF. Example: level 1 on 0xFF804020 gives
        // 0x7FC02010, masked 0x402010, stored as 0xFF402010.
        for (i32 c = s.x0; c < s.x1; ++c) p[c] = ((p[c] >> level) & mask) | 0xFF000000u;
    }
}

void ui_fill_checkerboard() {
    // o centres a 256-wide area: on a 320-wide canvas o = 32, so a square starts at column 32. Bit
    // value 16 of (c - o) xor r flips every 16 columns and every 16 rows, alternating the two
    // colours; negative c - o still alternates in two's complement.
    const i32 o = (ui_canvas.width - 256) / 2;
    for (i32 r = 0; r < ui_canvas.height; ++r) {
        u32* p = ui_row(r);
        for (i32 c = 0; c < ui_canvas.width; ++c)
            p[c] = (((c - o) ^ r) & 16) != 0 ? UI_CHECKER_DARK : UI_CHECKER_LIGHT;
    }
}
