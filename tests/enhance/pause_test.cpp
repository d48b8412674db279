// The pause menu over synthetic work RAM and shed records: the cursor, the tool actions and their
// refusals, the pointer's regions, the tool sounds after closing, and the picture at 256 and 398
// pixels wide by golden pixels and by checksums of every page.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "enhance/bag.h"
#include "enhance/enh.h"
#include "enhance/link.h"
#include "enhance/pause.h"
#include "game/farm/item.h"
#include "game/farm/tool.h"
#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"
#include "machine/bus.h"
#include "tests/game/engine_fixture.h"

namespace {

// Packed as write_ppm reads them: red in bits 16 to 23, green in 8 to 15, blue in 0 to 7; the top
// byte is never written to a picture file.
constexpr u32 CREAM = 0xFFFFF4D6, OUTLINE = 0xFF3A1E0C, BROWN = 0xFF8A6236, RED = 0xFFD8382E;
constexpr u32 GREEN = 0xFF3E9A3C, SHADE = 0xFFE4CB8E;

// Each test starts from a machine whose ROM shed records match the owned-tools bits that own()
// sets, with the pause menu turned on and already open.
class Pause : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Every tool of the shed layout has a bit: its cell's row is the index, its column the bit.
        for (size_t cell = 0; cell < TOOL_SHED_LAYOUT.size(); ++cell) {
            const u32 record = TOOL_SHED_RECORDS + 8u * TOOL_SHED_LAYOUT[cell].tool;
            romb_put8(rom, record + 6, static_cast<u8>(cell / 8));
            romb_put8(rom, record + 7, static_cast<u8>(1u << (cell % 8)));
        }
        start_machine();
        // The menu reads its options through enh_settings, so a test can change settings.CropBag
        // or OneSeedAtATime after SetUp and the next key or render sees it.
        settings.PauseMenu = 1;
        enh_settings = &settings;
        // A nonzero stamina maximum is what pause_can_open needs (the first test clears it to
        // refuse), and mode 1 is the only mode in which tools may change.
        wr8(w_day, 3);
        wr8(w_stamina_max, 100);
        wr8(w_stamina, 100);
        wr8(w_mode, 1);
        pause_open();
    }
    // Each character goes to pause_on_key as its own one-letter string, so "dd" is two presses and
    // case matters: "R" and "r" are different keys.
    void keys(const char* letters) {
        for (const char* k = letters; *k != 0; ++k) {
            const char key[2] = {*k, 0};
            pause_on_key(key);
        }
    }
    // Row -1 is the top row (hand in column 0, backpack in column 1), rows 0 to 2 are the shed,
    // and row 3 is the bag row while CropBag is on.
    void cursor(i32 row, i32 column) {
        pause_state.row = row;
        pause_state.column = column;
    }
    // Uses the same byte and mask per cell as SetUp wrote into the ROM, so pause_tool_in_shed sees
    // the change. Every cell holding the tool is set or cleared, not just the first.
    void own(u8 tool, bool in_shed) {
        for (size_t cell = 0; cell < TOOL_SHED_LAYOUT.size(); ++cell)
            if (TOOL_SHED_LAYOUT[cell].tool == tool) {
                const u32 place = w_tools_owned + static_cast<u32>(cell / 8);
                const u8 bit = static_cast<u8>(1u << (cell % 8));
                wr8(place, static_cast<u8>(in_shed ? rd8(place) | bit : rd8(place) & ~bit));
            }
    }
    std::string message() const { return pause_state.message; }
    // Reads the 256-wide pause_frame that pause_render fills; callers must render first.
    u32 px(i32 x, i32 y) const { return pause_frame[y * 256 + x]; }
    Settings settings{};
};

