// Running the script's commands frame by frame, and the dumps.
#include <cstdio>
#include <cstring>

#include "enhance/enh.h"
#include "host/frame_hook.h"
#include "host/runtime.h"
#include "host/script/script.h"
#include "host/script/script_internal.h"
#include "machine/wram.h"

i32 script_bag_counter = 0;
u8 script_timed_out = 0;

static i32 run_index = 0;
static u8 run_in_delay = 0;   // counting down the current command's delay
static i32 run_counter = 0;

// Starts the first command in its delay phase. With a delay of 3, three calls of script_run_frame
// only count it down (3 to 2, 2 to 1, 1 to 0) and the command acts on the fourth call. With no
// commands, run_index 0 already equals script_count, so script_run_frame does nothing.
void script_runner_start() {
    run_index = 0;
    run_in_delay = 1;
    run_counter = script_count > 0 ? script_cmds[0].delay : 0;
}

// Leaves the runner idle: run_in_delay stays 0 and the first command's delay is not loaded;
// script_runner_start must follow before running.
void script_run_reset() {
    run_index = 0;
    run_in_delay = 0;
    run_counter = 0;
    script_bag_counter = 0;
    script_timed_out = 0;
}

// Past the last command the state is left as it is: run_index equal to script_count makes every
// later script_run_frame return 0 at once.
static void script_next() {
    ++run_index;
    if (run_index < script_count) {
        run_in_delay = 1;
        run_counter = script_cmds[run_index].delay;
    }
}

// A width of 2 reads two bytes, low byte first: bytes 0x34 then 0x12 give 0x1234. Any other width
// reads one byte. negate turns the test into "differs from value".
static bool script_until_holds(const ScriptCmd& c) {
    u16 v = mach_wram[c.address];
    if (c.width == 2) v = static_cast<u16>(v | mach_wram[c.address + 1] << 8);
    return c.negate ? v != c.value : v == c.value;
}

// Returns the buttons to hold this frame, or 0. Commands that take no frame (dump, mouse, bag,
// turbo, an until that already holds) run one after another within the same call. The loop stops
// at the first command that spends the frame.
u16 script_run_frame() {
    while (run_index < script_count) {
        ScriptCmd& c = script_cmds[run_index];
        if (run_in_delay) {
            if (run_counter > 0) {
                --run_counter;
                return 0;
            }
            run_in_delay = 0;
            // From here on, run_counter counts the command's frames instead of its delay.
            run_counter = c.frames;
        }
        switch (c.kind) {
        case SCRIPT_PRESS:
        case SCRIPT_POKE:
            // With frames 2, two calls act (press or poke) and a third call advances and returns
            // 0. With frames 0, the command's turn only advances, which still spends that call.
            if (run_counter < 1) {
                script_next();
                return 0;
            }
            --run_counter;
            if (c.kind == SCRIPT_PRESS) return c.buttons;
            // The poke is written again on each frame of its span, so game code cannot undo it in
            // between.
            std::memcpy(mach_wram + c.address, c.data, static_cast<size_t>(c.data_len));
            return 0;
        case SCRIPT_DUMP: script_dump(c.name); break;
        case SCRIPT_MOUSE: {
            const i32 x = static_cast<i32>(c.address);
            // The cast through i16 makes a stored 0xFFFF read as -1, so y can be negative. x is
            // taken from the unsigned address.
            const i32 y = static_cast<i16>(c.value);
            if (c.width == SCRIPT_MOUSE_LEFT) mouse_set_state(x, y, 1, 1);
            else if (c.width == SCRIPT_MOUSE_RIGHT) mouse_set_state(x, y, 2, 1);
            else if (c.width == SCRIPT_MOUSE_UP) mouse_set_state(x, y, 1, 0);
            else mouse_set_state(x, y, 0, 0);
            break;
        }
        case SCRIPT_BAG: script_bag_counter = c.value; break;
        case SCRIPT_TURBO: break;
        case SCRIPT_UNTIL:
            // A condition that holds falls through to script_next. Otherwise the runner stays on
            // this command and spends the frame. With timeout 5, the sixth failing frame times
            // out.
            if (script_until_holds(c)) break;
            if (++c.waited > c.timeout) {
                // The flag is checked first, so the message is printed only for the first timeout.
                if (!script_timed_out) std::fprintf(stderr, "script: until %05X timed out\n", c.address);
                script_timed_out = 1;
                host_exit_code = HOST_EXIT_SCRIPT_TIMEOUT;
                host_quit_requested = 1;
            }
            return 0;
        case SCRIPT_QUIT:
            std::fprintf(stderr, "script f=%llu quit\n", static_cast<unsigned long long>(host_frame_count));
            host_quit_requested = 1;
            script_next();
            return 0;
        default: break;
        }
        script_next();
        // Stops running zero-frame commands in this call once a quit is pending, including one
        // requested outside the script.
        if (host_quit_requested) return 0;
    }
    return 0;
}

