// One pass of launcher input: the file window's answer, captures, dialogs, then the page.
#include <cstring>

#include "host/launcher/launcher_internal.h"
#include "machine/bus.h"

namespace {

// Half-open test: the box's right and bottom edges count as outside.
bool launcher_hit(const LauncherHitBox& b, i32 x, i32 y) {
    return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
}

void launcher_end_capture() {
    launcher.capture_kind = LAUNCHER_CAPTURE_NONE;
}

// Runs one pass of binding capture. For a key: Escape cancels, Delete or Backspace clears the
// binding, and any other key takes the slot. A key already used by another button is swapped: Jump
// on Z and Run on X, then capturing Z for Run, leaves Jump on X. Pad buttons swap the same way,
// and a pad capture also ends after LAUNCHER_CAPTURE_PASSES passes. Each change is written to the
// settings at once.
void launcher_capture(const MenuInput& in) {
    Settings& s = launcher_settings();
    const i32 i = launcher.capture_index;
    // An index outside the buttons ends the capture without touching the settings.
    if (i < 0 || i >= CFG_BUTTON_COUNT) {
        launcher_end_capture();
        return;
    }
    ++launcher.capture_passes;
    if (launcher.capture_kind == LAUNCHER_CAPTURE_KEY) {
        if (in.key == 0) return;
        if (in.key == SCANCODE_ESCAPE) {
            launcher_end_capture();
            return;
        }
        if (in.key == SCANCODE_DELETE || in.key == SCANCODE_BACKSPACE) {
            s.Keys[i] = 0;
        } else {
            const u32 k = static_cast<u32>(in.key);
            for (i32 j = 0; j < CFG_BUTTON_COUNT; ++j)
                if (j != i && s.Keys[j] == k) s.Keys[j] = s.Keys[i];
            s.Keys[i] = k;
        }
        launcher_end_capture();
        launcher_services.settings_write();
        return;
    }
    if (launcher.capture_passes > LAUNCHER_CAPTURE_PASSES || in.key == SCANCODE_ESCAPE) {
        launcher_end_capture();
        return;
    }
    if (in.key == SCANCODE_DELETE || in.key == SCANCODE_BACKSPACE) {
        s.Buttons[i] = -1;
        launcher_end_capture();
        launcher_services.settings_write();
        return;
    }
    if (in.pad_button < 0) return;
    const i32 b = in.pad_button;
    for (i32 j = 0; j < CFG_BUTTON_COUNT; ++j)
        if (j != i && s.Buttons[j] == b) s.Buttons[j] = s.Buttons[i];
    s.Buttons[i] = b;
    launcher_end_capture();
    launcher_services.settings_write();
}

// Closes the dialog whatever the answer. Only a yes to play-other also stores pending_rom as the
// settings' ROM and writes the settings.
LauncherResult launcher_answer(i32 yes) {
    const i32 dialog = launcher.dialog;
    launcher.dialog = LAUNCHER_DIALOG_NONE;
    if (!yes) return LAUNCHER_NONE;
    switch (dialog) {
    case LAUNCHER_DIALOG_RESTART: return LAUNCHER_RESTART;
    case LAUNCHER_DIALOG_QUIT: return LAUNCHER_QUIT;
    case LAUNCHER_DIALOG_PLAY_OTHER:
        cfg_copy_text(launcher_settings().Rom, sizeof launcher_settings().Rom, launcher.pending_rom);
        launcher_services.settings_write();
        return LAUNCHER_PLAY_OTHER;
    default: return LAUNCHER_NONE;
    }
}

// Any direction flips between Yes and No. Back or a right-click answers No at once. Hovering a box
// moves the choice, and a left click answers with that box; confirm answers with the current
// choice. Boxes of zero width are skipped.
LauncherResult launcher_dialog_input(const MenuInput& in) {
    if (in.pressed & (JOY_UP | JOY_DOWN | JOY_LEFT | JOY_RIGHT))
        launcher.dialog_choice = launcher.dialog_choice == 0 ? 1 : 0;
    if (in.back || in.click_right) return launcher_answer(0);
    for (const LauncherHitBox& b : launcher.dialog_boxes) {
        if (b.w <= 0 || !launcher_hit(b, in.pointer_x, in.pointer_y)) continue;
        launcher.dialog_choice = b.value;
        if (in.click_left) return launcher_answer(b.value == 0);
    }
    if (in.confirm) return launcher_answer(launcher.dialog_choice == 0);
    return LAUNCHER_NONE;
}

void launcher_clamp_cursor() {
    i32& c = launcher.cursor[launcher.page];
    if (c > launcher.row_count - 1) c = launcher.row_count - 1;
    if (c < 0) c = 0;
}

void launcher_move_cursor(i32 step) {
    if (launcher.row_count < 1) return;
    i32& c = launcher.cursor[launcher.page];
    // Wraps both ways. Example: with 5 rows, -1 from 0 gives ((-1 % 5) + 5) % 5 = 4.
    c = ((c + step) % launcher.row_count + launcher.row_count) % launcher.row_count;
}

// Selects a tab, wrapping modulo the page's tab count. It puts the cursor on the first row and
// rebuilds the rows, so the rest of the pass works on the new tab's list.
void launcher_set_tab(i32 tab, bool reset_scroll) {
    const i32 page = launcher.page;
    const i32 n = launcher_tab_count(page);
    if (n < 1) return;
    launcher.tab[page] = ((tab % n) + n) % n;
    launcher.cursor[page] = 0;
    if (reset_scroll) launcher.scroll[page] = 0;
    launcher_build_rows();
}

bool launcher_row_adjusts(const LauncherRow& row) {
    return row.kind == LAUNCHER_ROW_TOGGLE || row.kind == LAUNCHER_ROW_CHOICE ||
           row.kind == LAUNCHER_ROW_SLIDER;
}

// Left (-1) or right (+1) on the cursor's row.
void launcher_side_step(i32 step) {
    const i32 page = launcher.page;
    if (launcher.row_count < 1) return;
    // Left/right changes a switch, choice or slider. On other rows of a tabbed page it changes the
    // tab but keeps the scroll.
    const LauncherRow row = launcher.rows[launcher.cursor[page]];
    if (launcher_row_adjusts(row)) launcher_do_action(row, step);
    else if (launcher_tab_count(page) > 0) launcher_set_tab(launcher.tab[page] + step, false);
}

// Applies a file picked in the system window. It adds the file to the recent ROMs, rebuilds the
// ROM list, moves the ROM page's cursor to it and chooses it, and shows a status message when the
// check fails.
void launcher_take_file_window() {
    char path[1024];
    if (!launcher_file_dialog_take(path, sizeof path)) return;
    launcher_services.recent_rom_add(path);
    launcher_services.settings_write();
    launcher_services.rom_list_build();
    for (i32 i = 0; i < launcher_services.rom_count(); ++i)
        if (std::strcmp(launcher_services.rom_at(i)->path, path) == 0) {
            launcher.cursor[LAUNCHER_PAGE_ROMS] = i;
            launcher_rom_choose(i);
            break;
        }
    char text[STATUS_TEXT_MAX];
    if (!launcher_services.rom_check(path, text, sizeof text)) launcher_services.status_show(text);
}

}  // namespace