TEST_F(Pause, OpensOnlyInAGameAndPutsBadCursorsRight) {
    EXPECT_TRUE(pause_can_open());
    wr8(w_stamina_max, 0);
    EXPECT_FALSE(pause_can_open());

    // Tab 7 is past the last tab, and row 3 is invalid while CropBag is off; the message is set to
    // prove that opening clears it.
    pause_state.tab = 7;
    pause_state.row = 3;  // the bag row without CropBag
    pause_state.column = 4;
    std::strcpy(pause_state.message, "old");
    pause_open();
    EXPECT_EQ(pause_state.tab, PAUSE_TAB_INVENTORY);
    EXPECT_EQ(pause_state.row, 0);
    EXPECT_EQ(message(), "");
    settings.CropBag = 1;
    pause_state.row = 3;
    pause_open();
    EXPECT_EQ(pause_state.row, 3) << "the bag row stays while the bag is on";

    // An upper-case B closes the menu.
    keys("B");
    EXPECT_FALSE(pause_is_open());
}

TEST_F(Pause, TheCursorWrapsThroughTheRowsAndMeetsTheTopRowAtItsColumns) {
    struct Case {
        bool bag;
        i32 row, column;
        const char* key;
        i32 to_row, to_column;
    };
    // The top row has only two cells. Going down from the hand lands on shed column 1 and from the
    // backpack on column 5; going up from a lower row sends columns 0 to 3 to the hand and the
    // rest to the backpack.
    const Case cases[] = {
        {false, 2, 3, "d", -1, 0},  // wrap to the top, columns 0..3 to the hand
        {false, 2, 4, "d", -1, 1},  // 4..7 to the backpack
        {false, -1, 0, "u", 2, 0},  // wrap to the bottom shed row
        {true, 2, 6, "d", 3, 6},    // the bag row between
        {true, 3, 8, "d", -1, 1},
        {true, -1, 1, "u", 3, 1},
        {true, 3, 8, "u", 2, 7},    // the bag's ninth cell onto the shed's eighth
        {false, -1, 0, "d", 0, 1},  // from the hand to shed column 1
        {false, -1, 1, "d", 0, 5},  // from the backpack to column 5
        {false, 0, 2, "u", -1, 0},
        {false, 0, 7, "u", -1, 1},
        {false, -1, 1, "r", -1, 0},  // two cells on the top row
        {true, 3, 8, "r", 3, 0},     // nine on the bag row
        {false, 1, 0, "l", 1, 7},    // eight on a shed row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bag " << c.bag << " from " << c.row << "," << c.column << " " << c.key);
        settings.CropBag = c.bag;
        cursor(c.row, c.column);
        // The message is refilled before every move, so each case shows that a cursor move clears
        // it.
        std::strcpy(pause_state.message, "old");
        keys(c.key);
        EXPECT_EQ(pause_state.row, c.to_row);
        EXPECT_EQ(pause_state.column, c.to_column);
        EXPECT_EQ(message(), "");
    }
}

TEST_F(Pause, TabsTurnBothWaysAndTheSidewaysKeysTurnThemOnHeartsAndFarm) {
    // L from the first tab wraps back to Animals, the last; two R then pass through Inventory to
    // Hearts.
    keys("L");
    EXPECT_EQ(pause_state.tab, PAUSE_TAB_ANIMALS);
    keys("RR");
    EXPECT_EQ(pause_state.tab, PAUSE_TAB_HEARTS);
    // Lower-case r, the sideways cursor key, turns tabs only on Hearts and Farm, so two presses go
    // from Hearts through Farm to Animals.
    keys("rr");
    EXPECT_EQ(pause_state.tab, PAUSE_TAB_ANIMALS);
    keys("r");
    EXPECT_EQ(pause_state.tab, PAUSE_TAB_ANIMALS) << "on Animals the sideways keys only bring the row into view";
}