// The dump folder, a separator when it is not empty, the name and the extension; false when it
// does not fit.
static bool script_dump_path(char* out, u64 size, const char* name, const char* ext) {
    // An empty dump folder gives a bare name, taken relative to the working folder.
    const char* sep = host_dump_dir[0] != 0 ? "/" : "";
    const int n = std::snprintf(out, size, "%s%s%s%s", host_dump_dir, sep, name, ext);
    // snprintf returns the length it wanted. A value of size or more means the path was cut, and a
    // cut path names another file.
    return n > 0 && static_cast<u64>(n) < size;
}

// Writes a binary PPM, taking red, green and blue from bits 16 to 23, 8 to 15 and 0 to 7 of each
// pixel. Each row goes out in pieces of at most HOST_FRAME_WIDTH_MAX * 4 pixels, so the stack
// buffer bounds the work whatever w is.
bool script_write_ppm(const char* path, const u32* pixels, i32 w, i32 h) {
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    u8 row[HOST_FRAME_WIDTH_MAX * 3 * 4];
    bool ok = true;
    for (i32 y = 0; y < h && ok; ++y) {
        for (i32 x0 = 0; x0 < w; x0 += HOST_FRAME_WIDTH_MAX * 4) {
            const i32 n = w - x0 < HOST_FRAME_WIDTH_MAX * 4 ? w - x0 : HOST_FRAME_WIDTH_MAX * 4;
            for (i32 i = 0; i < n; ++i) {
                const u32 p = pixels[static_cast<size_t>(y) * w + x0 + i];
                row[3 * i] = static_cast<u8>(p >> 16);
                row[3 * i + 1] = static_cast<u8>(p >> 8);
                row[3 * i + 2] = static_cast<u8>(p);
            }
            ok = std::fwrite(row, 3, static_cast<size_t>(n), f) == static_cast<size_t>(n);
        }
    }
    // The file is closed even after a short write. A failed close also makes the result false.
    return std::fclose(f) == 0 && ok;
}

// Writes up to three files named after `name`: the raw frame, the whole of mach_wram and a PPM of
// the frame. A file that cannot be opened is skipped silently, and the standard-error line is
// printed in every case.
void script_dump(const char* name) {
    char path[HOST_PATH_MAX + 80];
    const i32 w = host_frame_width;
    if (script_dump_path(path, sizeof path, name, ".fb.bgrx")) {
        if (std::FILE* f = std::fopen(path, "wb")) {
            // The pixels as they are in memory: blue, green, red, zero.
            u8 row[HOST_FRAME_WIDTH_MAX * 4];
            for (i32 y = 0; y < HOST_FRAME_HEIGHT; ++y) {
                for (i32 x = 0; x < w; ++x) {
                    const u32 p = host_game_frame[y * w + x];
                    row[4 * x] = static_cast<u8>(p);
                    row[4 * x + 1] = static_cast<u8>(p >> 8);
                    row[4 * x + 2] = static_cast<u8>(p >> 16);
                    row[4 * x + 3] = 0;
                }
                std::fwrite(row, 4, static_cast<size_t>(w), f);
            }
            std::fclose(f);
        }
    }
    if (script_dump_path(path, sizeof path, name, ".wram")) {
        if (std::FILE* f = std::fopen(path, "wb")) {
            std::fwrite(mach_wram, 1, MACH_WRAM_SIZE, f);
            std::fclose(f);
        }
    }
    if (script_dump_path(path, sizeof path, name, ".fb.ppm")) script_write_ppm(path, host_game_frame, w, HOST_FRAME_HEIGHT);
    std::fprintf(stderr, "script f=%llu dump %s\n", static_cast<unsigned long long>(host_frame_count), name);
}

// Clears the parsed script, the runner and the capture state together.
void script_globals_reset() {
    script_parse_reset();
    script_run_reset();
    script_capture_reset();
}
