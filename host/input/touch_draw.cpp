// Drawing the touch overlay's controls in the launcher's look, and composing its picture.
#include <cstring>

#include "host/input/touch.h"
#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"
#include "host/settings/settings.h"
#include "machine/bus.h"

namespace {

// Opaque colours for the face button letters; the top byte 0xFF keeps them from being dropped by
// the composition in touch_present.
constexpr u32 LETTER_A = 0xFFD8382E;
constexpr u32 LETTER_B = 0xFF9A6A10;
constexpr u32 LETTER_X = 0xFF3A70D0;
constexpr u32 LETTER_Y = 0xFF1F5E22;
constexpr u32 ICON_BLUE = 0xFF3A70D0;

// What the fingers press now.
struct Pressed {
    // Only d-pad, face and fixed fingers add bits, the same kinds touch_joypad_bits reads.
    u16 bits;
    bool menu, bag, launcher, fast_forward;
};

Pressed touch_pressed() {
    Pressed p{};
    for (const TouchFinger& f : touch.fingers) {
        if (!f.used) continue;
        switch (f.kind) {
        case TOUCH_DPAD: case TOUCH_FACE: case TOUCH_FIXED: p.bits |= f.bits; break;
        case TOUCH_MENU: p.menu = true; break;
        case TOUCH_BAG: p.bag = true; break;
        case TOUCH_LAUNCHER: p.launcher = true; break;
        case TOUCH_FAST_FORWARD: p.fast_forward = true; break;
        default: break;
        }
    }
    return p;
}

// limit is compared with the squared distance, and the scan box is ±16, so no disc is wider than
// 33 pixels whatever limit is. For r = 12, a limit of r*r + r = 156 gives a radius of about 12.5.
void fill_disc(i32 cx, i32 cy, i32 limit, u32 colour) {
    for (i32 dy = -16; dy <= 16; ++dy)
        for (i32 dx = -16; dx <= 16; ++dx)
            if (dx * dx + dy * dy <= limit) ui_put_pixel(cx + dx, cy + dy, colour);
}

void draw_dpad(i32 cx, i32 cy, u16 bits) {
    // The outline cross is one pixel larger on each side than the wood cross drawn over it. A
    // pressed arm is then shaded, and the top and left edges are lit.
    ui_fill_rect(cx - 32, cy - 11, 64, 23, UI_OUTLINE);
    ui_fill_rect(cx - 11, cy - 32, 22, 65, UI_OUTLINE);
    ui_fill_rect(cx - 31, cy - 10, 62, 20, UI_WOOD);
    ui_fill_rect(cx - 10, cy - 31, 20, 62, UI_WOOD);
    if (bits & JOY_LEFT) ui_fill_rect(cx - 31, cy - 10, 21, 20, UI_WOOD_SHADOW);
    if (bits & JOY_RIGHT) ui_fill_rect(cx + 10, cy - 10, 21, 20, UI_WOOD_SHADOW);
    if (bits & JOY_UP) ui_fill_rect(cx - 10, cy - 31, 20, 21, UI_WOOD_SHADOW);
    if (bits & JOY_DOWN) ui_fill_rect(cx - 10, cy + 10, 20, 21, UI_WOOD_SHADOW);
    ui_hline(cx - 31, cy - 10, 21, UI_WOOD_LIGHT);
    ui_hline(cx + 10, cy - 10, 21, UI_WOOD_LIGHT);
    ui_hline(cx - 10, cy - 31, 20, UI_WOOD_LIGHT);
    ui_vline(cx - 10, cy - 31, 21, UI_WOOD_LIGHT);
    ui_vline(cx - 31, cy - 10, 20, UI_WOOD_LIGHT);
    // Centre dimple: pixels within a squared distance of 42, a radius of about 6.5.
    for (i32 dy = -6; dy <= 6; ++dy)
        for (i32 dx = -6; dx <= 6; ++dx)
            if (dx * dx + dy * dy <= 42) ui_put_pixel(cx + dx, cy + dy, UI_WOOD_SHADOW);
    ui_fill_rect(cx - 4, cy - 2, 9, 5, UI_WOOD);
    ui_hline(cx - 3, cy - 3, 7, UI_WOOD);
    ui_hline(cx - 3, cy + 3, 7, UI_WOOD);
    ui_hline(cx - 2, cy - 4, 5, UI_WOOD);
    ui_hline(cx - 2, cy + 4, 5, UI_WOOD);
    // Each arrow is a five-row triangle whose point is 26 pixels from the centre, with rows
    // widening 1, 3, 5, 7, 9 inward; a pressed direction is drawn pale yellow.
    for (i32 i = 0; i < 5; ++i) {
        const auto arrow = [](u16 pressed) { return pressed ? UI_PALE_YELLOW : UI_CREAM; };
        ui_hline(cx - i, cy - 26 + i, 2 * i + 1, arrow(bits & JOY_UP));
        ui_hline(cx - i, cy + 26 - i, 2 * i + 1, arrow(bits & JOY_DOWN));
        ui_vline(cx - 26 + i, cy - i, 2 * i + 1, arrow(bits & JOY_LEFT));
        ui_vline(cx + 26 - i, cy - i, 2 * i + 1, arrow(bits & JOY_RIGHT));
    }
}

void draw_menu_icon(i32 x, i32 y, i32 w) {
    // Two rows of three 4-pixel squares, 5 apart, centred in the button width w.
    const i32 x0 = x + (w - 13) / 2;
    for (i32 row = 0; row < 2; ++row)
        for (i32 i = 0; i < 3; ++i) {
            const i32 sx = x0 + 5 * i, sy = y + 4 + 5 * row;
            ui_fill_rect(sx, sy, 4, 4, UI_TEXT_DARK);
            ui_fill_rect(sx + 1, sy + 1, 2, 2, row == 0 ? UI_GREEN : ICON_BLUE);
        }
}

void draw_bag_icon(i32 x, i32 y, i32 w) {
    static constexpr const char* BAG[10] = {
        "...##...", "..#cc#..", "...##...", "..#cc#..", ".#cccc#.",
        "#cccccc#", "#cccccc#", "#cccccc#", ".#cccc#.", "..####..",
    };
    const i32 x0 = x + (w - 8) / 2;
    // An 8x10 bitmap: '#' is drawn dark, 'c' light, and '.' leaves the button face showing.
    for (i32 r = 0; r < 10; ++r)
        for (i32 c = 0; c < 8; ++c) {
            if (BAG[r][c] == '#') ui_put_pixel(x0 + c, y + 3 + r, UI_TEXT_DARK);
            else if (BAG[r][c] == 'c') ui_put_pixel(x0 + c, y + 3 + r, UI_WOOD_LIGHT);
        }
}

void draw_launcher_icon(i32 x, i32 y, i32 w) {
    for (i32 i = 0; i < 3; ++i) ui_fill_rect(x + (w - 12) / 2, y + 4 + 3 * i, 12, 2, UI_TEXT_DARK);
}

void draw_fast_forward_icon(i32 x, i32 y, i32 w) {
    const i32 x0 = x + (w - 12) / 2;
    // Two triangles 6 pixels apart. Each has 5 columns whose heights shrink 9, 7, 5, 3, 1 as they
    // move down one row each.
    for (i32 t = 0; t < 2; ++t)
        for (i32 k = 0; k < 5; ++k) ui_vline(x0 + 6 * t + k, y + 4 + k, 9 - 2 * k, UI_TEXT_DARK);
}

}  // namespace

