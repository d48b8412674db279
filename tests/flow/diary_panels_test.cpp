// The diary panels of the selection screens: what an empty and a full slot show.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "enhance/link.h"
#include "game/engine/vdma.h"
#include "game/flow/diary.h"
#include "game/flow/front_draw.h"
#include "game/flow/text.h"
#include "ppu/ppu.h"
#include "tests/game/engine_fixture.h"
#include "tests/support/text_rom.h"

namespace {

constexpr u16 PLACES[2][4] = {{0x4000, 0x4100, 0x4200, 0x4300}, {0x4400, 0x4500, 0x4600, 0x4700}};
constexpr u32 SEASON_NAMES = 0x828AD9;  // six glyph words per season, 16 bytes apart
constexpr u16 SUFFIX_GLYPH = 300;       // the game's suffix of year index y: 300 + 2y, 301 + 2y
constexpr u16 SEASON_GLYPH = 500;       // season s's name: 500 + 10s + k
constexpr u16 NO_GLYPH = 0xFFFF;

std::vector<u16> suffix_calls;  // what the year-suffix callback was given, index and glyph
u16 suffix_letters(u16 index, u16 glyph) {
    suffix_calls.push_back(index);
    suffix_calls.push_back(glyph);
    return static_cast<u16>(400 + index);
}

class DiaryPanelsTest : public EngineTest {
protected:
    void SetUp() override {
        for (u8 n = 0; n < 8; ++n) romb_put8(rom, VDMA_CHANNEL_BITS + n, static_cast<u8>(1 << n));
        text_rom_add(rom);
        for (u16 s = 0; s < 2; ++s)
            for (u16 k = 0; k < 4; ++k) romb_put16(rom, FRONT_PANEL_PLACES + 8u * s + 2u * k, PLACES[s][k]);
        for (u16 y = 0; y < 16; ++y) {
            romb_put16(rom, FRONT_YEAR_SUFFIX + 4u * y, static_cast<u16>(SUFFIX_GLYPH + 2 * y));
            romb_put16(rom, FRONT_YEAR_SUFFIX + 4u * y + 2, static_cast<u16>(SUFFIX_GLYPH + 2 * y + 1));
        }
        for (u16 s = 0; s < 4; ++s)
            for (u16 k = 0; k < 6; ++k) romb_put16(rom, SEASON_NAMES + 16u * s + 2u * k, static_cast<u16>(SEASON_GLYPH + 10 * s + k));
        EngineTest::SetUp();
        for (u16& w : machine->ppu->vram) w = 0xFFFF;
        suffix_calls.clear();
    }
    u8* slot(u32 n) { return &sram[n * DIARY_SLOT_SIZE]; }
    void diary(u32 n, u8 year, u8 season, u8 day) {
        u8* s = slot(n);
        s[0] = year;
        s[1] = season;
        s[3] = day;
        std::memcpy(s + 60, DIARY_MAGIC.data(), 4);
        const u8 name[4] = {20, 21, 22, 23};
        std::memcpy(s + 128, name, 4);
    }
    void draw(u16 n, u16 variant) {
        // The season's name words as the calendar code leaves them.
        for (u16 k = 0; k < 6; ++k) wr16(w_date_words + 2 * k, static_cast<u16>(SEASON_GLYPH + 10 * slot(n)[1] + k));
        cpu.a = n;
        cpu.y = variant;
        scene_diary_panels_draw(wram, &cpu);
    }
    // The glyph whose two tiles stand at a VRAM glyph place, or NO_GLYPH for an untouched place.
    u16 glyph_at(u16 at) const {
        const u16* vram = machine->ppu->vram;
        if (vram[at] == 0xFFFF) return NO_GLYPH;
        const u16 g = static_cast<u16>((vram[at] >> 3) & 0x3FF);
        for (u16 i = 0; i < 8; ++i)
            if (vram[at + i] != text_rom_tile_word(g, false, i) || vram[at + 128 + i] != text_rom_tile_word(g, true, i))
                return 0xEEEE;
        return g;
    }
    std::vector<u16> glyphs(u16 at, u32 count) const {
        std::vector<u16> out;
        for (u32 i = 0; i < count; ++i) out.push_back(glyph_at(static_cast<u16>(at + 8 * i)));
        return out;
    }
};

TEST_F(DiaryPanelsTest, AFullSlotShowsNameYearDayAndSeason) {
    struct Case {
        const char* name;
        u8 year, season, day;
        bool callback;
        std::vector<u16> year_cells;  // the digit and the two suffix letters
        std::vector<u16> day_cells;   // tens, units
    };
    const Case cases[] = {
        {"first year, day 7", 0, 0, 7, false, {GLYPH_DIGIT_0 + 1, 300, 301}, {NO_GLYPH, GLYPH_DIGIT_0 + 7}},
        {"third year, day 20", 2, 3, 20, false, {GLYPH_DIGIT_0 + 3, 304, 305}, {GLYPH_DIGIT_0 + 2, GLYPH_DIGIT_0}},
        // Year 12 prints its units only, as glyph 188 + 12; the callback decides both letters.
        {"year 12 with the callback", 11, 1, 30, true, {GLYPH_DIGIT_0 + 12, 444, 446}, {GLYPH_DIGIT_0 + 3, GLYPH_DIGIT_0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (u16& w : machine->ppu->vram) w = 0xFFFF;
        enh_link.year_suffix_fn = c.callback ? suffix_letters : nullptr;
        suffix_calls.clear();
        diary(0, c.year, c.season, c.day);
        draw(0, 1);
        EXPECT_EQ(glyphs(PLACES[0][0], 4), (std::vector<u16>{20, 21, 22, 23}));
        EXPECT_EQ(glyphs(PLACES[0][1], 3), c.year_cells);
        EXPECT_EQ(glyphs(PLACES[0][2], 2), c.day_cells);
        std::vector<u16> season;
        for (u16 k = 0; k < 6; ++k) season.push_back(static_cast<u16>(SEASON_GLYPH + 10 * c.season + k));
        EXPECT_EQ(glyphs(PLACES[0][3], 6), season);
        if (c.callback) {
            const u16 i = static_cast<u16>(4 * c.year);
            EXPECT_EQ(suffix_calls, (std::vector<u16>{i, static_cast<u16>(300 + 2 * c.year), static_cast<u16>(i + 2),
                                                      static_cast<u16>(301 + 2 * c.year)}));
        }
        EXPECT_EQ(rd8(w_player_name), 20);
        EXPECT_EQ(rd8(w_dmaq_pending), 0);  // sent at once
    }
}

TEST_F(DiaryPanelsTest, AnEmptySlotShowsNoTextButLeavesItsHeader) {
    for (u32 i = 0; i < 4; ++i) wr8(w_player_name + i, 90);
    diary(1, 4, 2, 0);  // day 0: formatted, empty
    draw(1, 0);
    for (u16 k = 0; k < 4; ++k) EXPECT_EQ(glyph_at(PLACES[1][k]), NO_GLYPH) << k;
    EXPECT_EQ(rd8(w_year), 4);
    EXPECT_EQ(rd8(w_season), 2);
    EXPECT_EQ(rd8(w_day), 0);
    EXPECT_EQ(rd8(w_player_name), 90);
}

}  // namespace
