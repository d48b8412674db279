// The play the game-playing fuzz targets share, on the stand-in world from the game's reset: a new
// game, the player named on the name-entry screen that the house's introduction opens, walked out
// of the house onto the farm, into the tool shed for the hoe and the turnip seeds
// (given as a purchase leaves them: the stand-in has no shop), back out and down to the field with
// the seeds in hand. The whole route also tills and sows a cell there and walks into the shed and
// out again, so that the farm is loaded once more with its field changed. Every area the stand-in
// has is loaded on the way, and the tools' uses run whole.
#pragma once

#include <span>

#include "game/engine/wram_map.h"
#include "game/farm/tool.h"
#include "game/flow/modes.h"
#include "machine/bus.h"
#include "machine/wram.h"
#include "tests/support/standin_play.h"
#include "tests/support/standin_shed.h"
#include "tests/support/standin_world.h"

// Frames the walk out of the house and each wait on the name entry may take before the route gives
// up; frames a tool's use and a swap of the tools are given.
constexpr u32 STANDIN_ROUTE_OUT_FRAMES = 200, STANDIN_ROUTE_WAIT_FRAMES = 300;
constexpr u32 STANDIN_ROUTE_USE_FRAMES = 60, STANDIN_ROUTE_SWAP_FRAMES = 20;

inline bool standin_route_steps(std::span<const StandinPadStep> steps) {
    for (const StandinPadStep& step : steps)
        if (!standin_play_run(mach_wram, step.frames, step.pad)) return false;
    return true;
}

// A button pressed for a frame, then `frames` frames with none.
inline bool standin_route_press(u16 pad, u32 frames) {
    return standin_play_run(mach_wram, 1, pad) && standin_play_run(mach_wram, frames, 0);
}

// The name entry: its one letter, the end command, and play in the house loaded anew (the request
// bit, w_state_flags bit 13, cleared).
inline bool standin_route_name() {
    auto mode_is = [](u8 mode) { return [mode] { return wram_rd8(mach_wram, w_mode) == mode; }; };
    return standin_play_until(mach_wram, mode_is(MODE_NAME_ENTRY), STANDIN_ROUTE_WAIT_FRAMES) &&
           standin_play_run(mach_wram, 120, 0) && standin_route_press(JOY_A, 2) &&
           standin_route_press(JOY_RIGHT, 2) && standin_route_press(JOY_A, 0) &&
           standin_play_until(mach_wram, mode_is(MODE_FIELD), STANDIN_ROUTE_WAIT_FRAMES) &&
           standin_play_until(
               mach_wram, [] { return (wram_rd16(mach_wram, w_state_flags) & 0x2000) == 0; }, STANDIN_ROUTE_WAIT_FRAMES);
}

// Up to the field with the seeds in hand and the hoe in the backpack; with `whole`, on through the
// tilling, the sowing and the walk through the shed. False when the play stopped or went elsewhere
// on the way (with the stand-in's own data it never does).
inline bool standin_route_play(bool whole) {
    if (!standin_play_new_game(mach_wram) || !standin_route_name()) return false;
    for (u32 frame = 0; wram_rd8(mach_wram, w_map_id) != 0; ++frame)
        if (frame == STANDIN_ROUTE_OUT_FRAMES || !standin_play_run(mach_wram, 1, JOY_DOWN)) return false;
    if (!standin_play_run(mach_wram, 60, 0)) return false;
    wram_wr8(mach_wram, w_tools_owned, wram_rd8(mach_wram, w_tools_owned) | 0x80);
    wram_wr8(mach_wram, w_seed_bags + 4, 1);
    if (!standin_route_steps(STANDIN_SHED_FROM_FARM) || wram_rd8(mach_wram, w_map_id) != STANDIN_SHED_MAP ||
        !standin_route_steps(STANDIN_SHED_ENTRY_TO_HOE) || !standin_route_press(JOY_A, STANDIN_ROUTE_SWAP_FRAMES) ||
        !standin_route_steps(STANDIN_SHED_HOE_TO_TURNIP) || !standin_route_press(JOY_A, STANDIN_ROUTE_SWAP_FRAMES) ||
        wram_rd8(mach_wram, w_tool_hand) != TOOL_TURNIP_SEEDS || !standin_route_steps(STANDIN_SHED_TURNIP_TO_HOE) ||
        !standin_route_steps(STANDIN_SHED_HOE_TO_FARM) || wram_rd8(mach_wram, w_map_id) != 0 ||
        !standin_route_steps(STANDIN_SHED_OUT_TO_FIELD))
        return false;
    if (!whole) return true;
    return standin_route_press(JOY_X, STANDIN_ROUTE_SWAP_FRAMES) && standin_route_press(JOY_Y, STANDIN_ROUTE_USE_FRAMES) &&
           standin_route_press(JOY_X, STANDIN_ROUTE_SWAP_FRAMES) && standin_route_press(JOY_Y, STANDIN_ROUTE_USE_FRAMES) &&
           standin_route_steps(STANDIN_SHED_FIELD_TO_SHED) && standin_route_steps(STANDIN_SHED_HOE_TO_FARM);
}
