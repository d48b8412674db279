// The frame hook's test switches.
#include "host/script/harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/env.h"
#include "enhance/enh.h"
#include "host/frame_hook.h"
#include "host/platform/plat_input.h"
#include "host/platform/plat_video.h"
#include "host/runtime.h"
#include "host/script/script.h"

// The device and finger ids every synthetic touch carries; TL_TOUCH_AT gives only frame, position
// and kind, so all its events come from one finger.
constexpr u64 TOUCH_DEVICE = 7;
constexpr u64 TOUCH_FINGER = 1;

// The TL_RECORD2 stream. record2_opened makes the fopen happen once per run even when it fails, so
// a bad path is not retried every frame; harness_globals_reset clears both.
static std::FILE* record2_file = nullptr;
static u8 record2_opened = 0;

// Copies the next entry of a list (up to a separator of `seps`, cut to fit) and moves past it;
// false at the end of the list.
static bool harness_next_entry(const char** cursor, const char* seps, char* entry, u64 size) {
    const char* p = *cursor;
    // An empty remainder ends the list, so a trailing separator yields no empty last entry; two
    // separators in a row do yield an empty one ("1,,2" gives "1", "", "2").
    if (*p == 0) return false;
    const u64 len = std::strcspn(p, seps);
    // Cut to size-1 bytes to leave room for the terminator, while the cursor still moves past the
    // whole entry, so a long entry is truncated, not split.
    const u64 n = len < size - 1 ? len : size - 1;
    std::memcpy(entry, p, n);
    entry[n] = 0;
    *cursor = p[len] != 0 ? p + len + 1 : p + len;
    return true;
}

bool harness_list_has(const char* list, u64 frame, u8* pause) {
    if (list == nullptr) return false;
    // Only the low 32 bits are compared: frame 4294967301 (2^32 + 5) matches an entry of 5.
    const u32 want = static_cast<u32>(frame);
    char entry[64];
    while (harness_next_entry(&list, ",", entry, sizeof entry)) {
        char* end = nullptr;
        const long v = std::strtol(entry, &end, 10);
        // end != entry skips entries without a leading number, such as an empty one; the first
        // matching entry decides, and ":p" may appear anywhere after the number, as in "120:p".
        if (end != entry && static_cast<u32>(v) == want) {
            if (pause != nullptr) *pause = std::strstr(end, ":p") != nullptr ? 1 : 0;
            return true;
        }
    }
    return false;
}

void harness_frame_dumps() {
    static long from = 0, to = -1;
    // Read on the first call only; a value that is not two numbers leaves dumps off for the whole
    // run.
    static const bool on = [] {
        const char* t = env_text("TL_DUMP_FRAMES");
        return t != nullptr && std::sscanf(t, "%ld:%ld", &from, &to) == 2;
    }();
    if (!on) return;
    const long f = static_cast<long>(host_frame_count);
    // The range is inclusive: "100:102" writes fr000100, fr000101 and fr000102.
    if (f < from || f > to) return;
    char name[32];
    std::snprintf(name, sizeof name, "fr%06ld", f);
    script_dump(name);
}

void harness_touch_events() {
    const char* list = env_text("TL_TOUCH_AT");
    // Read again every frame; with no window (headless) no touches are made.
    if (list == nullptr || host_window == nullptr) return;
    const u32 want = static_cast<u32>(host_frame_count);
    char entry[96];
    while (harness_next_entry(&list, ";", entry, sizeof entry)) {
        long frame = 0;
        float x = 0, y = 0;
        char c = 0;
        // An entry needs all four fields; any letter but d or m means finger-up, and entries for
        // the same frame are pushed in list order.
        if (std::sscanf(entry, "%ld:%f,%f,%c", &frame, &x, &y, &c) == 4 && static_cast<u32>(frame) == want) {
            const PlatEventKind kind = c == 'd' ? PLAT_EVENT_FINGER_DOWN
                                       : c == 'm' ? PLAT_EVENT_FINGER_MOTION
                                                  : PLAT_EVENT_FINGER_UP;
            plat_push_finger_event(kind, TOUCH_DEVICE, TOUCH_FINGER, x, y, plat_window_id(host_window));
        }
    }
}

void harness_second_screen() {
    static const char* const record2 = env_text("TL_RECORD2");
    const char* shots = env_text("TL_SECOND_SHOT");
    const bool due = env_text("TL_SHOT_DIR") != nullptr && shots != nullptr && harness_list_has(shots, host_frame_count, nullptr);
    const char* dir = due ? script_output_folder("TL_SHOT_DIR") : nullptr;
    const bool shot = dir != nullptr;
    if (record2 != nullptr && !record2_opened) {
        record2_opened = 1;
        record2_file = std::fopen(record2, "wb");
    }
    // The picture is fetched only when a shot or the recording needs it.
    if (!shot && record2_file == nullptr) return;
    // Static, so the picture is not on the stack; the second screen is 256 wide whatever
    // host_frame_width is.
    static u32 picture[256 * HOST_FRAME_HEIGHT];
    pause_second_screen_frame(picture);
    if (shot) {
        char path[HOST_PATH_MAX + 32];
        const int n = std::snprintf(path, sizeof path, "%s/second%06ld.ppm", dir, static_cast<long>(host_frame_count));
        // A path that snprintf would cut is skipped rather than written truncated.
        if (n > 0 && static_cast<u64>(n) < sizeof path) script_write_ppm(path, picture, 256, HOST_FRAME_HEIGHT);
    }
    if (record2_file != nullptr) {
        static u8 rgb[256 * HOST_FRAME_HEIGHT * 3];
        // Each pixel is split as bits 16-23, 8-15 and 0-7 into three bytes; each frame is
        // 256*224*3 = 172,032 raw bytes with no header.
        for (i32 i = 0; i < 256 * HOST_FRAME_HEIGHT; ++i) {
            rgb[3 * i] = static_cast<u8>(picture[i] >> 16);
            rgb[3 * i + 1] = static_cast<u8>(picture[i] >> 8);
            rgb[3 * i + 2] = static_cast<u8>(picture[i]);
        }
        std::fwrite(rgb, 1, sizeof rgb, record2_file);
        // Flushed every frame, so the frames written so far are on disk even if the file is never
        // closed.
        std::fflush(record2_file);
    }
}

void harness_menu_at() {
    u8 pause = 0;
    if (!harness_list_has(env_text("TL_MENU_AT"), host_frame_count, &pause)) return;
    // Only the requests are set; ":p" chooses the pause menu over the launcher.
    if (pause) host_pause_request = 1;
    else host_launcher_request = 1;
}

void harness_globals_reset() {
    // record2_opened is cleared so a later run opens the file again; the path itself stays as
    // first read.
    if (record2_file != nullptr) std::fclose(record2_file);
    record2_file = nullptr;
    record2_opened = 0;
}
