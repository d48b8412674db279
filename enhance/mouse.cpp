// Mouse controls: clicks on the field turn into walks, tool uses and talks; elsewhere a left click
// is A and a right click B. The filter adds the buttons the mouse asks for to the joypad word.
#include "enhance/mouse.h"

#include <cstdlib>

#include "enhance/enh.h"
#include "enhance/wsm.h"
#include "game/engine/wram_map.h"
#include "host/launcher/ui_canvas.h"
#include "machine/bus.h"
#include "machine/wram.h"

// Shared between the host and the frame loop: mouse_set_state writes the position and clicks from
// host events, mouse_filter_joypad reads and advances the rest once per frame, and
// mouse_draw_cursor only reads the position.
MouseState mouse_state = {};

// mouse_start sets total_frames to 1 and mouse_field adds one per frame, so a walk or an approach
// goes idle on the frame the count passes 480, whether or not it has arrived; retargeting during a
// drag does not reset the count.
constexpr i32 MOUSE_GIVE_UP_FRAMES = 480;  // a walk or an approach
// Frames of holding the direction toward the target before an approach that still faces the wrong
// way gives up.
constexpr i32 MOUSE_TURN_FRAMES = 6;
constexpr i32 MOUSE_STILL_SWITCH = 10;     // still frames before the walk switches its axis
// With the switch at 10, a blocked walk tries the other axis order at its tenth still frame and
// gives up on its fortieth.
constexpr i32 MOUSE_STILL_GIVE_UP = 39;
// The decision frame ORs the bits in, then the filter repeats them for the next three frames, so a
// press lasts four frames in all.
constexpr i32 MOUSE_PRESS_EXTRA = 3;       // frames a press is held after the frame of the decision
constexpr u16 PAD_DIRECTIONS = JOY_UP | JOY_DOWN | JOY_LEFT | JOY_RIGHT;
constexpr u32 FIELD_MAPS_LAST = 86;
constexpr u8 MODE_FIELD = 1;
// mouse_approach compares the whole 16-bit action word against this bound, while the still test in
// mouse_walk_toward compares only its low byte.
constexpr u16 ACTION_FREE_LAST = 2;        // standing, walking, running: ready for a press or a turn
constexpr u8 ACTION_TOOL_USE = 10;
constexpr u8 FARM_MAPS_LAST = 3;
constexpr u8 TILLED_FIRST = 7, TILLED_LAST = 8;
// The cursor frame's colour on a tile that mouse_tile_usable accepts, and on any other tile.
constexpr u32 CURSOR_USABLE = 0xFFFFF4D6, CURSOR_OTHER = 0xFF8A6236;

// A left press latches click until the filter takes it, so a press and release between two frames
// still counts. A left release clears follow, which stops a walk from retargeting. A right release
// and any other button only move the position.
void mouse_set_state(i32 x, i32 y, i32 button, u8 down) {
    MouseState& m = mouse_state;
    m.x = x;
    m.y = y;
    if (button == 1) {
        m.left_down = down;
        if (down) m.click = 1;
        else m.follow = 0;
    } else if (button == 2 && down) {
        m.click = 2;
    }
}

// Takes the widescreen side margin off x only, then adds the BG1 scroll to get map pixels.
// Example: x 100 and scroll x 40 give pixel 140, which is tile 8. Negative pixels are rejected
// before the shift, so no negative tile is returned.
bool mouse_to_map_tile(i32* tx, i32* ty) {
    const MouseState& m = mouse_state;
    if (m.x < 0) return false;
    i32 x = m.x;
    if (enh_settings->Widescreen) x -= wsm_side_margin();
    const i32 px = x + wram_rd16(mach_wram, w_bg1_scroll_x), py = m.y + wram_rd16(mach_wram, w_bg1_scroll_y);
    if (px < 0 || py < 0) return false;
    *tx = px >> 4;
    *ty = py >> 4;
    return true;
}

// Facing 0 moves down, 1 up, 2 right and any other value left, the same codes mouse_approach turns
// to. The tiles are a 64 x 64 row-major byte array; for example, tile (5, 2) reads byte 133. The
// unsigned casts reject negative and too-large coordinates in one test.
bool mouse_tile_is_tilled(i32 x, i32 y) {
    const u8* wram = mach_wram;
    if (x == wram_rd16(wram, w_player_x) >> 4 && y == wram_rd16(wram, w_player_y) >> 4) {
        switch (wram_rd16(wram, w_player_facing)) {
        case 0: ++y; break;
        case 1: --y; break;
        case 2: ++x; break;
        default: --x; break;
        }
    }
    if (wram_rd8(wram, w_map_id) > FARM_MAPS_LAST || static_cast<u32>(x) > 63 || static_cast<u32>(y) > 63) return false;
    const u8 code = wram_rd8(wram, w_map_tiles + 64u * static_cast<u32>(y) + static_cast<u32>(x));
    return code >= TILLED_FIRST && code <= TILLED_LAST;
}

// The ids the shed layout lists as seeds.
static bool mouse_seed_bag(u8 tool) {
    return (tool >= 5 && tool <= 8) || tool == 12;
}

