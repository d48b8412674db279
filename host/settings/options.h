// The command line. Each word from the second on is compared exactly, left to right; an option that
// takes a value consumes the next word. Any other word not starting with "-" names the ROM; the last
// such word or --game wins. An unknown option, an option that takes a value given as the last word,
// a value the option does not take (a --scale other than 1 to 6, a path that does not fit its
// buffer: never cut) make the command line wrong (`error` says how); -h and --help ask for the usage
// text, --version for the version.
#pragma once

#include <cstdio>

#include "base/types.h"
#include "host/runtime.h"

struct HostOptions {
    char script[HOST_PATH_MAX];     // --script FILE
    char dump_dir[HOST_PATH_MAX];   // --dump-dir DIR
    char wav[HOST_PATH_MAX];        // --wav FILE
    char rom[HOST_PATH_MAX];        // --game FILE or a bare word
    i32 scale;                      // --scale N: 1..6, 0 when not given
    u8 script_given;                // --script was given (its value may be empty)
    u8 headless;
    u8 fullscreen;
    u8 no_vsync;
    u8 sprite_limits;
    u8 no_launcher;
    u8 mods;                        // read config.ini even when headless
    u8 widescreen;
    u8 help;                        // -h or --help
    u8 version;                     // --version
    char error[160];                // why the command line is wrong; "" when it is not
};

// Fills `out` from the words.
void host_options_parse(int argc, const char* const* argv, HostOptions* out);
// The usage text: the version line, the usage line and one line per option.
void host_options_usage(std::FILE* out);
// The usage line alone.
void host_options_usage_line(std::FILE* out);
