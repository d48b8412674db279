// Presentation's pieces: the picture's rectangle, Scale2x, green, the filter overlay, the test
// window, and re-centring the kept frame.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "host/menu_loop.h"
#include "host/runtime.h"
#include "host/video/video.h"

namespace {

TEST(VideoFit, SharpExactAndSmall) {
    const VideoFit sharp = video_fit(1920, 1080, 256, false, false);
    EXPECT_NEAR(sharp.s, 4.8214f, 1e-3);
    EXPECT_EQ(sharp.n, 4);
    EXPECT_NEAR(sharp.rect.w, 1234.3f, 0.1f);
    EXPECT_FLOAT_EQ(sharp.rect.h, 1080.0f);
    EXPECT_FLOAT_EQ(sharp.rect.x, 342.0f);
    EXPECT_FLOAT_EQ(sharp.rect.y, 0.0f);

    const VideoFit exact = video_fit(1920, 1080, 256, true, false);
    EXPECT_FLOAT_EQ(exact.s, 4.0f);
    EXPECT_FLOAT_EQ(exact.rect.w, 1024.0f);
    EXPECT_FLOAT_EQ(exact.rect.h, 896.0f);
    EXPECT_FLOAT_EQ(exact.rect.x, 448.0f);
    EXPECT_FLOAT_EQ(exact.rect.y, 92.0f);

    EXPECT_NEAR(video_fit(1920, 1080, 256, true, true).s, 4.8214f, 1e-3);  // smooth overrides exact
    const VideoFit small = video_fit(200, 150, 256, true, false);           // smaller than the picture
    EXPECT_NEAR(small.s, 150.0f / 224.0f, 1e-6);
    EXPECT_EQ(small.n, 1);
    EXPECT_EQ(video_fit(398 * 9, 224 * 9, 398, false, false).n, 8);  // n stops at 8
}

TEST(VideoScale2x, SmoothsDiagonalsAndKeepsFlatAreas) {
    // 0 1 0
    // 1 0 0
    // 0 0 0
    const u32 src[9] = {0, 1, 0, 1, 0, 0, 0, 0, 0};
    u32 dst[36];
    video_scale2x(src, 3, 3, dst);
    auto at = [&](int x, int y) { return dst[y * 6 + x]; };
    EXPECT_EQ(at(2, 2), 1u);  // the middle pixel's top-left corner joins the diagonal
    EXPECT_EQ(at(3, 2), 0u);
    EXPECT_EQ(at(2, 3), 0u);
    EXPECT_EQ(at(3, 3), 0u);
    EXPECT_EQ(at(1, 1), 1u);  // the corner pixel's neighbours outside the picture count as itself
    EXPECT_EQ(at(0, 0), 0u);
    EXPECT_EQ(at(5, 5), 0u);
    const std::vector<u32> flat(16, 0x123456);
    std::vector<u32> out(64);
    video_scale2x(flat.data(), 4, 4, out.data());
    for (u32 p : out) EXPECT_EQ(p, 0x123456u);
}

TEST(VideoGreen, FourShadesWithDither) {
    const u32 src[4] = {0xFFFFFF, 0x000000, 0x505050, 0x505050};  // 2 x 2: row 0 white, black
    u32 dst[4];
    video_green(src, 2, 2, dst);
    EXPECT_EQ(dst[0], 0x9BBC0Fu);
    EXPECT_EQ(dst[1], 0x0F380Fu);  // 0 + 8 stays in the darkest shade
    EXPECT_EQ(dst[2], 0x306230u);  // grey 80 + 12 reaches the second shade
    EXPECT_EQ(dst[3], 0x0F380Fu);  // grey 80 + 4 does not
}

TEST(VideoOverlay, ScanlinesDeepenWithTheScale) {
    std::vector<u32> one(256 * 224);
    video_build_overlay(one.data(), 256, 224, VIDEO_FILTER_SCANLINES, 256, 224, 256);
    for (u32 p : one) ASSERT_EQ(p, 0xFFFFFFFFu);  // depth 0 at 1x: nothing changes
    std::vector<u32> four(1024 * 896);
    video_build_overlay(four.data(), 1024, 896, VIDEO_FILTER_SCANLINES, 1024, 896, 256);
    // Each game line spans four rows: the edges darker than the middle, the same on every line.
    const u32 edge = four[0] & 0xFF, middle = four[1024] & 0xFF;
    EXPECT_EQ(edge, 201u);  // 1 - 0.5 * 0.75^3
    EXPECT_EQ(middle, 253u);
    EXPECT_EQ(four[4 * 1024] & 0xFF, edge);
    EXPECT_EQ(four[0], four[1023]);
}

TEST(VideoOverlay, CrtStripesNeedThreePixelsAGamePixel) {
    auto channels = [](u32 p) { return std::vector<u32>{(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}; };
    std::vector<u32> wide(768 * 672);
    video_build_overlay(wide.data(), 768, 672, VIDEO_FILTER_CRT, 768, 672, 256);
    const u32 mid = 336 * 768 + 384 + 1;  // a row in a line's middle; x mod 3 = 1: green kept
    const std::vector<u32> c = channels(wide[mid]);
    EXPECT_GT(c[1], c[0]);
    EXPECT_EQ(c[0], c[2]);
    std::vector<u32> narrow(512 * 448);
    video_build_overlay(narrow.data(), 512, 448, VIDEO_FILTER_CRT, 512, 448, 256);
    const std::vector<u32> n = channels(narrow[224 * 512 + 256]);
    EXPECT_EQ(n[0], n[1]);
    EXPECT_EQ(n[1], n[2]);
    EXPECT_GT(narrow[224 * 512 + 256] & 0xFF, narrow[224 * 512 + 2] & 0xFF);  // the vignette darkens the edge
}

TEST(VideoTestWindow, TakesOnlySensibleSizes) {
    const struct {
        const char* text;
        bool ok;
        i32 w, h;
    } cases[] = {
        {"640x480", true, 640, 480}, {"1x1", true, 1, 1}, {"16384x16384", true, 16384, 16384},
        {"0x480", false, 0, 0},      {"640x16385", false, 0, 0}, {"-5x10", false, 0, 0},
        {"640", false, 0, 0},        {"x480", false, 0, 0},      {"640x", false, 0, 0},
    };
    for (const auto& c : cases) {
        setenv("TL_TEST_WINDOW", c.text, 1);
        i32 w = 0, h = 0;
        EXPECT_EQ(video_test_window(&w, &h), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::pair(w, h), std::pair(c.w, c.h)) << c.text;
        }
    }
    unsetenv("TL_TEST_WINDOW");
    i32 w = 0, h = 0;
    EXPECT_FALSE(video_test_window(&w, &h));
}

TEST(MenuRecentre, ShiftsByHalfTheDifference) {
    std::vector<u32> old(256 * HOST_FRAME_HEIGHT);
    for (i32 y = 0; y < HOST_FRAME_HEIGHT; ++y)
        for (i32 x = 0; x < 256; ++x) old[static_cast<size_t>(y) * 256 + x] = static_cast<u32>(x + 1);
    std::vector<u32> wide(398 * HOST_FRAME_HEIGHT, 0xDEAD);
    menu_recentre(old.data(), 256, wide.data(), 398);
    EXPECT_EQ(wide[70], 0u);
    EXPECT_EQ(wide[71], 1u);
    EXPECT_EQ(wide[71 + 255], 256u);
    EXPECT_EQ(wide[71 + 256], 0u);
    std::vector<u32> back(256 * HOST_FRAME_HEIGHT);
    menu_recentre(wide.data(), 398, back.data(), 256);  // narrower: the sides are dropped
    EXPECT_EQ(back, old);
}

}  // namespace