// Runs one input pass; the order of steps matters. The pass counter drives the hand bob and help
// paging. A picked file is handled first, then an active capture or dialog takes all input.
// Otherwise the rows are rebuilt and the cursor clamped, then tab clicks, then pointer moves and
// clicks over the last frame's row boxes, then keys and the wheel. A result set by an action is
// returned.
LauncherResult launcher_input(const MenuInput& in) {
    ++launcher.pass_count;
    launcher.result = LAUNCHER_NONE;
    launcher_take_file_window();
    if (launcher.capture_kind != LAUNCHER_CAPTURE_NONE) {
        launcher_capture(in);
        return LAUNCHER_NONE;
    }
    if (launcher.dialog != LAUNCHER_DIALOG_NONE) return launcher_dialog_input(in);

    const i32 page = launcher.page;
    launcher_build_rows();
    launcher_clamp_cursor();

    if (in.click_left && launcher_tab_count(page) > 0) {
        for (i32 t = 0; t < launcher.tab_count; ++t) {
            const LauncherHitBox& b = launcher.tab_boxes[t];
            // Clicking the tab that is already selected does nothing.
            if (b.value != launcher.tab[page] && launcher_hit(b, in.pointer_x, in.pointer_y)) {
                launcher_set_tab(b.value, true);
                return LAUNCHER_NONE;
            }
        }
    }
    for (i32 i = 0; i < launcher.row_box_count; ++i) {
        const LauncherHitBox& b = launcher.row_boxes[i];
        // Boxes come from the last drawing; the rows may have changed since.
        if (!launcher_hit(b, in.pointer_x, in.pointer_y) || b.value >= launcher.row_count) continue;
        // Hovering moves the cursor without acting; a left click also acts on the row.
        if (in.pointer_seen || in.click_left) launcher.cursor[page] = b.value;
        if (in.click_left) launcher_do_action(launcher.rows[b.value], 0);
    }
    // A click that changed the page leaves this pass's rows stale: the keys wait for the next pass.
    if (launcher.page == page && launcher.result == LAUNCHER_NONE) {
        if (in.wheel > 0) launcher_move_cursor(-1);
        if (in.wheel < 0) launcher_move_cursor(1);
        if (in.pressed & JOY_UP) launcher_move_cursor(-1);
        if (in.pressed & JOY_DOWN) launcher_move_cursor(1);
        // L and R step the tab backwards and forwards, wrapping around.
        if (launcher_tab_count(page) > 0 && (in.pressed & (JOY_L | JOY_R))) {
            launcher.scroll[page] = 0;
            launcher_set_tab(launcher.tab[page] + ((in.pressed & JOY_R) ? 1 : -1), true);
        }
        if (in.pressed & JOY_LEFT) launcher_side_step(-1);
        if (in.pressed & JOY_RIGHT) launcher_side_step(1);
        if (in.confirm && launcher.row_count > 0) {
            const LauncherRow& row = launcher.rows[launcher.cursor[page]];
            if (!row.disabled) launcher_do_action(row, 0);
        }
    }
    if (launcher.result != LAUNCHER_NONE) return static_cast<LauncherResult>(launcher.result);

    // Back or a right-click leaves a sub-page for the main page. On the ROM page this happens only
    // once launcher_configured_rom_ok holds. On the main page it returns BACK only when the
    // launcher was opened in game; otherwise nothing happens.
    if (in.back || in.click_right) {
        if (launcher.page == LAUNCHER_PAGE_ROMS && !launcher_configured_rom_ok()) return LAUNCHER_NONE;
        if (launcher.page == LAUNCHER_PAGE_MAIN)
            return launcher.opened_in_game ? LAUNCHER_BACK : LAUNCHER_NONE;
        launcher.page = LAUNCHER_PAGE_MAIN;
    }
    return LAUNCHER_NONE;
}
