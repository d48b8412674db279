// The command line.
#include "host/settings/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Copies a path word into its buffer; a word that does not fit is refused with a line on standard
// error and leaves the buffer as it was.
static bool options_take_path(char* dst, const char* word, const char* option) {
    const u64 len = std::strlen(word);
    if (len >= HOST_PATH_MAX) {
        std::fprintf(stderr, "%s: the path is too long (%llu characters); ignored\n", option,
                     static_cast<unsigned long long>(len));
        return false;
    }
    std::memcpy(dst, word, len + 1);
    return true;
}

// A whole word of decimal digits as a number, or -1.
static i32 options_number(const char* word) {
    if (word[0] == 0 || std::strlen(word) > 9) return -1;
    for (const char* p = word; *p != 0; ++p)
        if (*p < '0' || *p > '9') return -1;
    return static_cast<i32>(std::strtol(word, nullptr, 10));
}

void host_options_parse(int argc, const char* const* argv, HostOptions* out) {
    std::memset(out, 0, sizeof *out);
    for (int i = 1; i < argc; ++i) {
        const char* w = argv[i];
        const bool has_value = i + 1 < argc;
        if (has_value && std::strcmp(w, "--script") == 0) {
            out->script_given = 1;
            options_take_path(out->script, argv[++i], "--script");
        } else if (std::strcmp(w, "--headless") == 0) {
            out->headless = 1;
        } else if (has_value && std::strcmp(w, "--dump-dir") == 0) {
            options_take_path(out->dump_dir, argv[++i], "--dump-dir");
        } else if (has_value && std::strcmp(w, "--scale") == 0) {
            const i32 n = options_number(argv[++i]);
            if (n >= 1 && n <= 6) out->scale = n;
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
        } else if (has_value && std::strcmp(w, "--wav") == 0) {
            options_take_path(out->wav, argv[++i], "--wav");
        } else if (has_value && std::strcmp(w, "--game") == 0) {
            options_take_path(out->rom, argv[++i], "--game");
        } else if (w[0] != '-') {
            options_take_path(out->rom, w, "ROM");
        }
    }
}