TEST_F(Pause, EquipTakesAShedToolAndPutsTheHandToolAwayWithoutLosingIt) {
    // The hoe is in the shed and the sickle is not, with the sickle in hand and the backpack
    // empty: the first equip has somewhere to put the sickle.
    own(TOOL_HOE, true);
    own(TOOL_SICKLE, false);
    wr8(w_tool_hand, TOOL_SICKLE);
    wr8(w_tool_bag, 0);
    cursor(0, 1);  // the hoe
    keys("A");
    EXPECT_EQ(rd8(w_tool_hand), TOOL_HOE);
    EXPECT_EQ(rd8(w_tool_bag), TOOL_SICKLE) << "an empty backpack takes the hand tool";
    // Equipping takes the tool out of the shed by clearing its owned bit.
    EXPECT_FALSE(pause_tool_in_shed(TOOL_HOE));
    EXPECT_EQ(message(), "Now holding: Hoe");

    cursor(0, 3);  // the ax, with hand and backpack full: the hand tool goes back to the shed
    own(TOOL_AX, true);
    keys("A");
    EXPECT_EQ(rd8(w_tool_hand), TOOL_AX);
    EXPECT_EQ(rd8(w_tool_bag), TOOL_SICKLE);
    EXPECT_TRUE(pause_tool_in_shed(TOOL_HOE));

    // Feed has no shed place: with the backpack full the change is refused and nothing is lost.
    wr8(w_tool_hand, TOOL_COW_FEED);
    // The hoe is back in the shed after the ax was equipped, so its cell can be equipped again.
    cursor(0, 1);
    keys("A");
    EXPECT_EQ(rd8(w_tool_hand), TOOL_COW_FEED);
    EXPECT_EQ(rd8(w_tool_bag), TOOL_SICKLE);
    EXPECT_TRUE(pause_tool_in_shed(TOOL_HOE));
    EXPECT_EQ(message(), "You can't change tools: no room for the tool in hand.");
    // With the backpack empty the feed can go there, so the same press now succeeds.
    wr8(w_tool_bag, 0);
    keys("A");
    EXPECT_EQ(rd8(w_tool_hand), TOOL_HOE);
    EXPECT_EQ(rd8(w_tool_bag), TOOL_COW_FEED);

    keys("A");  // the hoe's cell, now empty: nothing happens
    EXPECT_EQ(rd8(w_tool_hand), TOOL_HOE);
}

TEST_F(Pause, ToolsChangeOnlyWhileThePlayerCanAct) {
    struct Case {
        u8 mode;
        u16 action;
        u8 carried;
        bool can;
    };
    // In mode 1, actions 0, 2 and 9 allow a change; actions 3 and 8, a carried item, or any other
    // mode refuse. Y is pressed after X to show it gives the same refusal.
    const Case cases[] = {
        {1, 0, 0, true}, {1, 2, 0, true}, {1, 9, 0, true}, {1, 3, 0, false},
        {1, 8, 0, false}, {1, 0, 16, false}, {2, 0, 0, false}, {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.action << " " << int(c.carried));
        wr8(w_mode, c.mode);
        wr16(w_player_action, c.action);
        wr8(w_item_carried, c.carried);
        wr8(w_tool_hand, TOOL_HOE);
        wr8(w_tool_bag, 0);
        cursor(-1, 0);
        keys("X");
        // On the top row X swaps hand and backpack, and with an empty backpack the hand ends
        // empty.
        EXPECT_EQ(rd8(w_tool_hand), c.can ? 0 : TOOL_HOE);
        EXPECT_EQ(message(), c.can ? "Swapped hand and backpack." : "You can't change tools right now.");
        keys("Y");
        if (!c.can) {
            EXPECT_EQ(message(), "You can't change tools right now.");
        }
    }
}

TEST_F(Pause, XSwapsEvenEmptySlotsWhileConfirmOnThemDoesNothing) {
    // A on an empty hand cell writes no message, while X swaps even two empty slots.
    cursor(-1, 0);
    keys("A");
    EXPECT_EQ(message(), "");
    keys("X");
    EXPECT_EQ(message(), "Swapped hand and backpack.");
    settings.CropBag = 1;
    cursor(3, 0);
    // cursor() leaves the message alone, so it is cleared here to catch any text X or Y might
    // write.
    pause_state.message[0] = 0;
    keys("XY");
    EXPECT_EQ(message(), "") << "X and Y do nothing on the bag row";
}

