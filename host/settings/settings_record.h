// The settings record, its binding table and the one text rule its fields are filled by: what the
// launcher shares with the host's settings files (settings.h) without calling them.
#pragma once

#include <cstring>

#include "base/types.h"
#include "machine/bus.h"

constexpr int CFG_PATH_MAX = 1024;        // text buffers for paths, terminator included
constexpr int CFG_RECENT_MAX = 16;        // recent ROMs kept
constexpr int CFG_LANGUAGE_MAX = 8;
constexpr int CFG_MODS_ON_MAX = 2048;
constexpr int CFG_BUTTON_COUNT = 12;

// Field names are the configuration keys.
struct Settings {
    char Rom[CFG_PATH_MAX];                        // [Games] Rom
    char Game[CFG_RECENT_MAX][CFG_PATH_MAX];       // [Games] Game1..Game16, oldest first
    i32 GameCount;
    u8 Fullscreen;                                 // [Video]
    u8 VSync;
    u8 SpriteLimits;
    u8 Widescreen;
    u8 ExactPixels;
    u8 SmoothPixels;
    i32 Scale;                                     // 1..6
    i32 Filter;                                    // 0 none, 1 scanlines, 2 CRT, 3 green
    i32 Volume;                                    // [Sound] 0..100
    i32 FastForward;                               // [General] 2..8
    char Language[CFG_LANGUAGE_MAX];
    u8 ShowLauncher;
    u8 FastText;                                   // [Improvements]
    u8 PauseMenu;
    u8 TitleOptions;
    u8 Endless;
    u8 WalkThroughCrops;
    u8 OneSeedAtATime;
    u8 MouseControls;
    u8 CropBag;
    u8 WifeHelps;
    u8 WifeOldClothes;
    i32 DayLength;                                 // 0..4
    u8 Money;                                      // [Cheats]
    u8 Stamina;
    u8 FreezeClock;
    u8 Stock;
    u8 Bags;
    i32 Weather;                                   // 0..3
    i32 Controls;                                  // [Touch] 0 auto, 1 always, 2 never
    u8 SecondScreen;
    char On[CFG_MODS_ON_MAX];                      // [Mods] On: mod folders, ";"-separated, in order
    u32 Keys[CFG_BUTTON_COUNT];                    // keybinds.ini [player1]: scancodes, 0 = unbound
    i32 Buttons[CFG_BUTTON_COUNT];                 // [Gamepad]: gamepad buttons, -1 = unbound
};

// One SNES button of the binding tables, in binding order.
struct CfgButton {
    const char* key;       // key name in both files
    const char* display;   // name shown to the player
    u16 joy_bit;           // JOY_ bit of the joypad word
};
inline constexpr CfgButton CFG_BUTTONS[CFG_BUTTON_COUNT] = {
    {"a", "A", JOY_A},
    {"b", "B", JOY_B},
    {"x", "X", JOY_X},
    {"y", "Y", JOY_Y},
    {"l", "L", JOY_L},
    {"r", "R", JOY_R},
    {"start", "Start", JOY_START},
    {"select", "Select", JOY_SELECT},
    {"up", "Up", JOY_UP},
    {"down", "Down", JOY_DOWN},
    {"left", "Left", JOY_LEFT},
    {"right", "Right", JOY_RIGHT},
};

// Copies `src` into the buffer `dst` of `size` bytes, cut to fit; the rest of the buffer is zeroed.
inline void cfg_copy_text(char* dst, u64 size, const char* src) {
    if (size == 0) return;
    u64 n = 0;
    if (src != nullptr)
        while (n + 1 < size && src[n] != 0) ++n;
    if (n > 0) std::memmove(dst, src, n);
    // The rest is cleared too, so that records holding the same texts hold the same bytes.
    std::memset(dst + n, 0, size - n);
}
