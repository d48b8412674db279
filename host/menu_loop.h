// The modal loops: the launcher, the pause menu and the wife's offer run inside the frame hook
// while the game waits at a frame boundary. Each pass polls menu input, lets the menu act and draw,
// draws the status line, runs the menu test, presents the menu picture, keeps the sound unit playing
// under it and paces.
#pragma once

#include "base/types.h"

enum HostMenu : i32 {
    HOST_MENU_LAUNCHER = 0,
    HOST_MENU_PAUSE = 1,
    HOST_MENU_WIFE_OFFER = 2,
};

// The launcher, modally; returns its first non-zero result (a LauncherResult). `in_game` 1 when
// opened from a running game, 0 at start-up.
i32 host_launcher_loop(u8 in_game);
// The pause menu or the wife's offer, modally, until it closes (HOST_MENU_LAUNCHER runs a launcher
// loop and drops its result).
void host_menu_loop(i32 type, u8 in_game);
// The kept frame of width old_w re-centred into a cleared picture of width new_w: each line's old
// columns shifted right by (new_w - old_w) / 2, columns outside the new width dropped.
void menu_recentre(const u32* old_pixels, i32 old_w, u32* out, i32 new_w);
