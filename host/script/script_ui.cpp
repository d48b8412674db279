// The menu test (TL_UI_SHOT, TL_UI_TEST) and the window captures (TL_RECORD, TL_SHOT_DIR with
// TL_SHOT_AT).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/env.h"
#include "enhance/enh.h"
#include "host/frame_hook.h"
#include "host/input/input.h"
#include "host/menu_loop.h"
#include "host/platform/plat_input.h"
#include "host/platform/plat_video.h"
#include "host/platform/platform.h"
#include "host/runtime.h"
#include "host/script/harness.h"
#include "host/script/script.h"
#include "host/script/script_internal.h"
#include "machine/bus.h"

// Numbers the menu shots ui000.ppm, ui001.ppm and so on. It advances only when a shot folder is
// available.
static i32 ui_shot_number = 0;
static u64 ui_test_pos = 0;
// Set by an "@x,y" step; -1 until then, and used by the '!' and '~' steps.
static i32 ui_pointer_x = -1, ui_pointer_y = -1;
static u32 ui_held_key = 0;  // a key the menu test holds until its next step
static std::FILE* record_file = nullptr;
// Makes TL_RECORD be opened at most once per reset, even when the open failed.
static u8 record_opened = 0;
// Grows and never shrinks; capture_size is its size in bytes.
static u8* capture_buffer = nullptr;
static u64 capture_size = 0;

// Releases a held key before forgetting it. Clearing record_opened makes the next capture open
// TL_RECORD again with "wb", which starts the file over.
void script_capture_reset() {
    ui_shot_number = 0;
    ui_test_pos = 0;
    ui_pointer_x = ui_pointer_y = -1;
    if (ui_held_key != 0) plat_key_inject(ui_held_key, false);
    ui_held_key = 0;
    if (record_file != nullptr) std::fclose(record_file);
    record_file = nullptr;
    record_opened = 0;
    std::free(capture_buffer);
    capture_buffer = nullptr;
    capture_size = 0;
}

// The folder a test variable names, made when missing. Null when the variable is unset or the
// folder cannot be made (said once on standard error).
const char* script_output_folder(const char* variable) {
    // Slot 0 serves TL_UI_SHOT and slot 1 every other variable. Each slot keeps the last folder
    // made or refused, so a folder is made once and its error is printed once, until the variable
    // names another folder.
    static std::string made[2];
    static std::string refused[2];
    const char* folder = env_text(variable);
    if (folder == nullptr) return nullptr;
    const int k = std::strcmp(variable, "TL_UI_SHOT") == 0 ? 0 : 1;
    if (made[k] == folder) return folder;
    if (refused[k] == folder) return nullptr;
    // An empty value is refused like a folder that cannot be made.
    if (folder[0] != 0 && plat_make_folders(folder)) {
        made[k] = folder;
        return folder;
    }
    refused[k] = folder;
    std::fprintf(stderr, "%s: cannot make the folder %s\n", variable, folder);
    return nullptr;
}

static const char* ui_test_text() {
    // Read at the first call only; an unset variable gives no steps.
    static const char* const text = [] {
        const char* t = env_text("TL_UI_TEST");
        return t != nullptr ? t : "";
    }();
    return text;
}