TEST_F(Pause, PuttingAwaySetsTheShedBitOnlyForToolsWithAPlace) {
    // The brush has a shed cell and chicken feed has none, going by the messages checked below.
    wr8(w_tool_hand, TOOL_BRUSH);
    wr8(w_tool_bag, TOOL_CHICKEN_FEED);
    // On a shed row Y acts on the hand tool, wherever the column is.
    cursor(1, 4);  // a shed row: the hand tool
    keys("Y");
    EXPECT_EQ(message(), "Put away: Brush");
    EXPECT_EQ(rd8(w_tool_hand), 0);
    EXPECT_TRUE(pause_tool_in_shed(TOOL_BRUSH));
    keys("Y");
    EXPECT_EQ(message(), "Nothing to put away.");
    // On the top row's backpack cell Y acts on the backpack tool instead.
    cursor(-1, 1);
    keys("Y");
    EXPECT_EQ(message(), "That doesn't go in the tool shed.");
    EXPECT_EQ(rd8(w_tool_bag), TOOL_CHICKEN_FEED);
}

TEST_F(Pause, TheBagRowTakesAnItemOutAndClosesOrSaysWhy) {
    settings.CropBag = 1;
    // Bag cell 2 is left empty while others are full, which gives "(nothing)" rather than the
    // empty-bag message.
    enh_link.crop_bag[0] = 16;
    enh_link.crop_bag[1] = 20;
    cursor(3, 2);
    keys("A");
    EXPECT_EQ(message(), "(nothing)");
    enh_link.crop_bag[0] = enh_link.crop_bag[1] = 0;
    keys("A");
    EXPECT_EQ(message(), "The bag is empty.");
    enh_link.crop_bag[0] = 16;
    cursor(3, 0);
    // With an item carried the take-out is refused and the menu stays open.
    wr8(w_item_carried, 18);
    keys("A");
    EXPECT_EQ(message(), "You can't take things out right now.");
    EXPECT_TRUE(pause_is_open());
    wr8(w_item_carried, 0);
    // With free hands A closes the menu and leaves the chosen cell's index for the bag to act on.
    keys("A");
    EXPECT_FALSE(pause_is_open());
    EXPECT_EQ(bag_state.take_out_index, 0) << "handed over by the bag's next frame";
}

TEST_F(Pause, ThePointerMovesTheCursorAndAPressActs) {
    own(TOOL_HOE, true);
    wr8(w_tool_hand, 0);
    // The flags are, in order, a move that only shifts the cursor, a press that acts, and a right
    // press that closes; the last argument is the wheel.
    pause_on_pointer(12 + 21 + 5, 83 + 5, true, false, false, 0);  // hover over the hoe
    EXPECT_EQ(pause_state.row, 0);
    EXPECT_EQ(pause_state.column, 1);
    EXPECT_EQ(rd8(w_tool_hand), 0) << "hovering does not equip";
    pause_on_pointer(12 + 21 + 5, 83 + 5, false, true, false, 0);
    EXPECT_EQ(rd8(w_tool_hand), TOOL_HOE);

    pause_on_pointer(134, 33, true, false, false, 0);  // the backpack cell's corner
    EXPECT_EQ(pause_state.row, -1);
    EXPECT_EQ(pause_state.column, 1);

    // The help line's first button swaps; the second puts away.
    const i32 swap_w = ui_text_width(UI_FONT_LARGE, PAUSE_HELP_SWAP);
    pause_on_click(10, 200, true);
    EXPECT_EQ(rd8(w_tool_bag), TOOL_HOE);
    pause_on_click(swap_w + ui_text_width(UI_FONT_LARGE, "    ") + 10, 200, true);
    EXPECT_EQ(message(), "Put away: Hoe") << "the cursor is on the backpack";

    // A tab is chosen by a press; the close label and a right click close.
    const i32 second_tab = 8 + pause_tab_width(0) + 14;
    pause_on_click(second_tab, 60, false);
    EXPECT_EQ(pause_state.tab, PAUSE_TAB_INVENTORY);
    pause_on_click(second_tab, 60, true);
    EXPECT_EQ(pause_state.tab, PAUSE_TAB_HEARTS);
    // The close label sits on the help line below the buttons.
    pause_on_click(10, 210, true);
    EXPECT_FALSE(pause_is_open());
    pause_open();
    pause_on_pointer(-1, -1, false, false, true, 0);
    EXPECT_FALSE(pause_is_open());
}

