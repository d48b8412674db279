// Showing a picture: upload, scaling, filters, the touch overlay, captures and the present.
#include <cmath>
#include <cstdlib>

#include "host/frame_hook.h"
#include "host/input/touch.h"
#include "host/runtime.h"
#include "host/script/script.h"
#include "host/settings/settings.h"
#include "host/video/video.h"
#include "host/video/video_internal.h"

// The last fitted picture rectangle in window coordinates, written on every present that passes
// its early checks and zeroed by video_cache_reset.
PlatRectF host_picture_rect = {0, 0, 0, 0};

namespace {

// Textures and buffers, made on first use and kept.
struct VideoCache {
    // For game, sharp and smooth, the stored width (and sharp_n) is the size the texture was made
    // for; a mismatch on a later frame destroys and recreates it, and the width is stored as 0
    // when creation fails, so the next frame tries again.
    PlatTexture* game;
    i32 game_w;
    PlatTexture* sharp;
    i32 sharp_w, sharp_n;
    PlatTexture* smooth;
    i32 smooth_w;
    // Both buffers are sized for HOST_FRAME_WIDTH_MAX, so a change of frame width never
    // reallocates them.
    u32* smooth2;   // 2w x 448
    u32* smooth4;   // 4w x 896
    PlatTexture* overlay;
    i32 overlay_w, overlay_h, overlay_filter;
    PlatTexture* touch;
    i32 touch_w, touch_h;
};
VideoCache cache;
// Filled by video_upload when the green filter is on; video_draw_smooth reads it later in the same
// present, so the upload must come first.
u32 green_buffer[HOST_FRAME_WIDTH_MAX * HOST_FRAME_HEIGHT];

// Keeps one streaming texture of w by HOST_FRAME_HEIGHT, recreated only when w changes; the pitch
// w * 4 is bytes, since each pixel is a u32.
void video_upload(const u32* pixels, i32 w) {
    if (cache.game == nullptr || cache.game_w != w) {
        plat_texture_destroy(cache.game);
        cache.game = plat_texture_create(host_renderer, PLAT_TEXTURE_STREAMING, PLAT_PIXELS_XRGB8888, w,
                                         HOST_FRAME_HEIGHT, false);
        cache.game_w = cache.game != nullptr ? w : 0;
    }
    if (cache.game == nullptr) return;
    if (host_settings.Filter == VIDEO_FILTER_GREEN) {
        video_green(pixels, w, HOST_FRAME_HEIGHT, green_buffer);
        pixels = green_buffer;
    }
    plat_texture_update(cache.game, pixels, w * 4);
}

// The smooth way; false when its buffers or texture cannot be had.
bool video_draw_smooth(const u32* pixels, i32 w, const PlatRectF& rect) {
    // Allocated once, at 2x and 4x in each dimension, so smooth4 holds 16 times the pixels of a
    // widest frame.
    if (cache.smooth2 == nullptr) {
        cache.smooth2 = static_cast<u32*>(std::malloc(sizeof(u32) * 2 * HOST_FRAME_WIDTH_MAX * 2 * HOST_FRAME_HEIGHT));
        cache.smooth4 = static_cast<u32*>(std::malloc(sizeof(u32) * 4 * HOST_FRAME_WIDTH_MAX * 4 * HOST_FRAME_HEIGHT));
    }
    if (cache.smooth2 == nullptr || cache.smooth4 == nullptr) return false;
    if (cache.smooth == nullptr || cache.smooth_w != w) {
        plat_texture_destroy(cache.smooth);
        cache.smooth = plat_texture_create(host_renderer, PLAT_TEXTURE_STREAMING, PLAT_PIXELS_XRGB8888, 4 * w,
                                           4 * HOST_FRAME_HEIGHT, true);
        cache.smooth_w = cache.smooth != nullptr ? w : 0;
    }
    if (cache.smooth == nullptr) return false;
    // Takes the recoloured frame from green_buffer instead of recolouring again; that is valid
    // only because video_upload filled it earlier in this present.
    const u32* src = host_settings.Filter == VIDEO_FILTER_GREEN ? green_buffer : pixels;
    video_scale2x(src, w, HOST_FRAME_HEIGHT, cache.smooth2);
    // Two 2x passes give 4x: a 256-wide frame becomes 512, then 1024 wide, and the pitch 16 * w
    // bytes is 4w pixels of 4 bytes each.
    video_scale2x(cache.smooth2, 2 * w, 2 * HOST_FRAME_HEIGHT, cache.smooth4);
    plat_texture_update(cache.smooth, cache.smooth4, 16 * w);
    plat_render_clear(host_renderer);
    plat_render_copy(host_renderer, cache.smooth, &rect);
    return true;
}

// The sharp way: n times the picture drawn nearest into a target, then smoothed into the
// rectangle. False when the target cannot be made or selected.
bool video_draw_sharp(i32 w, i32 n, const PlatRectF& rect) {
    // The target is n times the frame: w 256 with n 3 gives a target 768 wide. It is recreated
    // when either w or n changes.
    if (cache.sharp == nullptr || cache.sharp_w != w || cache.sharp_n != n) {
        plat_texture_destroy(cache.sharp);
        cache.sharp = plat_texture_create(host_renderer, PLAT_TEXTURE_TARGET, PLAT_PIXELS_XRGB8888, w * n,
                                          HOST_FRAME_HEIGHT * n, true);
        cache.sharp_w = cache.sharp != nullptr ? w : 0;
        cache.sharp_n = n;
    }
    if (cache.sharp == nullptr || !plat_render_set_target(host_renderer, cache.sharp)) return false;
    // The game texture is made without smoothing, so this integer upscale keeps hard pixel edges;
    // only the copy from the smoothing target into rect blends.
    plat_render_copy(host_renderer, cache.game, nullptr);
    // The window is selected again before the clear; clearing while the target is still selected
    // would wipe the picture just drawn.
    plat_render_set_target(host_renderer, nullptr);
    plat_render_clear(host_renderer);
    plat_render_copy(host_renderer, cache.sharp, &rect);
    return true;
}

void video_filter_overlay(const PlatRectF& rect, i32 w) {
    const i32 filter = host_settings.Filter;
    // Scanline and CRT masks are drawn only on a picture at least HOST_FRAME_HEIGHT window pixels
    // tall; a smaller picture gets none.
    if ((filter != VIDEO_FILTER_SCANLINES && filter != VIDEO_FILTER_CRT) || rect.h < HOST_FRAME_HEIGHT) return;
    const i32 ow = static_cast<i32>(std::lround(rect.w));
    const i32 oh = static_cast<i32>(std::lround(rect.h));
    if (ow <= 0 || oh <= 0) return;
    // The mask is rebuilt on any change of rounded size or filter. The cached values are stored
    // before allocating, so a failed allocation or texture creation is not retried until the size
    // or filter changes.
    if (cache.overlay == nullptr || cache.overlay_w != ow || cache.overlay_h != oh || cache.overlay_filter != filter) {
        plat_texture_destroy(cache.overlay);
        cache.overlay = nullptr;
        cache.overlay_w = ow;
        cache.overlay_h = oh;
        cache.overlay_filter = filter;
        auto* pixels = static_cast<u32*>(std::malloc(sizeof(u32) * static_cast<size_t>(ow) * static_cast<size_t>(oh)));
        if (pixels == nullptr) return;
        // The builder gets both the rounded pixel size and the exact float size, along with the
        // frame width.
        video_build_overlay(pixels, ow, oh, filter, rect.w, rect.h, w);
        cache.overlay = plat_texture_create(host_renderer, PLAT_TEXTURE_STATIC, PLAT_PIXELS_ARGB8888, ow, oh, false);
        if (cache.overlay != nullptr) {
            plat_texture_update(cache.overlay, pixels, ow * 4);
            // Multiply blending lets the mask only darken the picture under it.
            plat_texture_set_multiply(cache.overlay);
        }
        std::free(pixels);
    }
    if (cache.overlay == nullptr) return;
    // The mask is drawn at its rounded size from the picture's corner; a rect 1023.6 wide gets a
    // mask 1024 wide.
    const PlatRectF at{rect.x, rect.y, static_cast<float>(ow), static_cast<float>(oh)};
    plat_render_copy(host_renderer, cache.overlay, &at);
}

// The touch overlay's picture over the window, blended.
void video_touch_overlay(i32 out_w, i32 out_h, const PlatRectF& rect) {
    TouchPicture pic{};
    if (!touch_present(out_w, out_h, TouchRect{rect.x, rect.y, rect.w, rect.h}, &pic) || pic.pixels == nullptr ||
        pic.width <= 0 || pic.height <= 0)
        return;
    // The texture is recreated only on a size change, but its pixels are uploaded again on every
    // frame.
    if (cache.touch == nullptr || cache.touch_w != pic.width || cache.touch_h != pic.height) {
        plat_texture_destroy(cache.touch);
        // Nearest pixels: the controls stay as crisp as the picture they lie on.
        cache.touch = plat_texture_create(host_renderer, PLAT_TEXTURE_STREAMING, PLAT_PIXELS_ARGB8888, pic.width,
                                          pic.height, false);
        cache.touch_w = pic.width;
        cache.touch_h = pic.height;
        if (cache.touch != nullptr) plat_texture_set_blend(cache.touch);
    }
    if (cache.touch == nullptr) return;
    plat_texture_update(cache.touch, pic.pixels, pic.width * 4);
    // The touch picture covers the window from its origin at the destination size that
    // touch_present reports, not at the picture rectangle.
    const PlatRectF at{0.0f, 0.0f, pic.dest_w, pic.dest_h};
    plat_render_copy(host_renderer, cache.touch, &at);
}

}  // namespace

