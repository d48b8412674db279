// The window, its renderer and textures over SDL2.
#include <cstring>

#include "host/platform/plat_video.h"
#include "host/platform/plat_sdl.h"

// The opaque handles are the SDL objects themselves, cast in both directions with no wrapper; each
// overload picks the SDL type from the handle type.
static SDL_Window* sdl(PlatWindow* w) {
    return reinterpret_cast<SDL_Window*>(w);
}
static SDL_Renderer* sdl(PlatRenderer* r) {
    return reinterpret_cast<SDL_Renderer*>(r);
}
static SDL_Texture* sdl(PlatTexture* t) {
    return reinterpret_cast<SDL_Texture*>(t);
}

// A missing library and a null driver name both become "", so callers can compare the result with
// strcmp without a null check.
const char* plat_video_driver() {
    const PlatSdl* api = plat_sdl();
    const char* name = api != nullptr ? api->SDL_GetCurrentVideoDriver() : nullptr;
    return name != nullptr ? name : "";
}

// "" (no library, or video not started) equals none of these names, so it counts as having a
// display.
bool plat_video_has_display() {
    const char* name = plat_video_driver();
    return std::strcmp(name, "offscreen") != 0 && std::strcmp(name, "dummy") != 0 && std::strcmp(name, "evdev") != 0;
}

bool plat_window_create(const char* title, i32 w, i32 h, PlatWindow** window, PlatRenderer** renderer) {
    const PlatSdl* api = plat_sdl();
    if (api == nullptr) return false;
    SDL_Window* win = nullptr;
    SDL_Renderer* ren = nullptr;
    // SDL returns 0 on success; the out parameters are written only after both objects exist.
    if (api->SDL_CreateWindowAndRenderer(w, h, SDL_WINDOW_RESIZABLE, &win, &ren) != 0) return false;
    api->SDL_SetWindowTitle(win, title);
    *window = reinterpret_cast<PlatWindow*>(win);
    *renderer = reinterpret_cast<PlatRenderer*>(ren);
    return true;
}

void plat_window_set_icon(PlatWindow* window, const u32* pixels, i32 w, i32 h) {
    const PlatSdl* api = plat_sdl();
    // Depth 32 and a pitch of w * 4 bytes because each pixel is one u32, so a 48 x 48 icon has
    // rows of 192 bytes.
    SDL_Surface* s = api->SDL_CreateRGBSurfaceWithFormatFrom(const_cast<u32*>(pixels), w, h, 32, w * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) return;
    api->SDL_SetWindowIcon(sdl(window), s);
    api->SDL_FreeSurface(s);
}

void plat_window_raise(PlatWindow* window) {
    plat_sdl()->SDL_RaiseWindow(sdl(window));
}