TEST_F(Pause, TheAnimalsListFollowsThePointerWheelAndKeys) {
    // Four cows 16 bytes apart and three chickens 8 bytes apart from slot 2 make seven animals, so
    // selections 0 to 6 exist and a move down from 6 wraps to 0.
    for (u32 i = 0; i < 4; ++i) wr8(w_cows + 16 * i, 0x09);
    for (u32 i = 0; i < 3; ++i) wr8(w_chickens + 8 * (i + 2), 0x09);
    pause_state.tab = PAUSE_TAB_ANIMALS;
    // List rows are 19 pixels tall from y 72, so row 3 starts at 72 + 57 = 129.
    pause_on_pointer(100, 72 + 19 * 3, true, false, false, 0);  // hover over row 3
    EXPECT_EQ(pause_state.animals_sel, 3);
    // Five rows are visible. Selecting 5 scrolls the first shown row to 1, so rows 1 to 5 are on
    // screen.
    keys("dd");
    EXPECT_EQ(pause_state.animals_sel, 5);
    EXPECT_EQ(pause_state.animals_first, 1) << "scrolled to keep the row in view";
    // A wheel value of 1 moves the selection up one row.
    pause_on_pointer(-1, -1, false, false, false, 1);  // the wheel up one row
    EXPECT_EQ(pause_state.animals_sel, 4);
    keys("ddd");
    EXPECT_EQ(pause_state.animals_sel, 0) << "wraps past the last animal";
    EXPECT_EQ(pause_state.animals_first, 0);
    // Offset 18 is the last pixel of row 4's 19; one pixel lower is past the five visible rows and
    // keeps the selection.
    pause_on_pointer(100, 72 + 19 * 4 + 18, true, false, false, 0);
    EXPECT_EQ(pause_state.animals_sel, 4);
    pause_on_pointer(100, 72 + 19 * 5, true, false, false, 0);  // below the five rows
    EXPECT_EQ(pause_state.animals_sel, 4);
}

TEST_F(Pause, TheToolSoundsFollowAChangedHandOnceBeforeTheNextFrameLoop) {
    own(TOOL_HOE, true);
    // w_tool_sounds starts equal to the hand so that a change is only visible after the hand
    // changes.
    wr8(w_tool_sounds, TOOL_SICKLE);
    wr8(w_tool_hand, TOOL_SICKLE);
    cursor(0, 1);
    keys("A");
    EXPECT_EQ(rd8(w_tool_sounds), TOOL_SICKLE) << "not from inside the menu";
    // Only this call copies the new hand tool into w_tool_sounds, and only once per change: the
    // second call leaves a cleared value alone.
    pause_before_frame_loop(wram, cpu);
    EXPECT_EQ(rd8(w_tool_sounds), TOOL_HOE);
    wr8(w_tool_sounds, 0);
    pause_before_frame_loop(wram, cpu);
    EXPECT_EQ(rd8(w_tool_sounds), 0) << "once";
}

TEST_F(Pause, SeedBadgesCountBagsOrSeedsLeftAndNeverGoBelowZero) {
    struct Case {
        u8 bags, used;
        bool one_seed;
        u32 badge;
    };
    // Without OneSeedAtATime the badge counts bags (3). With it, it counts seeds left after
    // seeds_used, and 1 bag with 200 used clamps at 0 instead of going negative.
    const Case cases[] = {{3, 5, false, 3}, {3, 5, true, 22}, {0, 0, true, 0}, {1, 200, true, 0}};
    for (const Case& c : cases) {
        wr8(w_seed_bags + 1, c.bags);
        enh_link.seeds_used[1] = c.used;
        settings.OneSeedAtATime = c.one_seed;
        // Corn's bag is index 1, the index the case writes in w_seed_bags and seeds_used.
        EXPECT_EQ(pause_seed_badge_count(pause_seed_bag(TOOL_CORN_SEEDS)), c.badge);
    }
}

