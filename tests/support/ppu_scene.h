// A picture-processor scene for the picture test and the renderer benchmark: mode 1 with three
// layers, 64 sprites, one window and colour math.
#pragma once

#include "ppu/ppu.h"

// Builds the scene into a reset PPU through its ports.
void ppu_scene_build(PpuState* ppu);
// Draws one 256x224 frame of the PPU into `pixels` (256 * 224 words).
void ppu_scene_render(PpuState* ppu, u32* pixels, u32 flags);
// FNV-1a over the frame's pixels.
u64 ppu_scene_hash(const u32* pixels, u32 count);
