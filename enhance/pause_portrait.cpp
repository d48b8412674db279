// The marriage candidates' portraits for the Hearts page: four 8 x 8 tiles and a palette from the
// ROM, decoded once on the first drawing with a ROM loaded.
#include <array>

#include "enhance/gspr.h"
#include "enhance/gspr_bus.h"
#include "enhance/pause.h"
#include "machine/bus.h"

namespace {

struct PortraitSource {
    u32 graphics;
    u32 palette;
};

// In the order of w_hearts.
constexpr std::array<PortraitSource, 5> PORTRAIT_SOURCES = {{
    {0x8F8200, 0xA9DE20},
    {0x8F8B00, 0xA9DE20},
    {0x8FB2C0, 0xA9DE40},
    {0x8FA280, 0xA9DE80},
    {0x8FA3C0, 0xA9DE40},
}};
// The four tiles' offsets: top left, top right, bottom left, bottom right.
constexpr u32 TILE_OFFSETS[4] = {0, 32, 512, 544};

struct PortraitCache {
    bool decoded;
    u32 pixels[5][16 * 16];
};
PortraitCache portrait_cache = {};

// A BGR555 word as ARGB, each 5-bit channel widened as (c << 3) | (c >> 2).
u32 portrait_colour(u16 w) {
    const auto widen = [](u32 c) { return (c << 3) | (c >> 2); };
    return 0xFF000000u | widen(w & 31u) << 16 | widen((w >> 5) & 31u) << 8 | widen((w >> 10) & 31u);
}

void decode(const PortraitSource& src, u32* out) {
    u32 colours[16] = {};
    for (u32 i = 1; i < 16; ++i) colours[i] = portrait_colour(gspr_read16(src.palette + 2 * i));
    for (i32 t = 0; t < 4; ++t) {
        const i32 x0 = (t & 1) * 8, y0 = (t >> 1) * 8;
        for (i32 r = 0; r < 8; ++r) {
            const u32 at = src.graphics + TILE_OFFSETS[t] + 2u * static_cast<u32>(r);
            u8 row[8];
            gspr_planar_row(gspr_read16(at), gspr_read16(at + 16), false, row);
            for (i32 c = 0; c < 8; ++c) out[(y0 + r) * 16 + x0 + c] = colours[row[c]];
        }
    }
}

}  // namespace

const u32* pause_portrait(i32 candidate) {
    if (candidate < 0 || candidate >= 5) return nullptr;
    if (!portrait_cache.decoded) {
        if (bus_rom == nullptr || bus_rom_size == 0) return nullptr;
        for (size_t k = 0; k < PORTRAIT_SOURCES.size(); ++k) decode(PORTRAIT_SOURCES[k], portrait_cache.pixels[k]);
        portrait_cache.decoded = true;
    }
    return portrait_cache.pixels[candidate];
}

void pause_portraits_forget() {
    portrait_cache.decoded = false;
}
