// The colour table: 5-bit channels to 8 bits at the current brightness, with saturated and halved
// sums for colour math, and the mosaic start table.
#include "ppu/ppu.h"

void ppu_lut_build_brightness(PpuState* ppu, u8 brightness) {
    u8* t = ppu->color_lut;
    for (u32 c = 0; c < 32; ++c) {
        const u32 e = (c << 3) | (c >> 2);
        t[c] = static_cast<u8>(e * brightness / 15);
    }
    for (u32 i = 32; i < 63; ++i) t[i] = t[31];
    for (u32 s = 0; s < 64; ++s) t[63 + s] = t[s >> 1];
    ppu->lut_brightness = brightness;
}

void ppu_lut_build_mosaic(PpuState* ppu, u8 size_plus_one) {
    const u32 w = size_plus_one == 0 ? 1 : size_plus_one;  // a run is at least one position long
    for (u32 x = 0; x < 256; ++x) ppu->color_lut[127 + x] = static_cast<u8>(x - x % w);
    ppu->lut_mosaic = size_plus_one;
}
