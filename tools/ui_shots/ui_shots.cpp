// Renders the host's own pictures (canvas primitives, fonts, launcher pages, touch overlay) into
// PPM and enlarged PNG files, so that they can be looked at without a window.
//
//     tl_ui_shots OUT_DIR [SCALE]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"
#include "tools/ui_shots/image_out.h"
#include "tools/ui_shots/shots.h"

namespace {

std::string g_dir;
i32 g_scale = 3;
i32 g_failures = 0;

}  // namespace

void shot_save(const char* name, const ShotImage& img) {
    const std::string base = g_dir + "/" + name;
    if (!shot_write_ppm(base + ".ppm", img) || !shot_write_png(base + ".png", img, g_scale)) {
        std::fprintf(stderr, "tl_ui_shots: could not write %s\n", base.c_str());
        ++g_failures;
        return;
    }
    std::printf("%s.png\n", base.c_str());
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tl_ui_shots OUT_DIR [SCALE]\n");
        return 2;
    }
    g_dir = argv[1];
    if (argc > 2) g_scale = std::atoi(argv[2]);
    shots_canvas();
    shots_fonts();
    shots_launcher();
    shots_touch();
    return g_failures == 0 ? 0 : 1;
}
