// Renders the host's own pictures (canvas primitives, fonts, launcher pages, touch overlay) into
// PPM and enlarged PNG files, so that they can be looked at without a window.
//
//     tl_ui_shots OUT_DIR [SCALE]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"
#include "tools/ui_shots/image_out.h"
#include "tools/ui_shots/shots.h"
#include "tools/tool_args.h"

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
    const int refused = tool_args_check(argc, argv, "tl_ui_shots OUT_DIR [SCALE]", 1, 2);
    if (refused >= 0) return refused;
    g_dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(g_dir, ec);
    if (!std::filesystem::is_directory(g_dir, ec)) {
        std::fprintf(stderr, "tl_ui_shots: cannot make the folder %s\n", g_dir.c_str());
        return 1;
    }
    if (argc > 2) g_scale = std::atoi(argv[2]);
    if (g_scale < 1 || g_scale > 16) {
        std::fprintf(stderr, "tl_ui_shots: SCALE is 1 to 16\n");
        return 2;
    }
    shots_canvas();
    shots_fonts();
    shots_launcher();
    shots_touch();
    return g_failures == 0 ? 0 : 1;
}