// The player's own tile or one next to it, and for a seed bag only tilled ground.
static bool mouse_tile_usable(i32 tx, i32 ty) {
    const u8* wram = mach_wram;
    const i32 x = wram_rd16(wram, w_player_x) >> 4, y = wram_rd16(wram, w_player_y) >> 4;
    // A Manhattan distance of at most 1 allows the own tile and the four neighbours, but no
    // diagonals.
    if (std::abs(tx - x) + std::abs(ty - y) > 1) return false;
    // A seed bag on the player's own tile is judged by the tile in front, through
    // mouse_tile_is_tilled.
    return !mouse_seed_bag(wram_rd8(wram, w_tool_hand)) || mouse_tile_is_tilled(tx, ty);
}

// mouse_draw_cursor repeats these three tests inline.
static bool mouse_field_play(const u8* wram) {
    return wram_rd8(wram, w_map_id) <= FIELD_MAPS_LAST && wram_rd8(wram, w_mode) == MODE_FIELD &&
           enh_game_in_progress(wram);
}

// A walk or an approach starts afresh.
static void mouse_start(i32 mode, i32 tx, i32 ty) {
    MouseState& m = mouse_state;
    m.mode = mode;
    m.target_x = tx;
    m.target_y = ty;
    m.turn_frames = 0;
    m.total_frames = 1;
    m.still_frames = 0;
    m.last_px = m.last_py = -1;
    m.axis = MOUSE_AXIS_BOTH;
}

// Ends any walk or approach; mouse_filter_joypad replays hold_bits before doing anything else
// until hold_frames runs out.
static u16 mouse_press(u16 pad, u16 bits) {
    MouseState& m = mouse_state;
    m.hold_frames = MOUSE_PRESS_EXTRA;
    m.hold_bits = bits;
    m.mode = MOUSE_IDLE;
    return static_cast<u16>(pad | bits);
}

// The directions toward the centre of tile (ox, oy), with the stuck test; arrival ends a walk whose
// button is up.
static u16 mouse_walk_toward(const u8* wram, u16 pad, i32 px, i32 py, i32 ox, i32 oy) {
    MouseState& m = mouse_state;
    const i32 hx = 16 * ox + 8 - px, vy = 16 * oy + 8 - py;
    const u16 horizontal = hx > 2 ? JOY_RIGHT : hx < -2 ? JOY_LEFT : 0;
    const u16 vertical = vy > 2 ? JOY_DOWN : vy < -2 ? JOY_UP : 0;
    if (horizontal == 0 && vertical == 0) {
        if (m.mode == MOUSE_WALK && !m.left_down) m.mode = MOUSE_IDLE;
        return pad;
    }
    u16 dirs = static_cast<u16>(horizontal | vertical);
    if (m.axis == MOUSE_AXIS_VERTICAL) dirs = vertical != 0 ? vertical : horizontal;
    else if (m.axis == MOUSE_AXIS_HORIZONTAL_FIRST) dirs = horizontal != 0 ? horizontal : vertical;
    // Frames without movement count toward switching and giving up, except during a tool use,
    // where standing still is expected. The first switch turns BOTH into VERTICAL.
    if (px == m.last_px && py == m.last_py) {
        if ((wram_rd16(wram, w_player_action) & 0xFF) != ACTION_TOOL_USE) {
            ++m.still_frames;
            if (m.still_frames == MOUSE_STILL_SWITCH)
                m.axis = m.axis == MOUSE_AXIS_VERTICAL ? MOUSE_AXIS_HORIZONTAL_FIRST : MOUSE_AXIS_VERTICAL;
            if (m.still_frames > MOUSE_STILL_GIVE_UP) {
                m.mode = MOUSE_IDLE;
                return pad;
            }
        }
    } else {
        m.still_frames = 0;
    }
    m.last_px = px;
    m.last_py = py;
    return static_cast<u16>(pad | dirs);
}

// Next to the target: turn to it and press; farther: walk to the side of it that is nearest (left
// before right on a tie, right before a vertical side, up before down only when strictly nearer).
static u16 mouse_approach(const u8* wram, u16 pad, i32 px, i32 py) {
    MouseState& m = mouse_state;
    const i32 tx = m.target_x, ty = m.target_y, x = px >> 4, y = py >> 4;
    const i32 t = std::abs(tx - x) + std::abs(ty - y);
    const u16 action = wram_rd16(wram, w_player_action);
    if (t > 1) {
        const i32 dxc = std::abs(16 * tx + 8 - px), dyc = std::abs(16 * ty + 8 - py);
        const i32 up = dxc + std::abs(16 * ty - 8 - py), down = dxc + std::abs(16 * ty + 24 - py);
        const i32 left = dyc + std::abs(16 * tx - 8 - px), right = dyc + std::abs(16 * tx + 24 - px);
        const i32 vertical = up < down ? up : down;
        if (left < (right < vertical ? right : vertical)) return mouse_walk_toward(wram, pad, px, py, tx - 1, ty);
        if (right < vertical) return mouse_walk_toward(wram, pad, px, py, tx + 1, ty);
        return mouse_walk_toward(wram, pad, px, py, tx, up < down ? ty - 1 : ty + 1);
    }
    // While the player is busy, the approach waits without pressing, and total_frames keeps
    // counting toward giving up.
    if (action > ACTION_FREE_LAST) return pad;
    // Standing on the target itself (t == 0) skips the turn and presses at once.
    if (t == 1) {
        u16 want = JOY_RIGHT;
        u16 facing = 2;
        if (ty > y) want = JOY_DOWN, facing = 0;
        else if (ty < y) want = JOY_UP, facing = 1;
        else if (tx < x) want = JOY_LEFT, facing = 3;
        if (wram_rd16(wram, w_player_facing) != facing) {
            if (++m.turn_frames <= MOUSE_TURN_FRAMES) return static_cast<u16>(pad | want);
            m.mode = MOUSE_IDLE;
            return pad;
        }
    }
    // A talk presses A and a tool use presses Y.
    return mouse_press(pad, m.mode == MOUSE_TALK ? JOY_A : JOY_Y);
}

