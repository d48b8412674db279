// Program entry.
#include <cstdio>
#include <cstring>

#include "host/runtime.h"

#ifndef TL_VERSION
#define TL_VERSION "0.0.0"
#endif

static void print_usage(std::FILE* out) {
    std::fprintf(out,
                 "Tillvale Native %s\n"
                 "usage: tillvale [options] [ROM]\n"
                 "  --game ROM         the ROM file to play (.sfc or .smc)\n"
                 "  --script FILE      run a script of test commands\n"
                 "  --headless         no window, sound or pacing\n"
                 "  --dump-dir DIR     folder for dumps\n"
                 "  --scale N          window scale, 1 to 6\n"
                 "  --fullscreen       start in full screen\n"
                 "  --no-vsync         do not wait for the display\n"
                 "  --sprite-limits    keep the console's sprites-per-line limits\n"
                 "  --no-launcher      do not open the launcher at start\n"
                 "  --mods             apply mods in headless runs\n"
                 "  --widescreen       widen the picture\n"
                 "  --wav FILE         write the sound as raw 16-bit stereo\n",
                 TL_VERSION);
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Tillvale Native %s\n", TL_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            print_usage(stdout);
            return 0;
        }
    }
    return host_main(argc, argv);
}
