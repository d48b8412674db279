// Presentation: puts a 32-bit picture of the game or of a menu (0x00RRGGBB, `width` x 224) on the
// window. It is scaled into the largest rectangle of the window that keeps its shape (sharp: a
// whole multiple drawn nearest, then smoothed to the exact size; exact pixels: whole multiples only;
// smooth: doubled twice by the Scale2x rule and drawn smoothly), letterboxed in black, optionally
// turned into four shades of green, overlaid with scanlines or a CRT mask, and shown with the touch
// overlay on top. video_apply brings the window and renderer in line with the video settings.
#pragma once

#include "base/types.h"
#include "host/platform/plat_video.h"

// Where the picture was drawn, in render-output pixels (read by the mouse and touch mapping).
extern PlatRectF host_picture_rect;

// Filter values of the settings.
constexpr i32 VIDEO_FILTER_SCANLINES = 1;
constexpr i32 VIDEO_FILTER_CRT = 2;
constexpr i32 VIDEO_FILTER_GREEN = 3;

// Shows the picture (called once per frame or menu pass).
void video_present(const u32* pixels, i32 width);
// Applies the settings: the sprite-limit flag, the picture width, full screen, the window size and
// vsync. Called at start-up, on a display change, by the full-screen hot key and the launcher.
void video_apply();
// Toggles Fullscreen, applies it and writes the settings (F11, Alt+Return).
void video_toggle_fullscreen();
// Hands the display's aspect (or TL_TEST_WINDOW's) to the widescreen rules; returns the test
// window's aspect, else 0.
float video_display_aspect(u32 display);
// Vsync in the renderer: -1 adaptive, 1 on, 0 off; false without a renderer or when refused.
bool video_set_vsync(i32 mode);

// ---- The pieces of a present, without the platform ---------------------------------------------

// The picture's place in an output of out_w x out_h: the scale s = min(W / w, H / 224), its whole
// part n (1..8), and the centred rectangle; exact pixels (unless smooth) use n when s >= 1.
struct VideoFit {
    float s;
    i32 n;
    PlatRectF rect;
};
VideoFit video_fit(i32 out_w, i32 out_h, i32 w, bool exact_pixels, bool smooth_pixels);
// One Scale2x pass: a w x h picture into 2w x 2h.
void video_scale2x(const u32* src, i32 w, i32 h, u32* dst);
// Four shades of green with an ordered dither.
void video_green(const u32* src, i32 w, i32 h, u32* dst);
// The filter overlay (scanlines or CRT) of a rectangle drawn `rect_w` x `rect_h` for a picture `w`
// wide, into `out` of ow x oh (the rectangle's rounded size). White leaves the picture unchanged.
void video_build_overlay(u32* out, i32 ow, i32 oh, i32 filter, float rect_w, float rect_h, i32 w);
// The TL_TEST_WINDOW text "%dx%d" as a size; false when unset, malformed or outside 1..16384.
bool video_test_window(i32* w, i32* h);

// Frees the textures and buffers and forgets what was applied.
void video_globals_reset();