// A new click over the map starts afresh: a right click always approaches to talk, a left click on
// a usable tile approaches with the tool, and any other left click walks with follow set. A click
// off the map falls through and continues the current mode.
static u16 mouse_field(const u8* wram, u16 pad, i32 c) {
    MouseState& m = mouse_state;
    const i32 px = wram_rd16(wram, w_player_x), py = wram_rd16(wram, w_player_y);
    i32 tx = 0, ty = 0;
    if (c != 0 && mouse_to_map_tile(&tx, &ty)) {
        if (c == 2 || mouse_tile_usable(tx, ty)) {
            mouse_start(c == 2 ? MOUSE_TALK : MOUSE_TOOL, tx, ty);
            return mouse_approach(wram, pad, px, py);
        }
        mouse_start(MOUSE_WALK, tx, ty);
        m.follow = 1;
        return mouse_walk_toward(wram, pad, px, py, tx, ty);
    }
    if (m.mode == MOUSE_IDLE) return pad;
    ++m.total_frames;
    if (m.mode == MOUSE_WALK && m.follow && m.left_down && mouse_to_map_tile(&tx, &ty) &&
        (tx != m.target_x || ty != m.target_y)) {
        m.target_x = tx;
        m.target_y = ty;
        m.still_frames = 0;
        m.axis = MOUSE_AXIS_BOTH;
    }
    if (m.total_frames > MOUSE_GIVE_UP_FRAMES) {
        m.mode = MOUSE_IDLE;
        return pad;
    }
    if (m.mode == MOUSE_WALK) return mouse_walk_toward(wram, pad, px, py, m.target_x, m.target_y);
    return mouse_approach(wram, pad, px, py);
}

// The order matters. The click is taken on every frame, even while a hold replays, so a click
// during a hold is dropped. A direction on the real pad cancels mouse movement before anything
// else. Outside field play, a left click becomes A and a right click becomes B.
u16 mouse_filter_joypad(u16 pad) {
    MouseState& m = mouse_state;
    if (!enh_settings->MouseControls) {
        m.click = 0;
        m.mode = MOUSE_IDLE;
        return pad;
    }
    const i32 c = m.click;
    m.click = 0;
    if (m.hold_frames > 0) {
        --m.hold_frames;
        return static_cast<u16>(pad | m.hold_bits);
    }
    if ((pad & PAD_DIRECTIONS) != 0) {
        m.mode = MOUSE_IDLE;
        m.follow = 0;
        return pad;
    }
    const u8* wram = mach_wram;
    if (mouse_field_play(wram)) return mouse_field(wram, pad, c);
    m.mode = MOUSE_IDLE;
    m.follow = 0;
    if (c == 0) return pad;
    return mouse_press(pad, c == 1 ? JOY_A : JOY_B);
}

// A null pixels pointer only asks whether the cursor would be drawn. The frame x adds the centring
// offset (width - 256) / 2; for example, tile 8 with scroll x 40 at width 256 gives x 88. It draws
// a 16 x 16 outline.
bool mouse_draw_cursor(u32* pixels, i32 width) {
    const u8* wram = mach_wram;
    i32 tx = 0, ty = 0;
    if (!enh_settings->MouseControls || wram_rd8(wram, w_map_id) > FIELD_MAPS_LAST ||
        wram_rd8(wram, w_mode) != MODE_FIELD || !enh_game_in_progress(wram) || !mouse_to_map_tile(&tx, &ty))
        return false;
    if (pixels == nullptr) return true;
    const u32 colour = mouse_tile_usable(tx, ty) ? CURSOR_USABLE : CURSOR_OTHER;
    ui_set_target(pixels, width, 224);
    const i32 x = 16 * tx + (width - 256) / 2 - wram_rd16(wram, w_bg1_scroll_x);
    const i32 y = 16 * ty - wram_rd16(wram, w_bg1_scroll_y);
    ui_hline(x, y, 16, colour);
    ui_hline(x, y + 15, 16, colour);
    ui_vline(x, y, 16, colour);
    ui_vline(x + 15, y, 16, colour);
    return true;
}
