// The command line.
#include "host/settings/options.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/version.h"

// Notes the first reason the command line is wrong.
static void options_wrong(HostOptions* out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
static void options_wrong(HostOptions* out, const char* fmt, ...) {
    // Only the first reason is kept, because a non-empty error makes later calls do nothing.
    // vsnprintf cuts a long message to fit the buffer.
    if (out->error[0] != 0) return;
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(out->error, sizeof out->error, fmt, args);
    va_end(args);
}

// Copies a path word into its buffer; a word that does not fit makes the command line wrong and
// leaves the buffer as it was.
static void options_take_path(HostOptions* out, char* dst, const char* word, const char* option) {
    const u64 len = std::strlen(word);
    // The terminator needs one more byte, so the longest accepted word is HOST_PATH_MAX - 1
    // characters. A refused word leaves an earlier value, such as an earlier --game, in place.
    if (len >= HOST_PATH_MAX) {
        options_wrong(out, "%s: the path is too long (%llu characters, at most %d)", option,
                      static_cast<unsigned long long>(len), HOST_PATH_MAX - 1);
        return;
    }
    std::memcpy(dst, word, len + 1);
}

// A whole word of decimal digits as a number, or -1.
static i32 options_number(const char* word) {
    // At most nine digits, so the largest value, 999999999, fits in i32. Signs, blanks and empty
    // words give -1, while "007" reads as 7.
    if (word[0] == 0 || std::strlen(word) > 9) return -1;
    for (const char* p = word; *p != 0; ++p)
        if (*p < '0' || *p > '9') return -1;
    return static_cast<i32>(std::strtol(word, nullptr, 10));
}

// The options that take a value.
static constexpr const char* VALUE_OPTIONS[] = {"--script", "--dump-dir", "--scale", "--wav", "--game"};

static bool options_takes_value(const char* w) {
    for (const char* o : VALUE_OPTIONS)
        if (std::strcmp(w, o) == 0) return true;
    return false;
}

void host_options_parse(int argc, const char* const* argv, HostOptions* out) {
    // Zeroing gives every flag 0, every path "", scale 0 (not given) and an empty error.
    std::memset(out, 0, sizeof *out);
    for (int i = 1; i < argc; ++i) {
        const char* w = argv[i];
        // The option is dropped whole, so a trailing "--scale" sets nothing.
        if (options_takes_value(w) && i + 1 >= argc) {
            options_wrong(out, "%s needs a value", w);
            continue;
        }
        if (std::strcmp(w, "--script") == 0) {
            // Set even when the path is refused as too long.
            out->script_given = 1;
            options_take_path(out, out->script, argv[++i], "--script");
        } else if (std::strcmp(w, "--headless") == 0) {
            out->headless = 1;
        } else if (std::strcmp(w, "--dump-dir") == 0) {
            options_take_path(out, out->dump_dir, argv[++i], "--dump-dir");
        } else if (std::strcmp(w, "--scale") == 0) {
            const char* value = argv[++i];
            // "--scale 7" and "--scale 2x" (which reads as -1) both make the command line wrong.
            const i32 n = options_number(value);
            if (n >= 1 && n <= 6) out->scale = n;
            else options_wrong(out, "--scale takes a whole number from 1 to 6, not %.100s", value);
        } else if (std::strcmp(w, "--fullscreen") == 0) {
            out->fullscreen = 1;
        } else if (std::strcmp(w, "--no-vsync") == 0) {
            out->no_vsync = 1;
        } else if (std::strcmp(w, "--sprite-limits") == 0) {
            out->sprite_limits = 1;
        } else if (std::strcmp(w, "--no-launcher") == 0) {
            out->no_launcher = 1;
        } else if (std::strcmp(w, "--mods") == 0) {
            out->mods = 1;
        } else if (std::strcmp(w, "--widescreen") == 0) {
            out->widescreen = 1;
        } else if (std::strcmp(w, "--wav") == 0) {
            options_take_path(out, out->wav, argv[++i], "--wav");
        } else if (std::strcmp(w, "--game") == 0) {
            options_take_path(out, out->rom, argv[++i], "--game");
        } else if (std::strcmp(w, "-h") == 0 || std::strcmp(w, "--help") == 0) {
            out->help = 1;
        } else if (std::strcmp(w, "--version") == 0) {
            out->version = 1;
        } else if (w[0] != '-') {
            options_take_path(out, out->rom, w, "ROM");
        } else {
            // %.100s caps the echoed word so the message fits in error.
            options_wrong(out, "unknown option %.100s", w);
        }
    }
}

void host_options_usage_line(std::FILE* out) {
    std::fprintf(out, "usage: tillvale [options] [ROM]\n");
}

void host_options_usage(std::FILE* out) {
    std::fprintf(out, "Tillvale Native %s\n", HOST_VERSION);
    host_options_usage_line(out);
    std::fprintf(out,
                 "  --game ROM         the ROM file to play (.sfc or .smc)\n"
                 "  --script FILE      run a script of test commands\n"
                 "  --headless         no window, sound or pacing\n"
                 "  --dump-dir DIR     folder for dumps\n"
                 "  --scale N          window scale, 1 to 6\n"
                 "  --fullscreen       start in full screen\n"
                 "  --no-vsync         do not wait for the display\n"
                 "  --sprite-limits    keep the console's sprites-per-line limits\n"
                 "  --no-launcher      do not open the launcher at start\n"
                 "  --mods             read the settings and apply mods in headless runs\n"
                 "  --widescreen       widen the picture\n"
                 "  --wav FILE         write the sound as raw 16-bit stereo\n"
                 "  -h, --help         this text\n"
                 "  --version          the version\n");
}
