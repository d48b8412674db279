// Walking through crops: the crops that the player walks into or out of on the farm sway for about
// half a second. Each swaying crop tile is drawn again as an overlay sprite over the background: the
// ground hides the still plant, and the plant is drawn with its rows shifted sideways, the top row
// the most.
#pragma once

#include "base/types.h"
#include "ppu/ppu.h"

constexpr i32 SWAY_SLOTS = 4;
constexpr i32 SWAY_FRAMES = 32;
constexpr i32 SWAY_PICTURE_WIDTH = 22;  // the 16-pixel tile and 3 columns each side for the sway
constexpr i32 SWAY_PICTURE_HEIGHT = 16;

// The sideways swing by frame, in tenths of the full swing.
constexpr i8 SWAY_TABLE[SWAY_FRAMES] = {4,  7,  9,  10, 10, 8,  5,  1,  -3, -6, -8, -8, -6, -3, 0, 3,
                                        5,  6,  5,  3,  1,  -1, -3, -3, -2, -1, 0,  1,  1,  0,  0, 0};

struct SwaySlot {
    u8 active;
    i32 tile_x, tile_y;  // 16-pixel farm tile
    i32 frame;           // 0..31; past 31 while the player stands in it
    i32 dir;             // +1 right, -1 left
    i32 amplitude;       // 100 the tile walked into, 70 the tile left
    u16 pixels[SWAY_PICTURE_HEIGHT][SWAY_PICTURE_WIDTH];  // BGR555, bit 15 opaque, 0 transparent
};

struct SwayState {
    SwaySlot slots[SWAY_SLOTS];
    i32 last_x, last_y;  // the player's tile last frame, (-1, -1) none
    PpuOverlay overlays[SWAY_SLOTS];
};

extern SwayState sway_state;

constexpr i32 SWAY_AMPLITUDE_ENTERED = 100;
constexpr i32 SWAY_AMPLITUDE_LEFT = 70;

// Tile (x, y) of the current map holds a crop (codes 30..111); false off the 64 x 64 map.
bool sway_is_crop(const u8* wram, i32 x, i32 y);
// Starts a slot swaying on tile (x, y): the slot already on it, else a free one, else the one that
// has swayed longest.
void sway_slot_claim(i32 x, i32 y, i32 dir, i32 amplitude);
// One 16 x 16 background tile from its four tile-map words (top left, top right, bottom left, bottom
// right) out of VRAM and CGRAM, as BGR555 with bit 15 on opaque pixels.
void sway_decode_bg_tile(const PpuState* ppu, const u16 words[4], u16 out[16 * 16]);
// Draws slot i's picture and puts its overlay record at sway_state.overlays[*count] (*count + 1);
// false when its tile is off the map or no longer a crop.
bool sway_render_tile(const u8* wram, const PpuState* ppu, i32 i, i32* count);

// Step 11 of enh_frame: the swaying crops' overlay sprites, added to this frame's overlay list.
void sway_frame(u8* wram, PpuState* ppu);
// All sway slots ended and the last player tile forgotten (enh_reset).
void sway_reset();
