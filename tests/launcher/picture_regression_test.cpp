// Checksums of a few host pictures that were looked at and found right: a change to any of them
// shows up here. To look at them again, set TL_PICTURE_DIR to a folder: the pictures are written
// there as PPM files.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/env.h"
#include "host/input/touch.h"
#include "host/lang.h"
#include "host/launcher/launcher.h"
#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"
#include "host/rom/crc32.h"
#include "host/settings/settings.h"
#include "tests/launcher/launcher_support.h"

namespace {

using PictureRegressionTest = LauncherTest;

// The CRC32 runs over the pixels' raw bytes, four per pixel in memory order, so alpha counts too.
// Writing the PPM only happens when TL_PICTURE_DIR is set, and a file that cannot be opened is
// skipped without failing the test.
u32 checksum(const std::vector<u32>& px, i32 width, const char* name) {
    if (const char* dir = env_text("TL_PICTURE_DIR")) {
        const std::string path = std::string(dir) + "/" + name + ".ppm";
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            // The height is the pixel count divided by the width: 256 × 224 pixels give "256 224".
            std::fprintf(f, "P6\n%d %d\n255\n", width, static_cast<int>(px.size()) / width);
            for (u32 p : px) {
                // Bits 16–23, 8–15 and 0–7 become red, green and blue. The top byte is not
                // written, since P6 holds three bytes per pixel.
                const u8 rgb[3] = {static_cast<u8>(p >> 16), static_cast<u8>(p >> 8), static_cast<u8>(p)};
                std::fwrite(rgb, 1, 3, f);
            }
            std::fclose(f);
        }
    }
    return crc32_compute(reinterpret_cast<const u8*>(px.data()), px.size() * 4);
}

// Builds a fixed 224-row backdrop standing in for a kept game picture. 16-pixel tiles whose column
// plus row is a multiple of 5, such as (0,0) and (2,3), take one colour. The rest alternate
// between two colours in an 8-pixel checker taken from bit 3 of x ^ y.
std::vector<u32> game_frame(i32 w) {
    std::vector<u32> f(static_cast<size_t>(w) * 224);
    for (i32 y = 0; y < 224; ++y)
        for (i32 x = 0; x < w; ++x)
            f[static_cast<size_t>(y) * w + x] = ((x / 16 + y / 16) % 5 == 0) ? 0xFFC8A070
                                                : (((x ^ y) & 8) ? 0xFF58A848 : 0xFF4C9C40);
    return f;
}

TEST_F(PictureRegressionTest, LauncherPages) {
    std::vector<u32> pic(256 * 224);
    launcher_open(0);
    launcher.page = LAUNCHER_PAGE_MAIN;
    // Drawn with no kept game picture.
    launcher_draw(pic.data(), 256, 224, nullptr, 40);
    EXPECT_EQ(checksum(pic, 256, "main_start"), 114030005u);

    // The language is changed through the setting and then applied, as the host would do it.
    cfg_copy_text(host_settings.Language, sizeof host_settings.Language, "es");
    lang_apply_setting();
    const std::vector<u32> kept = game_frame(256);
    go(LAUNCHER_PAGE_OPTIONS, 0, 1);
    launcher_draw(pic.data(), 256, 224, kept.data(), 0);
    EXPECT_EQ(checksum(pic, 256, "options_es"), 191760704u);

    cfg_copy_text(host_settings.Language, sizeof host_settings.Language, "it");
    lang_apply_setting();
    // Slots 1 and 3 report a file, so the load page shows filled and empty slots side by side.
    fake.slots = {1, 3};
    launcher.opened_in_game = 1;
    go(LAUNCHER_PAGE_STATES, 1, 2);
    // A 398-wide picture checks the layout beyond the 256-pixel width.
    std::vector<u32> wide(398 * 224);
    const std::vector<u32> kept_wide = game_frame(398);
    launcher_draw(wide.data(), 398, 224, kept_wide.data(), 0);
    EXPECT_EQ(checksum(wide, 398, "load_it_wide"), 3642181148u);
}

TEST_F(PictureRegressionTest, TouchOverlayAndText) {
    host_settings.Controls = 1;
    host_settings.PauseMenu = 1;
    touch_set_pointer_callback(0, nullptr);
    // `s` scales the 224-line picture to a 720-line screen. The finger position is given in
    // picture units, multiplied by `s` and divided by the 1280 × 720 screen size to get the
    // normalised coordinates the event takes.
    const float s = 720.0f / 224.0f;
    touch_finger_event_at({TOUCH_EVENT_DOWN, 7, 1, 377 * s / 1280, 132 * s / 720}, 1280, 720, 1280,
                          720, {160, 0, 960, 720}, 0);
    TouchPicture out;
    ASSERT_TRUE(touch_present(1280, 720, {160, 0, 960, 720}, &out));
    EXPECT_EQ(checksum(std::vector<u32>(out.pixels, out.pixels + out.width * out.height),
                       out.width, "touch_over"), 3597009604u);

    // Each line uses a different drawing call and font on a parchment fill, so one checksum covers
    // the small, large and outlined title text.
    std::vector<u32> text(256 * 64, UI_PARCHMENT);
    ui_set_target(text.data(), 256, 64);
    ui_draw_text(UI_FONT_SMALL, 4, 10, "EDICI\xC3\x93N NATIVA \xC2\xB7 \xC2\xBFQu\xC3\xA9 m\xC3\xA1s? "
                 "\xC3\x88 cos\xC3\xAC", UI_TEXT_DARK);
    ui_draw_text(UI_FONT_LARGE, 4, 28, "Pausa \xE2\x80\x94 Se\xC3\xB1or ping\xC3\xBCino \xE2\x86\x94 "
                 "\xE2\x99\xA5", UI_TEXT_DARK);
    ui_draw_title_text_outlined(60, 58, "Tillvale", UI_CREAM, UI_OUTLINE);
    EXPECT_EQ(checksum(text, 256, "text"), 1796905765u);
}

}  // namespace
