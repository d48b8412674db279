// The SDL2 library, loaded the first time the layer needs it (a window, sound, gamepads, key
// names), so that a run without a window, --version, --help and the tools never map it and the
// dozens of libraries it pulls in. Only the files of this folder include this header.
#pragma once

#include <SDL.h>

// Every SDL2 function the layer calls, looked up by name once when the library is loaded.
#define PLAT_SDL_FUNCTIONS(X)                                                                         \
    X(SDL_Init) X(SDL_InitSubSystem) X(SDL_Quit) X(SDL_GetError) X(SDL_SetError) X(SDL_SetHint)       \
    X(SDL_GetTicks) X(SDL_PollEvent) X(SDL_PumpEvents) X(SDL_PushEvent) X(SDL_GetKeyFromScancode)     \
    X(SDL_GetKeyboardState) X(SDL_GetMouseState) X(SDL_GetScancodeFromName) X(SDL_GetScancodeName)    \
    X(SDL_OpenAudioDevice) X(SDL_CloseAudioDevice) X(SDL_PauseAudioDevice) X(SDL_QueueAudio)          \
    X(SDL_GetQueuedAudioSize) X(SDL_GetCurrentVideoDriver) X(SDL_CreateWindowAndRenderer)             \
    X(SDL_SetWindowTitle) X(SDL_CreateRGBSurfaceWithFormatFrom) X(SDL_SetWindowIcon)                  \
    X(SDL_FreeSurface) X(SDL_RaiseWindow) X(SDL_SetWindowFullscreen) X(SDL_SetWindowSize)             \
    X(SDL_GetWindowSize) X(SDL_GetWindowFlags) X(SDL_GetWindowID) X(SDL_GetNumVideoDisplays)          \
    X(SDL_GetWindowDisplayIndex) X(SDL_GetDesktopDisplayMode) X(SDL_GetCurrentDisplayMode)            \
    X(SDL_ShowCursor) X(SDL_GetRendererInfo) X(SDL_RenderSetVSync) X(SDL_GL_SetSwapInterval)          \
    X(SDL_GetRendererOutputSize) X(SDL_SetRenderDrawColor) X(SDL_RenderClear) X(SDL_RenderCopyF)      \
    X(SDL_SetRenderTarget) X(SDL_RenderPresent) X(SDL_RenderReadPixels) X(SDL_CreateTexture)          \
    X(SDL_SetTextureScaleMode) X(SDL_DestroyTexture) X(SDL_UpdateTexture) X(SDL_SetTextureBlendMode)  \
    X(SDL_NumJoysticks) X(SDL_IsGameController) X(SDL_JoystickGetDeviceInstanceID)                    \
    X(SDL_GameControllerNameForIndex) X(SDL_GameControllerOpen) X(SDL_GameControllerClose)            \
    X(SDL_GameControllerGetJoystick) X(SDL_JoystickInstanceID) X(SDL_GameControllerGetButton)         \
    X(SDL_GameControllerGetAxis) X(SDL_GameControllerGetType) X(SDL_GameControllerUpdate)             \
    X(SDL_GameControllerGetButtonFromString) X(SDL_GameControllerGetStringForButton)                  \
    X(SDL_GameControllerAddMapping) X(SDL_JoystickAttachVirtualEx) X(SDL_JoystickDetachVirtual)       \
    X(SDL_JoystickGetDeviceGUID) X(SDL_JoystickGetGUIDString) X(SDL_JoystickOpen)                     \
    X(SDL_JoystickClose) X(SDL_JoystickSetVirtualButton) X(SDL_JoystickSetVirtualAxis)

struct PlatSdl {
#define PLAT_SDL_POINTER(name) decltype(&::name) name;
    PLAT_SDL_FUNCTIONS(PLAT_SDL_POINTER)
#undef PLAT_SDL_POINTER
};

// The library's functions, loaded on the first call (from any thread); null when SDL2 cannot be
// loaded or lacks one of them, with the reason in plat_sdl_error().
const PlatSdl* plat_sdl();
// Why the library could not be loaded; "" when it was loaded or never asked for.
const char* plat_sdl_error();
