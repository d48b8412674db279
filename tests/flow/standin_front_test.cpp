// The stand-in front end's diary screens on the real machine: a diary saved by the game shows its
// name, year, day and season in letters in its panel when the title's Continue opens the screen.
#include "game/flow/diary.h"
#include "game/flow/front_draw.h"
#include "game/flow/menu.h"
#include "game/flow/scene.h"
#include "game/flow/text.h"
#include "game/flow/title.h"
#include "tests/flow/standin_fixture.h"
#include "tests/support/standin_front.h"

namespace {

constexpr u16 BG3_MAP = 0x7800, BG3_TILES = 0x4000;

class StandinFrontTest : public StandinTest {
protected:
    void add_to_image(RomBuilder& image) override { standin_rom_add_front_end(image); }
    // The game's reset, up to the title.
    bool reset() { return standin_play_reset(wram); }
    u32 rom24(u32 addr) const { return romb_get24(rom, addr); }
    u16 rom16(u32 addr) const { return romb_get16(rom, addr); }
    // Glyph g's two tiles stand at VRAM word `at` and 128 words further, and background 3's tile map
    // shows them.
    void expect_glyph_at(u16 g, u16 at) const {
        const u16* vram = machine->ppu->vram;
        const u32 upper = rom24(GLYPH_BLOCK_TABLE + 3u * (g / 64)) + (g & 7) * 32u + ((g >> 3) & 7) * 512u;
        for (u32 half = 0; half < 2; ++half)
            for (u32 w = 0; w < 8; ++w)
                ASSERT_EQ(vram[at + 128 * half + w], rom16(upper + 256 * half + 2 * w)) << "glyph " << g << " at " << std::hex << at;
        const u16 tile = static_cast<u16>((at - BG3_TILES) / 8);
        bool shown = false;
        for (u32 i = 0; i < 32 * 32; ++i) shown |= (vram[BG3_MAP + i] & 0x3FF) == tile;
        EXPECT_TRUE(shown) << "glyph " << g << " at " << std::hex << at;
    }
};

// The front end comes after the world and keeps the world's message window: the field's shared
// graphics (background 3's tile map and the canvas) are the world's.
TEST_F(StandinFrontTest, TheFrontEndKeepsTheWorldsMessageWindow) {
    RomBuilder world = standin_rom_build();
    standin_rom_add_world(world);
    for (u32 i = 0; i < SCENE_FIELD_GFX_RAW_BYTES; ++i)
        ASSERT_EQ(romb_get8(rom, SCENE_FIELD_GFX_RAW + i), romb_get8(world, SCENE_FIELD_GFX_RAW + i)) << i;
    for (u32 i = 0; i < SCENE_FIELD_GFX_BYTES; ++i)
        ASSERT_EQ(romb_get8(rom, SCENE_FIELD_GFX + i), romb_get8(world, SCENE_FIELD_GFX + i)) << i;
}

// The diary screen with slot 0's diary as it was looked at: its panel with "Sam", "1st", "1" and
// "Spring" in the stand-in's letters, the empty second panel.
constexpr u32 DIARIES_PICTURE = 0x69A43CBFu;

TEST_F(StandinFrontTest, ADiarysPanelShowsItsNameYearDayAndSeasonInLetters) {
    // A new game named Sam goes into slot 0.
    ASSERT_TRUE(reset());
    diary_new_game(wram, &cpu);
    const u8 name[4] = {static_cast<u8>(text_glyph_of('S')), static_cast<u8>(text_glyph_of('a')),
                        static_cast<u8>(text_glyph_of('m')), static_cast<u8>(GLYPH_BLANK)};
    for (u32 i = 0; i < 4; ++i) wr8(w_player_name + i, name[i]);
    cpu.a = 0;
    diary_save(wram, &cpu);

    // The title's Continue opens the diary screen.
    frame_next_address = TITLE_CONTINUE_OPEN_ADDRESS;
    ASSERT_TRUE(play(1));
    for (u32 f = 0; machine->ppu->regs.inidisp != 0x0F; ++f) ASSERT_TRUE(f < 120 && play(1));

    const u16 name_at = rom16(FRONT_PANEL_PLACES), year_at = rom16(FRONT_PANEL_PLACES + 2);
    const u16 day_at = rom16(FRONT_PANEL_PLACES + 4), season_at = rom16(FRONT_PANEL_PLACES + 6);
    for (u16 i = 0; i < 3; ++i) expect_glyph_at(name[i], static_cast<u16>(name_at + 8 * i));
    expect_glyph_at(GLYPH_DIGIT_0 + 1, year_at);
    expect_glyph_at(text_glyph_of('s'), static_cast<u16>(year_at + 8));
    expect_glyph_at(text_glyph_of('t'), static_cast<u16>(year_at + 16));
    expect_glyph_at(GLYPH_DIGIT_0 + 1, static_cast<u16>(day_at + 8));
    const char* spring = "Spring";
    for (u16 i = 0; i < 6; ++i) expect_glyph_at(text_glyph_of(spring[i]), static_cast<u16>(season_at + 8 * i));
    EXPECT_EQ(standin_play_picture_hash(), DIARIES_PICTURE);
}

// The name-entry screen as it was looked at, one letter typed: NAME above the panel with the
// letter k and three empty letter cells, the grid's K and END below with the arrow of the cursor at
// K.
constexpr u32 NAME_ENTRY_PICTURE = 0xB0218431u;

TEST_F(StandinFrontTest, TheNameEntryShowsItsPictureTheCursorAndTheLettersTyped) {
    // The house's introduction asks for the player's name as a new game begins.
    ASSERT_TRUE(standin_play_new_game(wram));
    for (u32 f = 0; rd8(w_map_id) != 95 || machine->ppu->regs.inidisp != 0x0F; ++f) ASSERT_TRUE(f < 200 && play(1));
    ASSERT_TRUE(play(1, JOY_A) && play(2));

    const u16 first = rom16(NAME_LETTER_VRAM);
    expect_glyph_at(STANDIN_NAME_LETTER, first);
    for (u16 p = 2; p < NAME_LETTERS; ++p) expect_glyph_at(GLYPH_LETTER_CELL, rom16(NAME_LETTER_VRAM + 2 * p));
    EXPECT_EQ(standin_play_picture_hash(), NAME_ENTRY_PICTURE);
}

}  // namespace