// The picture.

TEST_F(Pause, TheClockHandsAndMarksLandOnTheirPixels) {
    // Hour 15 puts the hour hand at 3 o'clock, pointing right of the centre at (84, 21); minute
    // step 0 points the minute hand straight up.
    wr8(w_hour, 15);
    wr8(w_minute_step, 0);
    pause_render();
    for (i32 j = 1; j <= 5; ++j) EXPECT_EQ(px(84 + j, 21), RED) << "hour hand at 3 o'clock, " << j;
    for (i32 j = 1; j <= 8; ++j) EXPECT_EQ(px(84, 21 - j), BROWN) << "minute hand up, " << j;
    EXPECT_EQ(px(84, 21), OUTLINE);
    EXPECT_EQ(px(89, 13), BROWN) << "the one o'clock mark: 9 sin 30° = 4.5 rounds away from zero";
    EXPECT_EQ(px(73, 21), OUTLINE);
    EXPECT_EQ(px(76, 21), CREAM);

    wr8(w_hour, 6);
    // Step 7 reads as 28 minutes, 4 per step. The minute hand is then at 28 × 6 = 168°, and the
    // hour hand at 180 + 28 / 2 = 194°.
    wr8(w_minute_step, 7);  // 6:28, the hour hand a little past 6
    pause_render();
    EXPECT_EQ(px(83, 26), RED) << "hour hand tip at 194°";
    EXPECT_EQ(px(86, 29), BROWN) << "minute hand tip at 168°";
}

TEST_F(Pause, TheStaminaBarTurnsRedBelowAQuarter) {
    struct Case {
        u8 max, stamina;
        u32 at_start, at_end;
    };
    // 24 of 100 is under a quarter and draws red; 25 is not. A full bar reaches x 244, and a
    // maximum of 0 draws no fill at all.
    const Case cases[] = {
        {100, 24, RED, SHADE}, {100, 25, GREEN, SHADE}, {100, 100, GREEN, GREEN}, {0, 0, SHADE, SHADE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.max) << " " << int(c.stamina));
        wr8(w_stamina_max, c.max);
        wr8(w_stamina, c.stamina);
        pause_render();
        EXPECT_EQ(px(171, 43), c.at_start);
        EXPECT_EQ(px(244, 43), c.at_end);
    }
}

TEST_F(Pause, HeartsFillByHundredsFromFiftyAndStopAt999) {
    // 49 shows no heart, 50 shows the first, and 1200 is held at 999, which fills all ten hearts
    // since each hundred from 50 adds one (50, 150, ..., 950).
    pause_state.tab = PAUSE_TAB_HEARTS;
    wr16(w_hearts, 49);
    wr16(w_hearts + 2, 50);
    wr16(w_hearts + 4, 1200);
    pause_render();
    // Heart m of row k, 9 pixels apart across and 19 down, sampled 3 pixels right and 2 down from
    // its corner.
    const auto heart = [&](i32 k, i32 m) { return px(86 + 9 * m + 3, 79 + 19 * k + 2); };
    EXPECT_EQ(heart(0, 0), SHADE);
    EXPECT_EQ(heart(1, 0), 0xFF5A4A5Au);
    EXPECT_EQ(heart(1, 1), SHADE);
    EXPECT_EQ(heart(2, 9), 0xFFE0303Au);
}

