// The pieces of a present that need no platform: the picture's rectangle, Scale2x, the green
// picture and the filter overlay.
#include <cmath>
#include <cstdlib>

#include "base/env.h"
#include "host/runtime.h"
#include "host/video/video.h"

// Example: a 1920x1080 output with w=256 gives sw 7.5 and sh 4.82, so s=4.82 and n=4. With exact
// pixels s becomes 4, the rectangle is 1024x896, and it sits at x 448, y 92. Below 1x the
// fractional s is kept, so the picture shrinks, while n stays 1.
VideoFit video_fit(i32 out_w, i32 out_h, i32 w, bool exact_pixels, bool smooth_pixels) {
    VideoFit f{};
    const float sw = static_cast<float>(out_w) / static_cast<float>(w);
    const float sh = static_cast<float>(out_h) / static_cast<float>(HOST_FRAME_HEIGHT);
    f.s = sw < sh ? sw : sh;
    const i32 whole = static_cast<i32>(f.s);
    f.n = whole < 1 ? 1 : whole > 8 ? 8 : whole;
    if (exact_pixels && !smooth_pixels && f.s >= 1.0f) f.s = static_cast<float>(f.n);
    f.rect.w = static_cast<float>(w) * f.s;
    f.rect.h = static_cast<float>(HOST_FRAME_HEIGHT) * f.s;
    f.rect.x = std::trunc((static_cast<float>(out_w) - f.rect.w) * 0.5f);
    f.rect.y = std::trunc((static_cast<float>(out_h) - f.rect.h) * 0.5f);
    return f;
}

// Edges reuse the centre pixel for missing neighbours. `dst` must hold 2w x 2h. Corners copy a
// neighbour only when the two neighbours meeting at that corner agree and the opposite pairs
// (above/below, left/right) both differ.
void video_scale2x(const u32* src, i32 w, i32 h, u32* dst) {
    const i32 dw = 2 * w;
    for (i32 y = 0; y < h; ++y) {
        const u32* row = src + static_cast<size_t>(y) * w;
        const u32* above = y > 0 ? row - w : row;
        const u32* below = y + 1 < h ? row + w : row;
        u32* out0 = dst + static_cast<size_t>(2 * y) * dw;
        u32* out1 = out0 + dw;
        for (i32 x = 0; x < w; ++x) {
            const u32 e = row[x];
            const u32 b = above[x];
            const u32 hh = below[x];
            const u32 d = x > 0 ? row[x - 1] : e;
            const u32 f = x + 1 < w ? row[x + 1] : e;
            u32 e0 = e, e1 = e, e2 = e, e3 = e;
            if (b != hh && d != f) {
                e0 = d == b ? d : e;
                e1 = b == f ? f : e;
                e2 = d == hh ? d : e;
                e3 = hh == f ? f : e;
            }
            out0[2 * x] = e0;
            out0[2 * x + 1] = e1;
            out1[2 * x] = e2;
            out1[2 * x + 1] = e3;
        }
    }
}

void video_green(const u32* src, i32 w, i32 h, u32* dst) {
    static constexpr u32 SHADES[4] = {0x0F380F, 0x306230, 0x8BAC0F, 0x9BBC0F};
    static constexpr u32 DITHER[4] = {0, 8, 12, 4};
    for (i32 y = 0; y < h; ++y) {
        for (i32 x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            const u32 p = src[i];
            // Luma weights of 30/59/11 for red, green and blue give a grey of 0..255.
            const u32 grey = (((p >> 8) & 0xFF) * 59 + ((p >> 16) & 0xFF) * 30 + (p & 0xFF) * 11) / 100;
            // The 2x2 dither adds 0, 8, 12 or 4 before dividing into four bands. A grey of 80
            // gives shade 0 at (0,0) but 88/85=1 at (1,0), which mixes neighbouring shades near
            // band edges.
            u32 shade = (grey + DITHER[(x & 1) + 2 * (y & 1)]) / 85;
            if (shade > 3) shade = 3;
            dst[i] = SHADES[shade];
        }
    }
}

// Rounds a 0..1 level to a byte, clamping values outside that range, such as the brightening that
// a negative depth below 1x gives.
static u32 video_channel(double v) {
    const double c = v * 255.0 + 0.5;
    return c <= 0.0 ? 0u : c >= 255.0 ? 255u : static_cast<u32>(c);
}

void video_build_overlay(u32* out, i32 ow, i32 oh, i32 filter, float rect_w, float rect_h, i32 w) {
    const double s = static_cast<double>(rect_h) / HOST_FRAME_HEIGHT;
    const double full = filter == VIDEO_FILTER_CRT ? 0.42 : 0.5;
    // Depth grows with the vertical scale: 0 at s=1, full at s>=2.5. Scanlines at s=1.75 get
    // 0.5*0.75/1.5 = 0.25.
    const double depth = s < 2.5 ? full * (s - 1.0) / 1.5 : full;
    // Colour stripes need at least three output columns per source column.
    const bool stripes = filter == VIDEO_FILTER_CRT && static_cast<double>(rect_w) / w >= 3.0;
    for (i32 y = 0; y < oh; ++y) {
        // `v` is the source row under this output row, and `d` is its distance from that row's
        // centre (0..0.5). Centres stay at 1, and row boundaries darken by `depth`: at 0.5 a
        // boundary gives 128.
        const double v = (y + 0.5) * HOST_FRAME_HEIGHT / static_cast<double>(rect_h);
        const double d = std::fabs(v - std::floor(v) - 0.5);
        const double scan = 1.0 - depth * (2 * d) * (2 * d) * (2 * d);
        u32* row = out + static_cast<size_t>(y) * ow;
        if (filter != VIDEO_FILTER_CRT) {
            const u32 g = video_channel(scan);
            for (i32 x = 0; x < ow; ++x) row[x] = 0xFF000000u | g << 16 | g << 8 | g;
            continue;
        }
        const double ny = 2 * (y + 0.5) / oh - 1;
        for (i32 x = 0; x < ow; ++x) {
            double r = scan, g = scan, b = scan;
            if (stripes) {
                switch (x % 3) {
                case 0: g *= 0.82; b *= 0.82; break;
                case 1: r *= 0.82; b *= 0.82; break;
                default: r *= 0.82; g *= 0.82; break;
                }
            }
            const double nx = 2 * (x + 0.5) / ow - 1;
            // `q` is 0 at the centre and 1 in the corners, so the vignette darkens the corners by
            // 22% and leaves the middle as it is.
            const double q = 0.5 * nx * nx + 0.5 * ny * ny;
            const double vig = 1 - 0.22 * q * q;
            row[x] = 0xFF000000u | video_channel(r * vig) << 16 | video_channel(g * vig) << 8 | video_channel(b * vig);
        }
    }
}

// "1280x720" parses to 1280 and 720. Text without leading digits, without the 'x' or out of range
// returns false and leaves *w and *h unchanged.
bool video_test_window(i32* w, i32* h) {
    const char* text = env_text("TL_TEST_WINDOW");
    if (text == nullptr) return false;
    char* end = nullptr;
    const long tw = std::strtol(text, &end, 10);
    if (end == text || *end != 'x') return false;
    const char* second = end + 1;
    const long th = std::strtol(second, &end, 10);
    if (end == second) return false;
    if (tw < 1 || tw > 16384 || th < 1 || th > 16384) return false;
    *w = static_cast<i32>(tw);
    *h = static_cast<i32>(th);
    return true;
}
