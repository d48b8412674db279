// Applying the video settings to the window and renderer; the display's aspect; vsync.
#include "base/hooks.h"
#include "enhance/wsm.h"
#include "host/pacing.h"
#include "host/runtime.h"
#include "host/settings/settings.h"
#include "host/video/video.h"
#include "ppu/ppu.h"

#include "host/video/video_internal.h"

namespace {

// What video_apply applied last; -1 = never.
struct VideoApplied {
    i32 fullscreen;
    i32 scale;
    i32 width;
    i32 vsync_wish;
};
// -1 never equals a real applied value (0 or 1, or a positive scale and width), so the first
// video_apply always sets full screen and vsync.
VideoApplied applied = {-1, -1, -1, -1};

i32 video_picture_width() {
    // With enhancements off the picture is the plain 256 wide. Otherwise the widescreen width is
    // clamped to 256..HOST_FRAME_WIDTH_MAX.
    i32 w = host_enhancements_on ? wsm_picture_width() : 256;
    return w < 256 ? 256 : w > HOST_FRAME_WIDTH_MAX ? HOST_FRAME_WIDTH_MAX : w;
}

}  // namespace

bool video_set_vsync(i32 mode) {
    return host_renderer != nullptr && plat_render_set_vsync(host_renderer, mode);
}

float video_display_aspect(u32 display) {
    i32 dw = 0, dh = 0;
    if (display != 0 && plat_display_desktop_size(display, &dw, &dh) && dw > 0 && dh > 0)
        wsm_set_aspect(static_cast<float>(dw) / static_cast<float>(dh));
    i32 tw = 0, th = 0;
    if (video_test_window(&tw, &th)) {
        const float aspect = static_cast<float>(tw) / static_cast<float>(th);
        wsm_set_aspect(aspect);
        return aspect;
    }
    return 0.0f;
}

void video_apply() {
    if (host_settings.SpriteLimits)
        host_ppu_flags &= ~PPU_FLAG_NO_SPRITE_LIMIT;
    else
        host_ppu_flags |= PPU_FLAG_NO_SPRITE_LIMIT;

    // The display's aspect goes to wsm before the width is read, so the widescreen width follows
    // the current display.
    if (host_window != nullptr) video_display_aspect(plat_window_display(host_window));
    const i32 width = video_picture_width();
    // Without a window only the frame width is set; `applied` stays untouched, so a later windowed
    // call still applies everything.
    if (host_headless || host_window == nullptr) {
        host_frame_width = width;
        return;
    }
    const bool width_changed = width != host_frame_width || width != applied.width;
    host_frame_width = width;

    const i32 fullscreen = host_settings.Fullscreen ? 1 : 0;
    if (fullscreen != applied.fullscreen) {
        plat_window_set_fullscreen(host_window, fullscreen != 0);
        applied.fullscreen = fullscreen;
    }
    const i32 scale = host_settings.Scale < 1 ? 1 : host_settings.Scale > 6 ? 6 : host_settings.Scale;
    const bool first = applied.scale < 0;
    // The first call leaves the window at its created size. Later calls resize only a plain
    // window, when scale or width changed. For example, scale 3 at width 256 gives 768 x 672.
    if (!first && !fullscreen && !plat_window_full_or_maximised(host_window) &&
        (scale != applied.scale || width_changed))
        plat_window_set_size(host_window, width * scale, HOST_FRAME_HEIGHT * scale);
    applied.scale = scale;
    applied.width = width;

    // Vsync is touched only when the wish changes. Adaptive (-1) is tried first, then on (1), and
    // off (0) is set when neither takes or the display rate is unsuitable. Pacing is reset after
    // each change.
    const i32 wish = host_settings.VSync && !host_no_vsync ? 1 : 0;
    if (wish == applied.vsync_wish) return;
    host_vsync_active = 0;
    if (wish && host_display_rate_ok) {
        if (video_set_vsync(-1) || video_set_vsync(1)) host_vsync_active = 1;
    }
    if (!host_vsync_active) video_set_vsync(0);
    applied.vsync_wish = wish;
    pace_reset();
}

void video_toggle_fullscreen() {
    host_settings.Fullscreen = host_settings.Fullscreen ? 0 : 1;
    video_apply();
    // Saved straight away, so the toggle persists.
    cfg_write();
}

void video_globals_reset() {
    video_cache_reset();
    applied = VideoApplied{-1, -1, -1, -1};
}
