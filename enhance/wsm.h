// Widescreen margins of the enhancement layer: the picture width, this frame's margins, and the
// per-scene side-column masks and scroll clamp that the host hands the frame driver. The sprite
// culling window of the game's OAM builder (wsm_cull_left, wsm_cull_right) is in base/hooks.h.
//
// Each frame (enh_frame) the margins follow the map on screen: a side shows only as far as the
// camera can still scroll that way, small rooms and other scenes show none, and the title scenes
// show the full width. Wide margins are held back for 120 frames (or until the screen goes dark)
// when a full-width scene gives way to a narrower one, and a new scene's side masks wait 121 lit
// frames, so that the picture does not jump during a transition.
#pragma once

#include "base/types.h"

struct PpuState;

// The widest margin a side: the picture is at most 256 + 2 x 71 = 398 pixels wide.
constexpr i32 WSM_MARGIN_MAX = 71;
// Frames the margins in force, or the scene code, wait before a change while the screen is lit.
constexpr i32 WSM_HOLD_FRAMES = 119;
constexpr i32 WSM_SCENE_CODE_START = -1;

// The game's scene (w_map_id), with 256 added while a game is in progress; -1 until the first frame.
extern i32 wsm_scene_code;
// This frame's margins in pixels, 0 to 71 each.
extern i32 wsm_margin_left;
extern i32 wsm_margin_right;

// Width over height of the display or window (0 or less = unknown).
void wsm_set_aspect(float aspect);
// The full margin a side for the display: 71 without an aspect, else what fills the display's
// width at 224 lines, 0..71.
i32 wsm_side_margin();
// The picture width: 256 without widescreen, 398 while no aspect is known, else 256 + 2 x the full
// margin.
i32 wsm_picture_width();
// This frame's margins, 0 to 71 each.
void wsm_get_margins(i32* left, i32* right);
// Step 9 of enh_frame: this frame's margins, the culling window and the scene code.
void wsm_frame(const u8* wram, const PpuState* ppu);

// Side-exclude mask (BG1 = bit 0 .. BG4 = bit 3) kept out of the side columns: 5 (BG1 and BG3)
// in scenes 94 and 95, else 4 (BG3).
u8 wsm_scene_side_exclude();
// Side-mirror mask: 15 (all four backgrounds mirrored) in scene 60 outside a game, else 0.
u8 wsm_scene_side_mirror();
// In scene 91 with a left margin: BG1's horizontal scroll is held within lo..hi while the frame is
// drawn; true and the range then, else false and neither is written.
bool wsm_scene_scroll_clamp(i32* lo, i32* hi);

// Puts every value above back to its start-up state.
void wsm_globals_reset();
