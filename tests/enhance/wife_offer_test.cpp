// The wife's offer: the conditions of an A press that raises it, the press held back, the dialog's
// typing, choices, pointer and keys, the help period it sets, its drawing, and the text sound (silent
// without sound, bounded against a sound program that does not answer).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/hooks.h"
#include "machine/bus.h"
#include "tests/enhance/wife_fixture.h"

namespace {

class WifeOffer : public WifeTest {
protected:
    void SetUp() override {
        WifeTest::SetUp();
        enh_link.help_until_day = 0;
        wr16(w_hearts, 950);
        wr8(w_hour, 9);
        wr16(w_player_x, 100);
        wr16(w_player_y, 100);
        wr16(w_player_facing, 0);
        wife_spawn_actor(wram, 0, 100, 116);  // on the cell in front of the player
        // A talk with her today, counted by the driver.
        wr16(w_event_word(0), 1u << 14);
        drive();
        wr16(w_event_word(0), 0);
        drive();
    }
    MenuInput input() const { return menu_input_none(); }
    // Types the page out with FastText.
    void type_page() {
        settings.FastText = 1;
        for (i32 i = 0; i < 200 && w.chars_shown < wife_dialog_length(); ++i) EXPECT_FALSE(wife_dialog_step(input()));
        settings.FastText = 0;
    }
};

TEST_F(WifeOffer, APressFacingHerRaisesTheOfferAndStaysFromTheGameUntilReleased) {
    ASSERT_EQ(w.talks_today, 1);
    EXPECT_EQ(wife_filter_joypad(JOY_A | JOY_UP), JOY_UP);
    EXPECT_TRUE(wife_take_offer());
    EXPECT_FALSE(wife_take_offer());
    for (i32 i = 0; i < 3; ++i) EXPECT_EQ(wife_filter_joypad(JOY_A), 0);  // held: still not the game's
    EXPECT_FALSE(wife_take_offer());
    EXPECT_EQ(wife_filter_joypad(JOY_B), JOY_B);
    w.offers_done = 1;  // turned down: the next press is the game's
    EXPECT_EQ(wife_filter_joypad(JOY_A), JOY_A);
    EXPECT_FALSE(wife_take_offer());
}

TEST_F(WifeOffer, EveryConditionMustHold) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"A already held",
         [&] {
             settings.WifeHelps = 0;
             wife_filter_joypad(JOY_A);
             settings.WifeHelps = 1;
         }},
        {"help off", [&] { settings.WifeHelps = 0; }},
        {"no game", [&] { wr8(w_stamina_max, 0); }},
        {"turned down today", [&] { w.offers_done = 1; }},
        {"not married", [&] { wr16(w_event_word(6), 0); }},
        {"no talk today", [&] { w.talks_today = 0; }},
        {"the talks were yesterday", [&] { w.day = today() - 1; }},
        {"hearts below 950", [&] { wr16(w_hearts, 949); }},
        {"after 17:59", [&] { wr8(w_hour, 18); }},
        {"helped today", [&] { enh_link.help_until_day = static_cast<u16>(today()); }},
        {"helped ahead", [&] { enh_link.help_until_day = static_cast<u16>(today() + 2); }},
        {"not her script", [&] { wr8(WIFE_ACTOR + ACTOR_SCRIPT + 2, 0xB4); }},
        {"map 87", [&] { wr8(w_map_id, 87); }},
        {"player busy", [&] { wr16(w_player_flags, 1u << 4); }},
        {"a talk under way", [&] { wr16(w_event_word(0), 1u << 14); }},
        {"13 pixels aside", [&] { wr16(WIFE_ACTOR + ACTOR_X, 113); }},
        {"13 pixels down", [&] { wr16(WIFE_ACTOR + ACTOR_Y, 129); }},
        {"facing away", [&] { wr16(w_player_facing, 1); }},
    };
    const WifeState kept = w;
    auto restore = [&] {
        w = kept;
        settings.WifeHelps = 1;
        wr8(w_stamina_max, 100);
        wr16(w_event_word(6), 1);
        wr16(w_hearts, 950);
        wr8(w_hour, 9);
        enh_link.help_until_day = 0;
        wife_spawn_actor(wram, 0, 100, 116);
        wr8(w_map_id, 0);
        wr16(w_player_flags, 0);
        wr16(w_event_word(0), 0);
        wr16(w_player_facing, 0);
        wife_filter_joypad(0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restore();
        c.spoil();
        EXPECT_EQ(wife_filter_joypad(JOY_A), JOY_A);
        EXPECT_FALSE(wife_take_offer());
    }
    // 12 pixels off on both axes still counts as facing her.
    restore();
    wr16(WIFE_ACTOR + ACTOR_X, 112);
    wr16(WIFE_ACTOR + ACTOR_Y, 104);
    EXPECT_EQ(wife_filter_joypad(JOY_A), 0);
    EXPECT_TRUE(wife_take_offer());
}

