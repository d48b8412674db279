// The window, its renderer and textures. Part of the thin layer between the host and the operating
// system (see platform.h). The handles are opaque; the host never sees the platform's own types.
#pragma once

#include "base/types.h"

struct PlatWindow;
struct PlatRenderer;
struct PlatTexture;

struct PlatRectF {
    float x, y, w, h;
};

// ---- Video driver ------------------------------------------------------------------------------

// The running video driver's name ("x11", "wayland", "offscreen"...), "" before plat_init.
const char* plat_video_driver();
// False when the running video driver shows nothing to anyone (off screen or dummy).
bool plat_video_has_display();

// ---- Window ------------------------------------------------------------------------------------

// A resizable window of w x h with its renderer. False with plat_error() set.
bool plat_window_create(const char* title, i32 w, i32 h, PlatWindow** window, PlatRenderer** renderer);
// Sets the window's icon from a w x h picture of 0xAARRGGBB pixels.
void plat_window_set_icon(PlatWindow* window, const u32* pixels, i32 w, i32 h);
void plat_window_raise(PlatWindow* window);
// Full screen at the desktop's resolution, or back to a window. False when the platform refuses.
bool plat_window_set_fullscreen(PlatWindow* window, bool on);
void plat_window_set_size(PlatWindow* window, i32 w, i32 h);
void plat_window_size(PlatWindow* window, i32* w, i32* h);
// True while the window is full screen or maximised.
bool plat_window_full_or_maximised(PlatWindow* window);
// The window's id as touch and window events carry it.
u32 plat_window_id(PlatWindow* window);

// Displays are numbered from 1; 0 means none.
u32 plat_primary_display();
u32 plat_window_display(PlatWindow* window);
// The desktop mode's size. False when the display is unknown.
bool plat_display_desktop_size(u32 display, i32* w, i32* h);
// The refresh rate of the display's current mode in Hz; 0 when it is not known.
double plat_display_refresh_rate(u32 display);

void plat_cursor_show(bool shown);

// ---- Renderer ----------------------------------------------------------------------------------

// The renderer's name ("software", "opengl"...), "" when it has none.
const char* plat_renderer_name(PlatRenderer* renderer);
// Vsync: -1 adaptive (late frames are shown at once), 1 on, 0 off. False when the mode cannot be
// set; adaptive is offered only where the renderer's driver has it.
bool plat_render_set_vsync(PlatRenderer* renderer, i32 mode);
// The size of the render output in pixels (differs from the window size on high-density screens).
bool plat_render_output_size(PlatRenderer* renderer, i32* w, i32* h);
// A window position (in window points) as a render-output position (in pixels).
void plat_render_from_window(PlatRenderer* renderer, PlatWindow* window, float x, float y, float* rx,
                             float* ry);
// Black draw colour, then the whole current target cleared.
void plat_render_clear(PlatRenderer* renderer);
// Draws the whole texture into `dst` (null: the whole target).
bool plat_render_copy(PlatRenderer* renderer, PlatTexture* texture, const PlatRectF* dst);
// Draws into `target` from now on; null draws into the window again. False when it fails.
bool plat_render_set_target(PlatRenderer* renderer, PlatTexture* target);
void plat_render_present(PlatRenderer* renderer);
// Reads the w x h window output as RGB24 rows (3 bytes a pixel, no padding) into `out`.
bool plat_render_read_rgb24(PlatRenderer* renderer, i32 w, i32 h, u8* out);

// ---- Textures ----------------------------------------------------------------------------------

enum PlatTextureKind : u8 {
    PLAT_TEXTURE_STREAMING = 0,  // updated often from pixels in memory
    PLAT_TEXTURE_TARGET = 1,     // drawn into
    PLAT_TEXTURE_STATIC = 2,     // updated rarely
};
enum PlatPixelFormat : u8 {
    PLAT_PIXELS_XRGB8888 = 0,  // 0x00RRGGBB, the top byte ignored
    PLAT_PIXELS_ARGB8888 = 1,  // 0xAARRGGBB
};

// A w x h texture; `linear` scales it smoothly, otherwise by the nearest pixel. Null on failure.
PlatTexture* plat_texture_create(PlatRenderer* renderer, PlatTextureKind kind, PlatPixelFormat format,
                                 i32 w, i32 h, bool linear);
void plat_texture_destroy(PlatTexture* texture);
// Uploads the whole texture from `pixels` with `pitch` bytes a row.
bool plat_texture_update(PlatTexture* texture, const u32* pixels, i32 pitch);
// Drawing the texture blends it over what lies below by its alpha.
void plat_texture_set_blend(PlatTexture* texture);
// Drawing the texture multiplies what lies below by its colours (white changes nothing).
void plat_texture_set_multiply(PlatTexture* texture);
