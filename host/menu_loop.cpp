// The modal loops: the launcher, the pause menu and the wife's offer.
#include "host/menu_loop.h"

#include <cstring>

#include "base/env.h"
#include "base/hooks.h"
#include "enhance/enh.h"
#include "host/audio_out.h"
#include "host/frame_hook.h"
#include "host/frame_hook_internal.h"
#include "host/input/input.h"
#include "host/input/touch.h"
#include "host/launcher/launcher.h"
#include "host/pacing.h"
#include "host/platform/plat_video.h"
#include "host/script/script.h"
#include "host/settings/settings.h"
#include "host/video/video.h"
#include "machine/bus.h"

void menu_recentre(const u32* old_pixels, i32 old_w, u32* out, i32 new_w) {
    // For old_w 256 and new_w 320 the shift is 32, so columns 0 to 255 land at 32 to 287. For 320
    // to 256 the shift is -32, so columns 32 to 287 land at 0 to 255.
    const i32 shift = (new_w - old_w) / 2;
    for (i32 y = 0; y < HOST_FRAME_HEIGHT; ++y) {
        u32* row = out + static_cast<size_t>(y) * new_w;
        std::memset(row, 0, sizeof(u32) * static_cast<size_t>(new_w));
        for (i32 x = 0; x < old_w; ++x) {
            const i32 nx = x + shift;
            if (nx >= 0 && nx < new_w) row[nx] = old_pixels[static_cast<size_t>(y) * old_w + x];
        }
    }
}

// The pause menu's letters for one pass of menu input, in order.
static void menu_pause_keys(const MenuInput& in) {
    // Back or the M key sends only "B" and ignores every other button in that pass. Otherwise each
    // pressed button sends its letter, in the order listed.
    if (in.back || in.key == static_cast<i32>(INPUT_SCANCODE_M)) {
        pause_on_key("B");
        return;
    }
    if (in.confirm) pause_on_key("A");
    if (in.pressed & JOY_X) pause_on_key("X");
    if (in.pressed & JOY_Y) pause_on_key("Y");
    if (in.pressed & JOY_L) pause_on_key("L");
    if (in.pressed & JOY_R) pause_on_key("R");
    if (in.pressed & JOY_UP) pause_on_key("u");
    if (in.pressed & JOY_DOWN) pause_on_key("d");
    if (in.pressed & JOY_LEFT) pause_on_key("l");
    if (in.pressed & JOY_RIGHT) pause_on_key("r");
}

static void menu_pause_pointer(const MenuInput& in) {
    // The pointer is passed on only with enhancements on and with mouse controls set or touch
    // input, and only when something moved, clicked or scrolled.
    if (!host_enhancements_on || !(host_settings.MouseControls || in.from_touch)) return;
    if (in.wheel == 0 && !in.pointer_seen && !in.click_left && !in.click_right) return;
    // Pointer x is made relative to a 256-wide picture centred in the frame. For a width of 320
    // the margin is 32, so pointer 40 becomes 8. A negative pointer x is passed on as -1.
    const i32 margin = (host_frame_width - 256) / 2;
    const i32 x = in.pointer_x < 0 ? -1 : in.pointer_x - margin;
    pause_on_pointer(x, in.pointer_y, in.pointer_seen, in.click_left, in.click_right, in.wheel);
}

static bool menu_no_pace() {
    // The environment is read once, on the first call. Any non-null env_text result for TL_NO_PACE
    // turns pacing off in every modal loop.
    static const bool no_pace = env_text("TL_NO_PACE") != nullptr;
    return no_pace;
}

// One modal loop of either shape; returns the launcher's result (0 for the other menus).
static i32 menu_run(i32 type, bool launcher_shape, u8 in_game) {
    // prev_held starts from the buttons held right now and is handed to input_menu_poll on every
    // pass.
    u16 prev_held = input_joypad_bits();
    i32 repeat = 0;
    if (launcher_shape) launcher_open(in_game);
    else if (type == HOST_MENU_PAUSE) pause_open();
    else wife_dialog_reset();
    // The game's last picture is kept before the menu draws anything. The launcher and the wife
    // dialog use it as their backdrop.
    if (in_game) {
        std::memcpy(host_kept_frame, host_game_frame, sizeof(u32) * static_cast<size_t>(host_frame_width) * HOST_FRAME_HEIGHT);
        host_kept_width = host_frame_width;
    }
    pace_set_fast_forward(0);
    input_menu_forget_pointer();
    plat_cursor_show(true);
    touch_clear();
    host_menu_open = 1;

    i32 result = 0;
    for (i32 pass = 0;; ++pass) {
        MenuInput in;
        input_menu_poll(&in, &prev_held, &repeat);
        // A quit request leaves from inside the loop through host_exit.
        if (host_quit_requested) host_exit();
        if (in_game) pause_second_screen_poll();
        if (launcher_shape) {
            result = launcher_input(in);
            if (host_quit_requested) host_exit();
            if (result != 0) break;
            // When the frame width changes while the launcher is open, the kept picture is
            // re-centred to the new width. The static buffer is sized for the widest frame.
            if (in_game && host_frame_width != host_kept_width) {
                static u32 recentred[HOST_FRAME_WIDTH_MAX * HOST_FRAME_HEIGHT];
                menu_recentre(host_kept_frame, host_kept_width, recentred, host_frame_width);
                std::memcpy(host_kept_frame, recentred, sizeof(u32) * static_cast<size_t>(host_frame_width) * HOST_FRAME_HEIGHT);
                host_kept_width = host_frame_width;
            }
            launcher_draw(host_menu_frame, host_frame_width, HOST_FRAME_HEIGHT, in_game ? host_kept_frame : nullptr, pass);
        } else if (type == HOST_MENU_PAUSE) {
            menu_pause_keys(in);
            menu_pause_pointer(in);
            if (!pause_is_open()) break;
            pause_render_wide(host_menu_frame, host_frame_width);
        } else {
            // The backdrop is restored on every pass before the dialog draws over it. The pass
            // that reports done breaks before presenting.
            const bool done = wife_dialog_step(in);
            std::memcpy(host_menu_frame, host_kept_frame, sizeof(u32) * static_cast<size_t>(host_frame_width) * HOST_FRAME_HEIGHT);
            wife_dialog_draw(host_menu_frame, host_frame_width);
            if (done) break;
        }
        frame_draw_status(host_menu_frame);
        script_ui_test(pass, type);
        video_present(host_menu_frame, host_frame_width);
        if (host_game_running) audio_frame();
        if (!menu_no_pace()) pace_frame(0);
    }

    // The cursor is hidden again only in fullscreen without mouse controls. host_held_mask takes
    // the buttons still held. pace_reset drops the deadline, so the next paced frame schedules
    // from then and the menu's time is not counted as late.
    if (host_settings.Fullscreen && !host_settings.MouseControls) plat_cursor_show(false);
    host_menu_open = 0;
    host_held_mask = input_joypad_bits();
    pace_reset();
    return result;
}

i32 host_launcher_loop(u8 in_game) {
    return menu_run(HOST_MENU_LAUNCHER, true, in_game);
}

void host_menu_loop(i32 type, u8 in_game) {
    // A type of HOST_MENU_LAUNCHER runs the launcher shape, and its result is dropped.
    menu_run(type, type == HOST_MENU_LAUNCHER, in_game);
}