TEST_F(WifeOffer, AcceptingSetsTheHelpFromTodayBefore11ElseFromTomorrow) {
    host_sound_off = 1;
    struct Case {
        i32 rights;  // presses of Right to the choice
        u8 hour, minute_step;
        i32 last_day;  // days after today
    };
    const Case cases[] = {{0, 10, 14, 0}, {0, 11, 0, 1}, {1, 6, 0, 2}, {2, 17, 0, 7}, {6, 9, 0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights);
        wr8(w_hour, c.hour);
        wr8(w_minute_step, c.minute_step);
        w.morning_set = 1;
        wife_dialog_reset();
        type_page();
        MenuInput right = input();
        right.pressed = JOY_RIGHT;
        for (i32 i = 0; i < c.rights; ++i) EXPECT_FALSE(wife_dialog_step(right));
        MenuInput confirm = input();
        confirm.confirm = 1;
        EXPECT_FALSE(wife_dialog_step(confirm));  // the reply is typed next
        EXPECT_EQ(enh_link.help_until_day, today() + c.last_day);
        EXPECT_EQ(w.morning_set, 0);
        EXPECT_EQ(w.page, 1);
        EXPECT_FALSE(wife_dialog_step(confirm));  // typing
        type_page();
        EXPECT_FALSE(wife_dialog_step(input()));
        EXPECT_TRUE(wife_dialog_step(confirm));
    }
}

