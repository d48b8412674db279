#include "host/status_draw.h"

#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"
#include "host/status.h"

void status_draw(u32* pixels, i32 width, i32 height, u64 now_ms) {
    if (!host_status_visible(now_ms)) return;
    ui_set_target(pixels, width, height);
    const char* text = host_status.text;
    const i32 tw = ui_text_width(UI_FONT_LARGE, text) + 24;
    if (tw < width - 7) {
        const i32 x = (width - tw) / 2;
        ui_draw_panel(x, 4, tw, 24, UI_PARCHMENT);
        ui_draw_text(UI_FONT_LARGE, x + 12, 20, text, UI_TEXT_DARK);
        return;
    }
    // Too wide for the picture in the large font: the small font, on as many lines as the
    // message needs, in a panel that grows downwards by a line each.
    const i32 inner = width - 8 - 24;
    i32 lines = ui_text_wrapped_lines(UI_FONT_SMALL, inner, text);
    if (lines < 1) lines = 1;
    if (lines > STATUS_DRAW_MAX_LINES) lines = STATUS_DRAW_MAX_LINES;
    if (lines == 1) {
        const i32 sw = ui_text_width(UI_FONT_SMALL, text) + 24;
        const i32 x = (width - sw) / 2;
        ui_draw_panel(x, 4, sw, 24, UI_PARCHMENT);
        ui_draw_text(UI_FONT_SMALL, x + 12, 19, text, UI_TEXT_DARK);
        return;
    }
    ui_draw_panel(4, 4, width - 8, 24 + STATUS_DRAW_LINE_HEIGHT * (lines - 1), UI_PARCHMENT);
    ui_draw_text_wrapped(UI_FONT_SMALL, 16, 19, inner, STATUS_DRAW_LINE_HEIGHT, lines, text, UI_TEXT_DARK);
}