void touch_draw_round_button(i32 cx, i32 cy, i32 r, const char* letter, u32 colour, u8 pressed) {
    // The limit r*r + r is about (r + 0.5)². The first disc, one pixel lower, leaves a shadow
    // under the outline. For r = 12 the outline, wood and face limits are 156, 132 and 90.
    fill_disc(cx, cy + 1, r * r + r, UI_OUTLINE);
    fill_disc(cx, cy, r * r + r, UI_OUTLINE);
    fill_disc(cx, cy, r * (r - 1), UI_WOOD);
    fill_disc(cx, cy, (r - 3) * (r - 2), pressed ? UI_PALE_YELLOW : UI_PARCHMENT);
    if (!pressed) {
        // The highlight arc is drawn only in the top-left quarter, between radius r - 4 and a
        // little over r - 3, and only when the button is not pressed.
        for (i32 dy = -r; dy <= 0; ++dy)
            for (i32 dx = -r; dx <= 0; ++dx) {
                const i32 d = dx * dx + dy * dy;
                if (d > (r - 4) * (r - 4) && d <= (r - 3) * (r - 3) + r)
                    ui_put_pixel(cx + dx, cy + dy, UI_CREAM);
            }
    }
    ui_draw_text_centred(UI_FONT_LARGE, cx, cy + 5, letter, colour);
}

