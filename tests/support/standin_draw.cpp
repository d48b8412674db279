#include "tests/support/standin_draw.h"

#include "game/engine/sprite.h"
#include "game/world/tile_draw.h"
#include "tests/support/scene_rom.h"
#include "tests/support/tile_rom.h"
#include "tests/support/world_rom.h"

namespace {

constexpr u32 SPR_GFX_SHEET = static_cast<u32>(SPR_GFX_FIRST_BANK) << 16 | 0x8000;  // tiles 0-63

}  // namespace

void standin_put_metatile(RomBuilder& rom, u16 n, const std::array<u16, 4>& quarters, u8 code) {
    // Each strip of 16 metatiles takes 128 bytes. Example: n = 17 gives offset 132, with quarters
    // at 132, 134, 196 and 198.
    const u16 offset = static_cast<u16>(128 * (n / 16) + 4 * (n % 16));
    for (u16 q = 0; q < 4; ++q) romb_put16(rom, TILE_SHEET + offset + 64 * (q / 2) + 2 * (q % 2), quarters[q]);
    trom_metatile(rom, n, {offset, 1, 1, code});
}

u32 standin_put_cells(RomBuilder& rom, u32& cursor, const std::vector<u8>& cells) {
    return srom_put(rom, cursor, cells);
}

void standin_put_sprite_tile(RomBuilder& rom, u16 t, const std::vector<u8>& four_tiles) {
    const u32 cell = wrom_sprite_cell(t);
    // Writes only the quarters whose full 32 bytes are present.
    for (u32 q = 0; q < 4 && 32 * q + 32 <= four_tiles.size(); ++q)
        romb_put_bytes(rom, SPR_GFX_SHEET + 32 * (cell + (q % 2) + 16 * (q / 2)),
                       std::span<const u8>(four_tiles.data() + 32 * q, 32));
}

void standin_put_held_anim(RomBuilder& rom, u32& at, u16 anim, std::initializer_list<u8> frame_bytes) {
    const u32 frame = at;
    for (u8 b : frame_bytes) romb_put8(rom, at++, b);
    // The 5-byte step list holds the frame's low 16 bits, SPR_TIMER_HOLD and a zero word. The
    // animation table points at this list, not at the frame.
    romb_put16(rom, at, static_cast<u16>(frame));
    romb_put8(rom, at + 2, SPR_TIMER_HOLD);
    romb_put16(rom, at + 3, 0);
    romb_put16(rom, SPR_ANIM_TABLE_LOW + 2u * anim, static_cast<u16>(at));
    at += 5;
}
