// Widescreen margins of the enhancement layer: the picture width, this frame's margins, and the
// per-scene side-column masks and scroll clamp that the host hands the frame driver. The sprite
// culling window of the game's OAM builder (wsm_cull_left, wsm_cull_right) is in base/hooks.h.
//
// Until the layer decides margins itself, the picture is 256 pixels wide with no margins.
#pragma once

#include "base/types.h"

// The game's scene byte, with 256 added while a game is on; set before each frame is drawn.
extern i32 wsm_scene_code;
// This frame's margins in pixels, 0 to 71 each.
extern i32 wsm_margin_left;
extern i32 wsm_margin_right;

// The picture width: 256 without widescreen.
i32 wsm_picture_width();
// Width over height of the display or window (0 or less = unknown).
void wsm_set_aspect(float aspect);
// This frame's margins, 0 to 71 each.
void wsm_get_margins(i32* left, i32* right);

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