TEST_F(WifeOffer, PointerKeysAndClicksOnTheChoices) {
    host_sound_off = 1;
    std::vector<u32> picture(300 * 224);
    wife_dialog_draw(picture.data(), 300);  // the box at x 22 of a 300-pixel picture
    struct Case {
        const char* what;
        i32 x, y;
        u8 seen, left, right, back, confirm;
        u16 pressed;
        bool closes;
        i32 choice, page;
    };
    const Case cases[] = {
        {"pointer on 3 days", 22 + 100, 195, 1, 0, 0, 0, 0, 0, false, 1, 0},
        {"pointer below the row", 22 + 100, 207, 1, 0, 0, 0, 0, 0, false, 0, 0},
        {"left click on No", 22 + 210, 206, 0, 1, 0, 0, 0, 0, true, 3, 2},
        {"left click on 1 week", 22 + 136, 191, 0, 1, 0, 0, 0, 0, false, 2, 1},
        {"right click anywhere", 5, 5, 0, 0, 1, 0, 0, 0, true, 3, 2},
        {"back", -1, -1, 0, 0, 0, 1, 0, 0, true, 3, 2},
        {"left wraps to No", -1, -1, 0, 0, 0, 0, 0, JOY_LEFT, false, 3, 0},
        {"confirm on No", -1, -1, 0, 0, 0, 0, 1, JOY_UP, true, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.offers_done = 0;
        wife_dialog_reset();
        type_page();
        MenuInput in = input();
        in.pointer_x = c.x;
        in.pointer_y = c.y;
        in.pointer_seen = c.seen;
        in.click_left = c.left;
        in.click_right = c.right;
        in.back = c.back;
        in.confirm = c.confirm;
        in.pressed = c.pressed;
        EXPECT_EQ(wife_dialog_step(in), c.closes);
        EXPECT_EQ(w.choice, c.choice);
        EXPECT_EQ(w.page, c.page);
        EXPECT_EQ(w.offers_done, c.page == 2 ? 1 : 0);
    }
    // On the reply page anything that confirms, backs or clicks closes.
    for (i32 k = 0; k < 4; ++k) {
        w.page = 1;
        w.chars_shown = wife_dialog_length();
        MenuInput in = input();
        (k == 0 ? in.confirm : k == 1 ? in.back : k == 2 ? in.click_left : in.click_right) = 1;
        EXPECT_TRUE(wife_dialog_step(in)) << k;
    }
}

TEST_F(WifeOffer, TheBoxItsCornersAndTheCursor) {
    host_sound_off = 1;
    constexpr u32 GAME = 0xFF102030, LIGHT = 0xFF8484B5, WHITE = 0xFFFFFFFF, SHADE = 0xFF424252;
    std::vector<u32> picture(300 * 224, GAME);
    auto at = [&](i32 x, i32 y) { return picture[static_cast<size_t>(y * 300 + x)]; };
    wife_dialog_reset();
    type_page();
    wife_dialog_draw(picture.data(), 300);
    const i32 x0 = 22;
    EXPECT_EQ(at(x0 + 8 + 6, 151), LIGHT);      // corner row 0
    EXPECT_EQ(at(x0 + 247 - 7, 152), WHITE);    // corner row 1, mirrored across
    EXPECT_EQ(at(x0 + 8 + 7, 214 - 1), WHITE);  // and down
    EXPECT_EQ(at(x0 + 8, 157), LIGHT);          // corner row 6
    EXPECT_EQ(at(x0 + 8, 151), GAME);           // outside the rounded corner
    EXPECT_EQ(at(x0 + 100, 151), LIGHT);        // the frame's four lines
    EXPECT_EQ(at(x0 + 100, 152), WHITE);
    EXPECT_EQ(at(x0 + 100, 213), WHITE);
    EXPECT_EQ(at(x0 + 100, 214), LIGHT);
    EXPECT_EQ(at(x0 + 10, 180), WHITE);
    EXPECT_EQ(at(x0 + 123, 156), SHADE);  // the background: every pixel with x + y odd
    EXPECT_EQ(at(x0 + 124, 156), GAME);
    // The cursor before choice 0.
    EXPECT_EQ(at(x0 + 24 - 7, 197), WHITE);
    EXPECT_EQ(at(x0 + 24 - 7, 203), WHITE);
    EXPECT_EQ(at(x0 + 24 - 4, 200), WHITE);
    EXPECT_EQ(at(x0 + 24 - 4, 202), GAME);
}

TEST_F(WifeOffer, TypingSpeedAndTheTextSound) {
    // Which of 8 steps made a sound exchange (the sound unit stepped by port reads).
    auto sounding_steps = [&](const MenuInput& in) {
        std::vector<i32> steps;
        for (i32 i = 0; i < 8; ++i) {
            const u64 before = apu_total_cycles;
            wife_dialog_step(in);
            if (apu_total_cycles != before) steps.push_back(i);
        }
        return steps;
    };
    wife_dialog_reset();
    EXPECT_EQ(sounding_steps(input()), (std::vector<i32>{3, 7}));  // a character every fourth frame
    EXPECT_EQ(w.chars_shown, 2);
    MenuInput held = input();
    held.held = JOY_A;
    EXPECT_EQ(sounding_steps(held), (std::vector<i32>{3, 7}));  // one a frame, a sound every fourth
    EXPECT_EQ(w.chars_shown, 10);

    // A sound program that never answers: the exchange gives up within a frame's worth of sound
    // time, and the sound-wait hook is left out of it and put back.
    static i32 hook_runs = 0;
    hook_runs = 0;
    bus_apu_wait_hook = [] { ++hook_runs; };
    const u64 before = apu_total_cycles;
    wife_play_text_blip();
    EXPECT_LE(apu_total_cycles - before, static_cast<u64>(APU_FRAME_CYCLES) + 16);
    EXPECT_GT(apu_total_cycles - before, static_cast<u64>(APU_FRAME_CYCLES) - 16);
    EXPECT_EQ(hook_runs, 0);
    EXPECT_NE(bus_apu_wait_hook, nullptr);

    // No sound in a headless run or while the sound-wait hook runs: typing is silent.
    for (u8* off : {&host_sound_off, &host_apu_hook_busy}) {
        *off = 1;
        wife_dialog_reset();
        EXPECT_TRUE(sounding_steps(held).empty());
        EXPECT_EQ(w.chars_shown, 8);
        *off = 0;
    }
}

}  // namespace