void touch_draw_text_button(i32 x, i32 y, i32 w, i32 h, const char* label, u8 pressed) {
    // Two overlapping rectangles leave each outline corner one pixel short, which gives rounded
    // corners.
    ui_fill_rect(x + 1, y, w - 2, h, UI_OUTLINE);
    ui_fill_rect(x, y + 1, w, h - 1, UI_OUTLINE);
    if (pressed) {
        ui_fill_rect(x + 1, y + 1, w - 2, h - 2, UI_WOOD_SHADOW);
    } else {
        ui_fill_rect(x + 1, y + 1, w - 2, h - 2, UI_WOOD);
        ui_hline(x + 2, y + 1, w - 4, UI_WOOD_LIGHT);
    }
    // The label is centred by its measured width; y + 14 is its baseline inside an 18-row button.
    ui_draw_text_shadow(UI_FONT_LARGE, x + (w - ui_text_width(UI_FONT_LARGE, label)) / 2, y + 14,
                        label, UI_CREAM);
}

void touch_draw_icon_button(i32 x, i32 y, i32 w, i32 h, u8 pressed) {
    ui_fill_rect(x + 1, y, w - 2, h, UI_OUTLINE);
    ui_fill_rect(x, y + 1, w, h - 2, UI_OUTLINE);
    ui_fill_rect(x + 1, y + 1, w - 2, h - 2, pressed ? UI_PALE_YELLOW : UI_PARCHMENT);
    // The bottom bevel line sits one row above the lower outline.
    ui_hline(x + 2, y + h - 2, w - 4, pressed ? UI_AMBER : UI_PARCHMENT_SHADE);
}

// pressed_only draws just the controls a finger presses now; touch_present uses it to redraw them
// opaque. Every position here must match the rectangles and centres in hit_test and FACE_BUTTONS,
// or fingers would hit somewhere other than what is drawn.
void touch_draw_controls(u8 pressed_only) {
    const TouchLayout& l = touch.layout;
    const Settings& s = host_settings;
    const Pressed p = touch_pressed();
    const u16 dirs = p.bits & (JOY_UP | JOY_DOWN | JOY_LEFT | JOY_RIGHT);
    if (!pressed_only || dirs != 0) draw_dpad(l.left, 132, dirs);

    const struct {
        i32 cx, cy;
        const char* letter;
        u32 colour;
        u16 bit;
    } faces[4] = {
        {l.right + 23, 132, "A", LETTER_A, JOY_A},
        {l.right, 155, "B", LETTER_B, JOY_B},
        {l.right, 109, "X", LETTER_X, JOY_X},
        {l.right - 23, 132, "Y", LETTER_Y, JOY_Y},
    };
    for (const auto& f : faces) {
        const bool down = (p.bits & f.bit) != 0;
        if (!pressed_only || down) touch_draw_round_button(f.cx, f.cy, 12, f.letter, f.colour, down);
    }
    if (!pressed_only || (p.bits & JOY_L)) touch_draw_text_button(l.left - 30, 10, 60, 18, "L", (p.bits & JOY_L) != 0);
    if (!pressed_only || (p.bits & JOY_R)) touch_draw_text_button(l.right - 30, 10, 60, 18, "R", (p.bits & JOY_R) != 0);
    const struct {
        i32 x;
        const char* label;
        u16 bit;
    } small[2] = {{l.left - 24, "SELECT", JOY_SELECT}, {l.right - 24, "START", JOY_START}};
    for (const auto& b : small) {
        const bool down = (p.bits & b.bit) != 0;
        if (pressed_only && !down) continue;
        touch_draw_icon_button(b.x, 190, 48, 16, down);
        ui_draw_text_centred(UI_FONT_SMALL, b.x + 24, 190 + 16 - 5, b.label, UI_TEXT_DARK);
    }
    // Shown under the same settings hit_test checks: the pause button needs PauseMenu, and the bag
    // needs PauseMenu and CropBag.
    if (s.PauseMenu && (!pressed_only || p.menu)) {
        touch_draw_icon_button(l.left - 30, 34, 28, 18, p.menu);
        draw_menu_icon(l.left - 30, 34, 28);
    }
    if (s.PauseMenu && s.CropBag && (!pressed_only || p.bag)) {
        touch_draw_icon_button(l.left + 2, 34, 28, 18, p.bag);
        draw_bag_icon(l.left + 2, 34, 28);
    }
    if (!pressed_only || p.launcher) {
        touch_draw_icon_button(l.right - 30, 34, 28, 18, p.launcher);
        draw_launcher_icon(l.right - 30, 34, 28);
    }
    if (!pressed_only || p.fast_forward) {
        touch_draw_icon_button(l.right + 2, 34, 28, 18, p.fast_forward);
        draw_fast_forward_icon(l.right + 2, 34, 28);
    }
}