TEST_F(Pause, PortraitsComeFromTheRomAndAreLeftOutWithoutOne) {
    pause_state.tab = PAUSE_TAB_HEARTS;
    // Corra's top-left tile: row 0 all colour 1 (plane 0); her palette's colour 1 is red 16.
    romb_put8(rom, 0x8F8200, 0xFF);
    // Red 16 widens to (16 << 3) | (16 >> 2) = 132, or 0x84, the channel checked below.
    romb_put16(rom, 0xA9DE22, 0x0010);
    start_machine();
    // The machine restarts so it sees the patched ROM, and forgetting the portraits makes the next
    // render read them again.
    pause_portraits_forget();
    pause_render();
    EXPECT_EQ(px(11, 74), 0xFF840000u) << "5-bit channels widened as (c << 3) | (c >> 2)";
    EXPECT_EQ(px(11, 75), SHADE) << "colour 0 is transparent";

    const u8* rom_image = bus_rom;
    // With no ROM image no portrait can be read, so its place stays shade. bus_rom is restored
    // before any assertion can stop the test.
    bus_rom = nullptr;
    pause_portraits_forget();
    pause_render();
    bus_rom = rom_image;
    for (i32 y = 74; y < 90; ++y)
        for (i32 x = 11; x < 27; ++x) ASSERT_EQ(px(x, y), SHADE) << x << "," << y;
}

TEST_F(Pause, TheWidePictureIsCentredAndTheCheckerboardRunsOnIntoTheMargins) {
    std::vector<u32> wide(398 * 224);
    // 398 - 256 leaves 142, a 71-pixel margin on each side, so the 256-wide picture sits at x 71
    // to 326.
    pause_render_wide(wide.data(), 398);
    for (i32 y = 0; y < 224; y += 37) {
        EXPECT_EQ(wide[static_cast<size_t>(y) * 398 + 71], px(0, y));
        EXPECT_EQ(wide[static_cast<size_t>(y) * 398 + 71 + 255], px(255, y));
    }
    // Row 0: the core's first square is light; the margin's squares alternate 16 pixels back.
    EXPECT_EQ(px(0, 0), UI_CHECKER_LIGHT);
    EXPECT_EQ(wide[70], UI_CHECKER_DARK);
    EXPECT_EQ(wide[70 - 15], UI_CHECKER_DARK);
    EXPECT_EQ(wide[70 - 16], UI_CHECKER_LIGHT);
    EXPECT_EQ(wide[71 + 256], UI_CHECKER_LIGHT);
    // The margin's squares are placed from x measured against the core's left edge, so pixel 0 is
    // at -71, and bit 16 of (y ^ x) picks dark or light.
    EXPECT_EQ(wide[16 * 398 + 0], (((16 ^ -71) & 16) != 0) ? UI_CHECKER_DARK : UI_CHECKER_LIGHT);
}

