// The front end on the real machine: the text fixture's stand-in cartridge and sound program, the
// music of every map silence (the sound program answers the title's music changes), a small house
// scene for the start of play, and the whole palettes of the diary screen and the title picture.
#pragma once

#include <vector>

#include "game/flow/play.h"
#include "game/flow/title.h"
#include "tests/flow/text_fixture.h"
#include "tests/support/music_rom.h"
#include "tests/support/scene_rom.h"

constexpr u32 TITLE_PALETTE_DIARY = 0xA98C00;
constexpr u32 TITLE_PALETTE_PICTURE = 0xA9D800;

class TitleTest : public TextTest {
protected:
    void add_rom() override {
        mrom_silence_everywhere(rom);
        srom_default(rom);
        u32 cursor = SROM_DATA;
        SromScene house;
        house.class_b = 0;
        house.maps = {{0x6000, srom_put(rom, cursor, srom_pack(std::vector<u8>(64, 0)))}};
        srom_scene(rom, PLAY_START_MAP, house);
        for (u32 palette : {TITLE_PALETTE_DIARY, TITLE_PALETTE_PICTURE})
            for (u32 i = 0; i < 256; ++i) romb_put16(rom, palette + 2 * i, colour(palette, i));
    }
    static u16 colour(u32 palette, u32 i) {
        return static_cast<u16>((palette == TITLE_PALETTE_PICTURE ? 0x1000 : 0x0100) + 7 * i);
    }
    // Colours 128-255 (the palette animation keeps to the lower half) hold `palette`.
    bool upper_colours_from(u32 palette) const {
        for (u32 i = 128; i < 256; ++i)
            if (machine->ppu->cgram[i] != colour(palette, i)) return false;
        return true;
    }
    // The stream palette-animation channel `channel` stands at (bank $82 streams).
    u32 channel_stream(u32 channel) const { return rd24(w_pal_anim_ptr + 3 * channel); }
};
