/*
 * Draws the host status message near the top of a picture while host_status_visible reports it as
 * due at now_ms. The panel is 24 pixels tall and as wide as the text plus 12 pixels on each side,
 * centred; a text too wide for that gets a panel spanning the width less 8. The picture is left as
 * the canvas target afterwards.
 */
#include "host/launcher/status_draw.h"

#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"
#include "host/status.h"

void status_draw(u32* pixels, i32 width, i32 height, u64 now_ms) {
    if (!host_status_visible(now_ms)) return;
    ui_set_target(pixels, width, height);
    const i32 tw = ui_text_width(UI_FONT_LARGE, host_status.text) + 24;
    i32 x, w;
    if (tw >= width - 7) {
        x = 4;
        w = width - 8;
    } else {
        x = (width - tw) / 2;
        w = tw;
    }
    ui_draw_panel(x, 4, w, 24, UI_PARCHMENT);
    ui_draw_text(UI_FONT_LARGE, x + 12, 20, host_status.text, UI_TEXT_DARK);
}