// Checksums of every page in one fixed state, with the pictures written out for a look when
// TL_PAUSE_PICTURES names a folder.
u32 picture_sum(const u32* p, size_t n) {
    // 32-bit FNV-1a over whole pixel words, so a single changed pixel almost surely changes the
    // sum.
    u32 h = 2166136261u;
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

void write_ppm(const char* name, const u32* p, i32 w, i32 h) {
    // Pictures are written only when the variable is set, and a file that cannot be opened is
    // skipped while the checksum is still checked.
    const char* folder = std::getenv("TL_PAUSE_PICTURES");
    if (folder == nullptr) return;
    const std::string path = std::string(folder) + "/" + name + ".ppm";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    // A binary PPM header, followed by three bytes per pixel with the top byte of each word
    // dropped.
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    for (i32 i = 0; i < w * h; ++i) {
        const u8 rgb[3] = {static_cast<u8>(p[i] >> 16), static_cast<u8>(p[i] >> 8), static_cast<u8>(p[i])};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}

// Every value is fixed so the sums are stable. A deliberate drawing change shows as a failed check
// printing the new sum in hex, which then replaces the old one in the table.
TEST_F(Pause, EveryPageLooksAsItDid) {
    settings.CropBag = 1;
    settings.OneSeedAtATime = 1;
    wr8(w_season, 2);
    wr8(w_day, 14);
    wr8(w_year, 1);
    wr8(w_weekday_count, 40);
    wr8(w_hour, 13);
    wr8(w_minute_step, 9);
    wr24(w_money, 12345);
    wr8(w_stamina, 61);
    wr8(w_tool_hand, TOOL_HOE);
    wr8(w_tool_bag, TOOL_CORN_SEEDS);
    wr8(w_seed_bags + 1, 2);
    enh_link.seeds_used[1] = 3;
    for (u8 tool : {TOOL_SICKLE, TOOL_HAMMER, TOOL_MILKER, TOOL_TOMATO_SEEDS, TOOL_GOLD_AX, TOOL_BLUE_FEATHER})
        own(tool, true);
    wr8(w_seed_bags + 2, 1);
    enh_link.crop_bag[0] = 17;
    enh_link.crop_bag[1] = 21;
    for (u32 k = 0; k < 5; ++k) wr16(w_hearts + 2 * k, static_cast<u16>(130 * k + 40));
    wr24(w_shipped_today, 57);
    wr16(w_lumber, 230);
    wr16(w_fodder, 12);
    wr8(w_cow_count, 2);
    wr16(w_happiness, 321);
    wr16(w_dog_hugs, 9);
    wr8(w_weather_tomorrow, 9);
    wr8(w_cows, 0x09);
    wr8(w_cows + 4, 180);
    wr8(w_cows + 1, 0x05);
    wr8(w_cows + 16, 0x23);
    wr8(w_cows + 16 + 3, 2);
    wr8(w_chickens, 0x19);
    wr8(w_chickens + 1, 40);
    wr8(w_chickens + 8 * 3, 0x03);

    struct Shot {
        const char* name;
        i32 tab, row, column, sel, width;
        u32 sum;
    };
    // Row, column and selection place the cursor per page. Only the last shot renders 398 wide,
    // with the second animal selected.
    const Shot shots[] = {
        {"inventory", PAUSE_TAB_INVENTORY, 1, 1, 0, 256, 0xC0FE27E9},
        {"inventory_top", PAUSE_TAB_INVENTORY, -1, 1, 0, 256, 0x0A2CAD15},
        {"inventory_bag", PAUSE_TAB_INVENTORY, 3, 0, 0, 256, 0x786A8C15},
        {"hearts", PAUSE_TAB_HEARTS, 0, 0, 0, 256, 0x32AE3597},
        {"farm", PAUSE_TAB_FARM, 0, 0, 0, 256, 0x4CE83037},
        {"animals", PAUSE_TAB_ANIMALS, 0, 0, 0, 256, 0x6FD2F8B3},
        {"animals_cow", PAUSE_TAB_ANIMALS, 0, 0, 1, 398, 0x3C4433D3},
    };
    std::vector<u32> picture(398 * 224);
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        pause_state.tab = s.tab;
        cursor(s.row, s.column);
        pause_state.animals_sel = s.sel;
        // At width 256 only the core picture is drawn, so the buffer's remaining words are never
        // read.
        pause_render_wide(picture.data(), s.width);
        write_ppm(s.name, picture.data(), s.width, 224);
        // Only width × 224 words are summed, since the buffer is sized for the widest picture.
        const u32 sum = picture_sum(picture.data(), static_cast<size_t>(s.width) * 224);
        EXPECT_EQ(sum, s.sum) << std::hex << sum;
    }

    std::vector<u32> second(256 * 224);
    pause_draw_second_screen(second.data());
    write_ppm("second_screen", second.data(), 256, 224);
    EXPECT_EQ(picture_sum(second.data(), second.size()), 0x2F582443u) << "the second screen's own hints";
    // Day 0 gives the second screen the picture written as "no_game", which has its own sum.
    wr8(w_day, 0);
    pause_draw_second_screen(second.data());
    write_ppm("no_game", second.data(), 256, 224);
    EXPECT_EQ(picture_sum(second.data(), second.size()), 0x1C617A8Du);
}

}  // namespace