void script_ui_test(i32 pass, i32 menu_type) {
    // Acts only on passes 9, 19, 29 and so on. Each of those passes saves a shot of the menu frame
    // and then runs one step.
    if (env_text("TL_UI_SHOT") == nullptr || pass % 10 != 9) return;
    const char* shot_dir = script_output_folder("TL_UI_SHOT");
    char path[HOST_PATH_MAX + 32];
    // A path that does not fit skips the shot, yet its number is still used.
    const int n = shot_dir != nullptr ? std::snprintf(path, sizeof path, "%s/ui%03d.ppm", shot_dir, ui_shot_number++) : 0;
    if (n > 0 && static_cast<u64>(n) < sizeof path)
        script_write_ppm(path, host_menu_frame, host_frame_width, HOST_FRAME_HEIGHT);

    // An Enter held by 'E' is released here, so it stays down for exactly one step interval.
    if (ui_held_key != 0) plat_key_inject(ui_held_key, false);
    ui_held_key = 0;
    const char* steps = ui_test_text();
    const u64 len = std::strlen(steps);
    if (ui_test_pos >= len) {
        // When the steps run out, the pause menu gets B and any other menu quits. This repeats on
        // each later qualifying pass.
        if (menu_type == HOST_MENU_PAUSE) pause_on_key("B");
        else host_quit_requested = 1;
        return;
    }
    // Characters not listed below, such as spaces, use up a step and do nothing.
    const char c = steps[ui_test_pos++];
    switch (c) {
    case 'A': input_inject_menu_buttons(JOY_A); break;
    case 'B': input_inject_menu_buttons(JOY_B); break;
    case 'X': input_inject_menu_buttons(JOY_X); break;
    case 'Y': input_inject_menu_buttons(JOY_Y); break;
    case 'L': input_inject_menu_buttons(JOY_L); break;
    case 'R': input_inject_menu_buttons(JOY_R); break;
    case 'u': input_inject_menu_buttons(JOY_UP); break;
    case 'd': input_inject_menu_buttons(JOY_DOWN); break;
    case 'l': input_inject_menu_buttons(JOY_LEFT); break;
    case 'r': input_inject_menu_buttons(JOY_RIGHT); break;
    case '@': {
        // "@x,y": the numbers are consumed with it.
        const char* p = steps + ui_test_pos;
        char* end = nullptr;
        const long x = std::strtol(p, &end, 10);
        if (end != p && *end == ',') {
            const char* q = end + 1;
            const long y = std::strtol(q, &end, 10);
            if (end != q) {
                ui_pointer_x = static_cast<i32>(x);
                ui_pointer_y = static_cast<i32>(y);
                ui_test_pos = static_cast<u64>(end - steps);
                input_inject_menu_pointer(ui_pointer_x, ui_pointer_y, 0);
            }
        }
        break;
    }
    case '!': input_inject_menu_pointer(ui_pointer_x, ui_pointer_y, 1); break;
    case '~': input_inject_menu_pointer(ui_pointer_x, ui_pointer_y, 2); break;
    case 'E':
        // Alt+Enter as on the keyboard: its key-down event, and Enter held until the next step.
        ui_held_key = INPUT_SCANCODE_RETURN;
        plat_key_inject(ui_held_key, true);
        // Only the key-down event is pushed. The release later goes through plat_key_inject alone.
        plat_push_key_event(ui_held_key, true);
        break;
    case 'q': host_quit_requested = 1; break;
    default: break;
    }
}

// The window as RGB24 rows in capture_buffer; false when it cannot be read.
static bool script_read_window(i32* w, i32* h) {
    // Fails without a renderer, when its output size cannot be read, or when either side is not
    // positive.
    if (host_renderer == nullptr || !plat_render_output_size(host_renderer, w, h) || *w <= 0 || *h <= 0) return false;
    // A 640 by 480 window needs 921600 bytes.
    const u64 size = static_cast<u64>(*w) * static_cast<u64>(*h) * 3;
    if (size > capture_size) {
        u8* grown = static_cast<u8*>(std::realloc(capture_buffer, size));
        // A failed realloc keeps the old buffer and its recorded size.
        if (grown == nullptr) return false;
        capture_buffer = grown;
        capture_size = size;
    }
    return plat_render_read_rgb24(host_renderer, *w, *h, capture_buffer);
}

void script_window_capture() {
    // TL_RECORD is read once per process, unlike TL_SHOT_AT and TL_SHOT_DIR, which are read on
    // every call.
    static const char* const record_path = env_text("TL_RECORD");
    if (record_path != nullptr && !record_opened) {
        record_opened = 1;
        record_file = std::fopen(record_path, "wb");
    }
    i32 w = 0, h = 0;
    bool have = false;
    // `have` notes that the buffer already holds this frame, so the shot below reuses it instead
    // of reading the window again.
    if (record_file != nullptr && (have = script_read_window(&w, &h))) {
        // Frames are appended raw, with no header, each at the window's size at that moment. The
        // flush keeps the file usable if the process ends abruptly.
        std::fwrite(capture_buffer, 3, static_cast<size_t>(w) * static_cast<size_t>(h), record_file);
        std::fflush(record_file);
    }
    const char* at = env_text("TL_SHOT_AT");
    if (env_text("TL_SHOT_DIR") == nullptr || at == nullptr || !harness_list_has(at, host_frame_count, nullptr)) return;
    const char* dir = script_output_folder("TL_SHOT_DIR");
    if (dir == nullptr) return;
    if (!have && !script_read_window(&w, &h)) return;
    char path[HOST_PATH_MAX + 32];
    // Frame 1234 gives shot001234.ppm.
    const int n = std::snprintf(path, sizeof path, "%s/shot%06ld.ppm", dir, static_cast<long>(host_frame_count));
    if (n <= 0 || static_cast<u64>(n) >= sizeof path) return;
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return;
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    std::fwrite(capture_buffer, 3, static_cast<size_t>(w) * static_cast<size_t>(h), f);
    std::fclose(f);
}
