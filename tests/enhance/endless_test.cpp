// The endless game: the Summer-29 snapshots, the 900 frames of the ending before the skip, a
// Summer-30 diary without a snapshot, a state loaded in the middle of the ending, the restore, and
// the year suffixes of the diary panels.
#include <gtest/gtest.h>

#include "enhance/endless.h"
#include "enhance/enh.h"
#include "enhance/link.h"
#include "game/flow/text.h"
#include "tests/game/engine_fixture.h"

namespace {

class Endless : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        settings.Endless = 1;
        enh_settings = &settings;
        wr8(w_year, 2);
        wr8(w_season, 1);
        wr8(w_day, 29);
        wr8(w_stamina_max, 100);
        wr8(w_mode, 1);
    }
    void frame(u32 n = 1) {
        for (u32 i = 0; i < n; ++i) enh_frame(wram);
    }
    // The ending on screen with its music and the clock running.
    void ending_playing() {
        wr8(w_map_id, 54);
        wr16(w_event_word(2), 0x8002);
        wr16(w_clock_state, 1);
    }
    Settings settings{};
    EndlessState& e = endless_state;
};

TEST_F(Endless, EveryFreePlayFrameOfSummer29AsksForASnapshot) {
    struct Case {
        const char* what;
        u8 endless, year, season, day, mode;
        bool want;
    };
    const Case cases[] = {
        {"free play on summer 29 of year 3", 1, 2, 1, 29, 1, true},
        {"endless off", 0, 2, 1, 29, 1, false},
        {"a message window", 1, 2, 1, 29, 2, false},
        {"summer 28", 1, 2, 1, 28, 1, false},
        {"summer 30", 1, 2, 1, 30, 1, false},
        {"year 2", 1, 1, 1, 29, 1, false},
        {"fall 29", 1, 2, 2, 29, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.Endless = c.endless;
        wr8(w_year, c.year);
        wr8(w_season, c.season);
        wr8(w_day, c.day);
        wr8(w_mode, c.mode);
        frame();
        EXPECT_EQ(endless_want_snapshot(), c.want);
        EXPECT_EQ(endless_want_snapshot(), c.want);  // asked again the next run: again
    }
    settings.Endless = 1;
    wr8(w_year, 2);
    wr8(w_season, 1);
    wr8(w_day, 29);
    wr8(w_mode, 1);
    e.ending_done = 1;
    EXPECT_FALSE(endless_want_snapshot());
}

TEST_F(Endless, TheEndingIsSkippedAfter900FramesAndSummer30PassesAfterTheRestore) {
    frame();
    endless_set_have_snapshot(true);
    wr8(w_day, 30);
    frame();
    EXPECT_EQ(enh_link.ending_shown, 0u);
    EXPECT_EQ(enh_link.year_suffix_fn, &endless_year_suffix_letter);
    wr16(w_event_word(2), 0x0002);  // the ending starts
    frame();
    ASSERT_EQ(e.watching, 1);
    ending_playing();
    frame(899);
    EXPECT_FALSE(endless_take_skip());
    wr16(w_clock_state, 0);  // a pause in the ending (the clock stopped) starts the count again
    frame();
    ending_playing();
    frame(899);
    EXPECT_FALSE(endless_take_skip());
    frame();
    EXPECT_TRUE(endless_take_skip());
    EXPECT_FALSE(endless_take_skip());  // taken once

    // The host restored the Summer-29 snapshot.
    wr8(w_day, 29);
    wr16(w_event_word(2), 0);
    wr16(w_clock_state, 1);
    endless_after_restore();
    EXPECT_EQ(rd16(w_clock_state), 2);  // the day change pending: to bed at once
    EXPECT_EQ(e.watching, 0);
    frame();
    EXPECT_FALSE(endless_want_snapshot());
    EXPECT_EQ(enh_link.ending_shown, 1u);
    wr8(w_day, 30);
    frame();
    EXPECT_EQ(enh_link.ending_shown, 1u);  // the house no longer starts the ending
    wr8(w_season, 2);
    wr8(w_day, 1);
    frame();
    EXPECT_EQ(enh_link.ending_shown, 0u);
    EXPECT_EQ(e.ending_done, 0);
}

TEST_F(Endless, WithoutASnapshotSummer30SuppressesTheEndingAndAStartedOnePlaysOn) {
    // A diary saved on Summer 30: no snapshot to go back to, so the ending is never started.
    wr8(w_day, 30);
    frame();
    EXPECT_EQ(enh_link.ending_shown, 1u);
    EXPECT_FALSE(endless_want_snapshot());

    // A state loaded in the middle of the ending (no snapshot held): the game's ending plays out.
    endless_reset();
    enh_link.ending_shown = 0;
    ending_playing();
    frame(1000);
    EXPECT_EQ(e.watching, 0);
    EXPECT_FALSE(endless_take_skip());
    EXPECT_EQ(enh_link.ending_shown, 0u);
}

TEST_F(Endless, OffItLeavesTheGameAlone) {
    frame();
    endless_set_have_snapshot(true);
    settings.Endless = 0;
    frame();
    EXPECT_EQ(enh_link.year_suffix_fn, nullptr);
    EXPECT_EQ(enh_link.ending_shown, 0u);
    EXPECT_EQ(e.have_snapshot, 0);
}

TEST_F(Endless, YearSuffixesAfterTheThirdInTheFontsLetterCodes) {
    struct Case {
        u16 year;
        char first, second;
    };
    for (const Case c : {Case{4, 't', 'h'}, {11, 't', 'h'}, {21, 's', 't'}, {22, 'n', 'd'}, {112, 't', 'h'},
                         {103, 'r', 'd'}, {13, 't', 'h'}}) {
        SCOPED_TRACE(c.year);
        const u16 index = static_cast<u16>(4 * (c.year - 1));
        EXPECT_EQ(endless_year_suffix_letter(index, 999), text_glyph_of(c.first));
        EXPECT_EQ(endless_year_suffix_letter(static_cast<u16>(index + 2), 999), text_glyph_of(c.second));
    }
    EXPECT_EQ(text_glyph_of('t'), 19);
    for (u16 index = 0; index <= 11; ++index) EXPECT_EQ(endless_year_suffix_letter(index, 300 + index), 300 + index);
}

}  // namespace
