// A farm scene for the crop sway, on a synthetic ROM, PPU state and work RAM: crop tiles whose
// plant is two green columns on brown ground (with one red fruit pixel), the ground's reference
// metatiles all brown, and a row of crops in the map's tile codes.
#pragma once

#include "base/types.h"
#include "ppu/ppu.h"
#include "tests/support/rom_builder.h"

// Colours (BGR555): the ground, the plant, the fruit.
constexpr u16 SWAY_SCENE_BROWN = 12 | 8 << 5 | 4 << 10;
constexpr u16 SWAY_SCENE_GREEN = 4 | 20 << 5 | 2 << 10;
constexpr u16 SWAY_SCENE_RED = 24 | 3 << 5 | 2 << 10;
// The crops: tiles (SWAY_SCENE_CROP_X0 + k, SWAY_SCENE_CROP_Y), k = 0..7, tile code 40.
constexpr i32 SWAY_SCENE_CROP_X0 = 8, SWAY_SCENE_CROP_Y = 10;
// In each 8 x 8 quarter of a crop tile: the plant in columns 3 and 4, in rows 4..6 also column 5,
// with a ground-coloured hole at row 5, column 4 (inside the plant); the fruit at row 2, column 6.

// The ground's reference metatiles (23 and 24) in the ROM.
void sway_scene_rom(RomBuilder& rom);
// Characters and colours in VRAM and CGRAM (BG1 characters at word $1000), the field map's tile
// map in work RAM (64 tiles wide, 128 words a row), and the tile codes.
void sway_scene_ppu(PpuState* ppu, u8* wram);