bool touch_present(i32 out_w, i32 out_h, const TouchRect& picture, TouchPicture* out) {
    // Nothing is drawn when the overlay is hidden, the setting says never, or the output has no
    // height.
    if (!touch.visible || host_settings.Controls == 2 || out_h < 1) return false;
    // The layout is recomputed and stored, so finger hit tests made afterwards use the same
    // positions as this picture.
    touch.layout = touch_layout(out_w, out_h, picture.x, picture.w);
    const TouchLayout& l = touch.layout;
    const i32 w = l.width;
    // Only layout.width x 224 words are cleared and used, not the whole buffer.
    std::memset(touch.picture, 0, sizeof(u32) * static_cast<size_t>(w) * TOUCH_ROWS);
    ui_set_target(touch.picture, w, TOUCH_ROWS);
    // When both margins beside the picture are at least 70 logical pixels wide, the controls sit
    // opaque on darkened checkered margins. Otherwise they lie over the game picture.
    if (l.picture_left > 69 && w - l.picture_right > 69) {
        for (i32 r = 0; r < TOUCH_ROWS; ++r)
            for (i32 c = 0; c < w; ++c) {
                if (c >= l.picture_left && c < l.picture_right) continue;
                // (c ^ r) & 16 flips every 16 pixels in both directions, which gives 16x16
                // squares.
                touch.picture[r * w + c] = ((c ^ r) & 16) != 0 ? UI_CHECKER_DARK : UI_CHECKER_LIGHT;
            }
        ui_darken_rect(0, 0, l.picture_left, TOUCH_ROWS, 1);
        ui_darken_rect(l.picture_right, 0, w - l.picture_right, TOUCH_ROWS, 1);
        touch_draw_controls(0);
    } else {
        touch_draw_controls(0);
        // Every opaque pixel gets a top byte of 0x80 to make it half transparent; the second pass
        // then draws pressed controls fully opaque on top.
        for (i32 i = 0; i < w * TOUCH_ROWS; ++i)
            if (ui_opaque(touch.picture[i])) touch.picture[i] = (touch.picture[i] & 0x00FFFFFF) | 0x80000000;
        touch_draw_controls(1);
    }
    // The picture is stretched to w * scale by out_h output pixels. For example, w = 398 at scale
    // 4.82 gives about 1920 pixels.
    if (out != nullptr) *out = {touch.picture, w, TOUCH_ROWS, static_cast<float>(w) * l.scale,
                                static_cast<float>(out_h)};
    return true;
}