// The fixed order per frame is upload, fit, one of three draw paths, the filter mask, touch
// controls, capture and present. A missing renderer or a width outside 1 to HOST_FRAME_WIDTH_MAX
// skips the whole frame, the present included.
void video_present(const u32* pixels, i32 w) {
    if (host_renderer == nullptr || w <= 0 || w > HOST_FRAME_WIDTH_MAX) return;
    video_upload(pixels, w);
    i32 out_w = w, out_h = HOST_FRAME_HEIGHT;
    // When the output size cannot be read, the frame's own size is used for fitting.
    if (!plat_render_output_size(host_renderer, &out_w, &out_h)) {
        out_w = w;
        out_h = HOST_FRAME_HEIGHT;
    }
    const VideoFit fit = video_fit(out_w, out_h, w, host_settings.ExactPixels, host_settings.SmoothPixels);
    host_picture_rect = fit.rect;

    // The smooth path runs only when SmoothPixels is set; if it fails, the frame falls through to
    // the other paths.
    bool drawn = host_settings.SmoothPixels && video_draw_smooth(pixels, w, fit.rect);
    if (!drawn && cache.game != nullptr) {
        // An integer scale, or a software renderer, copies the game texture straight into the
        // rect. Otherwise the sharp path is tried, so s 3.5 with n 3 draws a 3x target first.
        const bool straight = host_software_renderer || fit.s == static_cast<float>(fit.n);
        if (straight || !video_draw_sharp(w, fit.n, fit.rect)) {
            // Selects the window in case a target is still selected, so the copy reaches the
            // screen.
            plat_render_set_target(host_renderer, nullptr);
            plat_render_clear(host_renderer);
            plat_render_copy(host_renderer, cache.game, &fit.rect);
        }
    }
    video_filter_overlay(fit.rect, w);
    // Touch controls are hidden while the menu is open.
    if (!host_menu_open) video_touch_overlay(out_w, out_h, fit.rect);
    // The capture runs after every layer is drawn and before the present.
    script_window_capture();
    plat_render_present(host_renderer);
}

// The cache is put back to its zeroed state, so the next present makes every texture and buffer
// again.
void video_cache_reset() {
    plat_texture_destroy(cache.game);
    plat_texture_destroy(cache.sharp);
    plat_texture_destroy(cache.smooth);
    plat_texture_destroy(cache.overlay);
    plat_texture_destroy(cache.touch);
    std::free(cache.smooth2);
    std::free(cache.smooth4);
    cache = VideoCache{};
    host_picture_rect = PlatRectF{0, 0, 0, 0};
}
