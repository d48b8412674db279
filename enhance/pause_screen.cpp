// The pause picture in the host's frame (centred, the checkerboard continued into the margins) and
// as a second-screen picture.
#include <cstring>

#include "enhance/enh.h"
#include "enhance/pause.h"
#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"
#include "machine/wram.h"

namespace {

constexpr i32 W = 256, H = 224;

}  // namespace

// Calls pause_render first, then builds each of the 224 rows `width` pixels wide with the
// 256-pixel picture centred at margin (width - W) / 2. For example, width 400 gives margin 72, so
// columns 72..327 show pause_frame.
void pause_render_wide(u32* picture, i32 width) {
    pause_render();
    const i32 margin = (width - W) / 2;
    for (i32 y = 0; y < H; ++y) {
        u32* out = picture + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (i32 x = 0; x < width; ++x) {
            const i32 i = x - margin;
            // Margin pixels pick light or dark from bit 4 of y ^ i, with i taken relative to the
            // picture's left edge. The 16-pixel checker squares therefore line up across both
            // edges, and negative i on the left continues the pattern.
            out[x] = i >= 0 && i < W ? pause_frame[y * W + i] : ((y ^ i) & 16) != 0 ? UI_CHECKER_DARK : UI_CHECKER_LIGHT;
        }
    }
}

void pause_draw_second_screen(u32* picture_256x224) {
    if (enh_game_in_progress(mach_wram)) {
        // With a game in progress, second_screen is 1 only for this render and goes back to 0
        // before anything else draws. The 256 x 224 frame is then copied out whole.
        pause_make_valid();
        pause_state.second_screen = 1;
        pause_render();
        pause_state.second_screen = 0;
        std::memcpy(picture_256x224, pause_frame, sizeof pause_frame);
        return;
    }
    // Without a game, draws the checkerboard with a parchment panel and a centred prompt in place
    // of the pause picture.
    ui_set_target(picture_256x224, W, H);
    ui_fill_checkerboard();
    ui_draw_panel(28, 92, 200, 40, UI_PARCHMENT);
    ui_draw_text_centred(UI_FONT_SMALL, 128, 116, pause_tr("Load a diary to begin."), UI_TEXT_DARK);
}

void pause_second_screen_frame(u32* picture_256x224) {
    pause_draw_second_screen(picture_256x224);
}

void pause_second_screen_init() {}
void pause_second_screen_poll() {}
void pause_second_screen_changed() {}
