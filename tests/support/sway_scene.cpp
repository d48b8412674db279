// The crop sway's farm scene.
#include "tests/support/sway_scene.h"

#include "game/engine/wram_map.h"

// The crop uses character 1 and the ground character 2, both with palette 3, whose colours 1 to 3
// sway_scene_ppu sets to green, brown and red.
constexpr u16 SCENE_CROP_CHAR = 1, SCENE_GROUND_CHAR = 2;
constexpr u16 SCENE_PALETTE = 3;
constexpr u32 SCENE_CHARS = 0x1000;

void sway_scene_rom(RomBuilder& rom) {
    // Metatiles 23 and 24 both take graphics word 0: four ground characters at $A6:A096.
    romb_put16(rom, 0x81B3ED, 0);
    romb_put16(rom, 0x81B3F3, 0);
    // A tile-map word holds the character in its low bits and the palette from bit 10, here 2 | 3
    // << 10 = $0C02; the offsets 0, 2, $40 and $42 are a 2 x 2 block of words whose second row
    // starts 32 words on.
    for (u32 k : {0u, 2u, 0x40u, 0x42u}) romb_put16(rom, 0xA6A096 + k, SCENE_GROUND_CHAR | SCENE_PALETTE << 10);
}

// Character t takes 16 words at SCENE_CHARS + 16t: word r holds planes 0 and 1 of row r, and word
// 8 + r holds planes 2 and 3; with plant false every pixel is colour 2.
static void scene_char(PpuState* ppu, u16 t, bool plant) {
    for (u32 r = 0; r < 8; ++r) {
        u8 planes[4] = {};
        for (int x = 0; x < 8; ++x) {
            const bool stem = x == 3 || x == 4 || (r >= 4 && r <= 6 && x == 5);
            const bool hole = r == 5 && x == 4;
            // The stem test comes first, so the hole at row 5 falls through to brown, and only
            // column 6 of row 2 gets colour 3.
            const u8 index = plant && stem && !hole ? 1 : plant && r == 2 && x == 6 ? 3 : 2;
            // Bit p of the colour index goes into plane p, with pixel 0 in bit 7; for example,
            // index 3 at x 6 sets bit 1 of planes 0 and 1.
            for (int p = 0; p < 4; ++p) planes[p] |= ((index >> p) & 1) << (7 - x);
        }
        ppu->vram[SCENE_CHARS + 16u * t + r] = static_cast<u16>(planes[0] | planes[1] << 8);
        ppu->vram[SCENE_CHARS + 16u * t + 8 + r] = static_cast<u16>(planes[2] | planes[3] << 8);
    }
}

void sway_scene_ppu(PpuState* ppu, u8* wram) {
    ppu->regs.bg12nba = 0x21;  // BG1 at $1000; BG2's nibble is not BG1's
    scene_char(ppu, SCENE_CROP_CHAR, true);
    scene_char(ppu, SCENE_GROUND_CHAR, false);
    ppu->cgram[16 * SCENE_PALETTE + 1] = SWAY_SCENE_GREEN;
    ppu->cgram[16 * SCENE_PALETTE + 2] = SWAY_SCENE_BROWN;
    ppu->cgram[16 * SCENE_PALETTE + 3] = SWAY_SCENE_RED;
    wram_wr8(wram, w_map_width_class, 3);  // 64 tiles wide: 128 tile-map words a row
    for (u32 y = 0; y < 64; ++y) {
        for (u32 x = 0; x < 64; ++x) {
            const bool crop = y == SWAY_SCENE_CROP_Y && x >= SWAY_SCENE_CROP_X0 && x < SWAY_SCENE_CROP_X0 + 8;
            wram_wr8(wram, w_map_tiles + 64 * y + x, crop ? 40 : 1);
            const u16 word = static_cast<u16>((crop ? SCENE_CROP_CHAR : SCENE_GROUND_CHAR) | SCENE_PALETTE << 10);
            // Map tile (x, y) is a 2 x 2 block of words from word 4096 + 2x + 256y, and k adds its
            // right neighbour and the row below; crop tile (8, 10) starts at word 6672, which is
            // byte $7E3420.
            for (u32 k : {0u, 1u, 128u, 129u}) wram_wr16(wram, 0x7E0000 + 2 * (4096 + 2 * x + 2 * y * 128 + k), word);
        }
    }
}