bool plat_window_set_fullscreen(PlatWindow* window, bool on) {
    // FULLSCREEN_DESKTOP takes the desktop's current mode instead of switching the display mode; 0
    // returns to a window.
    return plat_sdl()->SDL_SetWindowFullscreen(sdl(window), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

void plat_window_set_size(PlatWindow* window, i32 w, i32 h) {
    plat_sdl()->SDL_SetWindowSize(sdl(window), w, h);
}

void plat_window_size(PlatWindow* window, i32* w, i32* h) {
    plat_sdl()->SDL_GetWindowSize(sdl(window), w, h);
}

bool plat_window_full_or_maximised(PlatWindow* window) {
    const u32 flags = plat_sdl()->SDL_GetWindowFlags(sdl(window));
    // SDL_WINDOW_FULLSCREEN's bit is also part of SDL_WINDOW_FULLSCREEN_DESKTOP, so both kinds of
    // full screen pass this test.
    return (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0;
}

u32 plat_window_id(PlatWindow* window) {
    return plat_sdl()->SDL_GetWindowID(sdl(window));
}

u32 plat_primary_display() {
    const PlatSdl* api = plat_sdl();
    // Display numbers are SDL indices plus one, so the first SDL display, index 0, is number 1;
    // with no displays or no library the result is 0.
    return api != nullptr && api->SDL_GetNumVideoDisplays() > 0 ? 1 : 0;
}

u32 plat_window_display(PlatWindow* window) {
    const int index = plat_sdl()->SDL_GetWindowDisplayIndex(sdl(window));
    // A negative index is SDL's error and becomes 0; index 2 becomes display 3.
    return index >= 0 ? static_cast<u32>(index) + 1 : 0;
}

bool plat_display_desktop_size(u32 display, i32* w, i32* h) {
    const PlatSdl* api = plat_sdl();
    SDL_DisplayMode mode;
    // Undoes the plus-one numbering: display 1 asks SDL for index 0, and display 0 is refused
    // before any call.
    if (display == 0 || api == nullptr || api->SDL_GetDesktopDisplayMode(static_cast<int>(display) - 1, &mode) != 0)
        return false;
    *w = mode.w;
    *h = mode.h;
    return true;
}

double plat_display_refresh_rate(u32 display) {
    const PlatSdl* api = plat_sdl();
    SDL_DisplayMode mode;
    if (display == 0 || api == nullptr || api->SDL_GetCurrentDisplayMode(static_cast<int>(display) - 1, &mode) != 0)
        return 0.0;
    // SDL reports 0 for an unspecified rate; any value that is not positive is returned as 0.
    return mode.refresh_rate > 0 ? static_cast<double>(mode.refresh_rate) : 0.0;
}

void plat_cursor_show(bool shown) {
    const PlatSdl* api = plat_sdl();
    if (api != nullptr) api->SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

const char* plat_renderer_name(PlatRenderer* renderer) {
    SDL_RendererInfo info;
    // A null renderer, a failed query and a renderer without a name all give "".
    if (renderer == nullptr || plat_sdl()->SDL_GetRendererInfo(sdl(renderer), &info) != 0 || info.name == nullptr)
        return "";
    return info.name;
}

bool plat_render_set_vsync(PlatRenderer* renderer, i32 mode) {
    const PlatSdl* api = plat_sdl();
    if (renderer == nullptr) return false;
    // Adaptive vsync needs renderer vsync on first, then a swap interval of -1 on the current
    // OpenGL context; if -1 is refused, vsync stays on but false is returned.
    if (mode < 0) {
        // Late swaps shown at once: only an OpenGL swap interval of -1 offers that here.
        if (std::strncmp(plat_renderer_name(renderer), "opengl", 6) != 0) return false;
        if (api->SDL_RenderSetVSync(sdl(renderer), 1) != 0) return false;
        return api->SDL_GL_SetSwapInterval(-1) == 0;
    }
    // Any positive mode switches vsync on, 0 switches it off.
    return api->SDL_RenderSetVSync(sdl(renderer), mode != 0 ? 1 : 0) == 0;
}

bool plat_render_output_size(PlatRenderer* renderer, i32* w, i32* h) {
    return renderer != nullptr && plat_sdl()->SDL_GetRendererOutputSize(sdl(renderer), w, h) == 0;
}

void plat_render_from_window(PlatRenderer* renderer, PlatWindow* window, float x, float y, float* rx,
                             float* ry) {
    const PlatSdl* api = plat_sdl();
    int ww = 0, wh = 0, ow = 0, oh = 0;
    api->SDL_GetWindowSize(sdl(window), &ww, &wh);
    // The scale is output pixels per window point: a 800 x 600 window with 1600 x 1200 output maps
    // (10, 20) to (20, 40). A zero window size or a failed query leaves the position unscaled,
    // which also avoids a division by zero.
    if (ww <= 0 || wh <= 0 || api->SDL_GetRendererOutputSize(sdl(renderer), &ow, &oh) != 0) {
        *rx = x;
        *ry = y;
        return;
    }
    *rx = x * static_cast<float>(ow) / static_cast<float>(ww);
    *ry = y * static_cast<float>(oh) / static_cast<float>(wh);
}

void plat_render_clear(PlatRenderer* renderer) {
    const PlatSdl* api = plat_sdl();
    // The draw colour is renderer state, so it is set on every clear; alpha 255 makes the black
    // opaque.
    api->SDL_SetRenderDrawColor(sdl(renderer), 0, 0, 0, 255);
    api->SDL_RenderClear(sdl(renderer));
}

bool plat_render_copy(PlatRenderer* renderer, PlatTexture* texture, const PlatRectF* dst) {
    const PlatSdl* api = plat_sdl();
    // A null source rectangle copies the whole texture; a null destination stretches it over the
    // whole current target.
    if (dst == nullptr) return api->SDL_RenderCopyF(sdl(renderer), sdl(texture), nullptr, nullptr) == 0;
    const SDL_FRect r{dst->x, dst->y, dst->w, dst->h};
    return api->SDL_RenderCopyF(sdl(renderer), sdl(texture), nullptr, &r) == 0;
}

bool plat_render_set_target(PlatRenderer* renderer, PlatTexture* target) {
    // A null target selects the renderer's default target, the window.
    return plat_sdl()->SDL_SetRenderTarget(sdl(renderer), target != nullptr ? sdl(target) : nullptr) == 0;
}

void plat_render_present(PlatRenderer* renderer) {
    plat_sdl()->SDL_RenderPresent(sdl(renderer));
}

bool plat_render_read_rgb24(PlatRenderer* renderer, i32 w, i32 h, u8* out) {
    const SDL_Rect r{0, 0, w, h};
    // A pitch of w * 3 packs the rows with no padding, so `out` must hold w * h * 3 bytes: 921600
    // for 640 x 480. Pixels are read from the current target.
    return plat_sdl()->SDL_RenderReadPixels(sdl(renderer), &r, SDL_PIXELFORMAT_RGB24, out, w * 3) == 0;
}

PlatTexture* plat_texture_create(PlatRenderer* renderer, PlatTextureKind kind, PlatPixelFormat format,
                                 i32 w, i32 h, bool linear) {
    const PlatSdl* api = plat_sdl();
    // Any kind other than streaming or target gets static access.
    const int access = kind == PLAT_TEXTURE_STREAMING ? SDL_TEXTUREACCESS_STREAMING
                       : kind == PLAT_TEXTURE_TARGET  ? SDL_TEXTUREACCESS_TARGET
                                                      : SDL_TEXTUREACCESS_STATIC;
    // Any format other than ARGB8888 maps to SDL's RGB888, a 32-bit layout with the top byte
    // ignored.
    const u32 fmt = format == PLAT_PIXELS_ARGB8888 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
    SDL_Texture* t = api->SDL_CreateTexture(sdl(renderer), fmt, access, w, h);
    if (t == nullptr) return nullptr;
    // The result of setting the scale mode is not checked, so the texture is returned even when
    // the renderer ignores the mode.
    api->SDL_SetTextureScaleMode(t, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return reinterpret_cast<PlatTexture*>(t);
}

void plat_texture_destroy(PlatTexture* texture) {
    // Null is accepted, so callers can destroy a handle that was never created.
    if (texture != nullptr) plat_sdl()->SDL_DestroyTexture(sdl(texture));
}

bool plat_texture_update(PlatTexture* texture, const u32* pixels, i32 pitch) {
    // A null rectangle uploads the whole texture; the pitch counts bytes, so a packed 256-pixel
    // row is 1024.
    return plat_sdl()->SDL_UpdateTexture(sdl(texture), nullptr, pixels, pitch) == 0;
}

void plat_texture_set_blend(PlatTexture* texture) {
    // Each drawn pixel becomes source times alpha plus destination times one minus alpha.
    plat_sdl()->SDL_SetTextureBlendMode(sdl(texture), SDL_BLENDMODE_BLEND);
}

void plat_texture_set_multiply(PlatTexture* texture) {
    plat_sdl()->SDL_SetTextureBlendMode(sdl(texture), SDL_BLENDMODE_MUL);
}
