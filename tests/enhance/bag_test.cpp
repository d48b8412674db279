// The crop bag by simulated frames: the shipping spot learned from the shipped total and its rules,
// putting items in (and the refusals), taking the last one out, the pause menu's take-out, shipping
// the whole bag last to first, and a hand-over that the game never took.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enhance/bag.h"
#include "enhance/enh.h"
#include "enhance/link.h"
#include "game/engine/wram_map.h"
#include "host/launcher/launcher.h"
#include "tests/support/fixtures.h"

namespace {

std::vector<std::string> shown;

void capture(const char* text) {
    shown.emplace_back(text);
}

class CropBag : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        shown.clear();
        launcher_services.status_show = capture;
        settings.CropBag = 1;
        settings.PauseMenu = 1;
        enh_settings = &settings;
        // Every crop sells for 10 but item 2, which cannot be sold.
        for (u32 item = 1; item <= 90; ++item) romb_put8(rom, 0x819FDF + 2 * item, item == 2 ? 0 : 10);
        start_machine();
        wram_wr8(wram, w_day, 5);
        wram_wr8(wram, w_season, 1);
        wram_wr8(wram, w_stamina_max, 100);
        wram_wr8(wram, w_map_id, 1);
        wram_wr8(wram, w_mode, 1);
        wram_wr8(wram, w_hour, 10);
        place(0x64, 0xC8, 1);
    }
    void place(u16 x, u16 y, u16 facing) {
        wram_wr16(wram, w_player_x, x);
        wram_wr16(wram, w_player_y, y);
        wram_wr16(wram, w_player_facing, facing);
    }
    void fill(std::vector<u8> items) {
        for (int i = 0; i < 9; ++i) enh_link.crop_bag[i] = i < static_cast<int>(items.size()) ? items[i] : 0;
    }
    std::vector<u8> contents() const { return {enh_link.crop_bag, enh_link.crop_bag + bag_count()}; }
    // The player holds `item` above the head, lying in object slot 3 in the carried state.
    void hold(u8 item, u8 slot_state = 2) {
        wram_wr8(wram, w_item_carried, item);
        wram_wr16(wram, w_player_flags, 2);
        wram_wr8(wram, w_object_slots + 16 * 3, 1);
        wram_wr8(wram, w_object_slots + 16 * 3 + 2, slot_state);
        wram_wr8(wram, w_object_slots + 16 * 3 + 3, item);
    }
    void ship_by_hand() {
        wram_wr24(wram, w_shipped_today, wram_rd24(wram, w_shipped_today) + 10);
        bag_filter_joypad(0, false);
    }
    // One frame: the filter, then the game's part: action 4 lifts the handed item into the hands, and
    // A with an item in the hands at the shipping box throws it in; the shipped total grows when it
    // lands, 8 frames later.
    u16 frame(bool button, u16 pad = 0) {
        const u16 out = bag_filter_joypad(pad, button);
        if (landing > 0 && --landing == 0) wram_wr24(wram, w_shipped_today, wram_rd24(wram, w_shipped_today) + 10);
        if (wram_rd16(wram, w_player_action) == 4) {
            wram_wr16(wram, w_player_flags, 2);
            wram_wr16(wram, w_player_action, 0);
            enh_link.bag_item_handed = 0;
        } else if ((out & JOY_A) != 0 && (wram_rd16(wram, w_player_flags) & 2) != 0) {
            shipped.push_back(wram_rd8(wram, w_item_carried));
            wram_wr8(wram, w_item_carried, 0);
            wram_wr16(wram, w_player_flags, 0);
            landing = 8;
        }
        return out;
    }
    int landing = 0;
    Settings settings{};
    std::vector<u8> shipped;
};

TEST_F(CropBag, TheSpotHoldsOnlyOnItsTileFacingAndDayOnTheFarmBefore17) {
    EXPECT_FALSE(bag_at_shipping_spot());
    ship_by_hand();
    ASSERT_TRUE(bag_at_shipping_spot());
    struct Case {
        const char* what;
        u32 place;
        u8 value;
        bool still;
    } cases[] = {
        {"same tile, other pixel", w_player_x, 0x6F, true},
        {"next tile", w_player_x, 0x70, false},
        {"tile below", w_player_y + 0, 0xD0, false},
        {"other facing", w_player_facing, 2, false},
        {"next day", w_day, 6, false},
        {"another farm season", w_map_id, 3, true},
        {"off the farm", w_map_id, 4, false},
        {"16:59", w_hour, 16, true},
        {"17:00", w_hour, 17, false},
    };
    for (const Case& c : cases) {
        const u8 before = wram_rd8(wram, c.place);
        wram_wr8(wram, c.place, c.value);
        EXPECT_EQ(bag_at_shipping_spot(), c.still) << c.what;
        wram_wr8(wram, c.place, before);
    }
    // A new day clears the shipped total: the spot is forgotten.
    wram_wr24(wram, w_shipped_today, 0);
    bag_filter_joypad(0, false);
    EXPECT_FALSE(bag_at_shipping_spot());
}

TEST_F(CropBag, ThePressPutsTheCarriedItemInOrSaysWhyNot) {
    struct Case {
        const char* what;
        std::vector<u8> bag;
        u8 item;
        u8 slot_state;
        std::vector<u8> after;
        const char* message;
    } cases[] = {
        {"a crop", {1, 2}, 17, 2, {1, 2, 17}, nullptr},
        {"the last allowed id", {}, 90, 2, {90}, nullptr},
        {"a tool-like item", {1}, 13, 2, {1}, "That does not go in the bag."},
        {"id 91", {1}, 91, 2, {1}, "That does not go in the bag."},
        {"a full bag", {1, 1, 1, 1, 1, 1, 1, 1, 1}, 3, 2, {1, 1, 1, 1, 1, 1, 1, 1, 1}, "The bag is full (9)."},
        {"still being lifted", {1}, 4, 1, {1}, nullptr},
    };
    for (const Case& c : cases) {
        shown.clear();
        fill(c.bag);
        hold(c.item, c.slot_state);
        bag_filter_joypad(0, true);
        bag_filter_joypad(0, false);
        EXPECT_EQ(contents(), c.after) << c.what;
        const bool taken = c.after.size() > c.bag.size();
        EXPECT_EQ(wram_rd8(wram, w_object_slots + 16 * 3 + 2), taken ? 8 : c.slot_state) << c.what;
        EXPECT_EQ(shown, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.what;
        // Releasing the button with the item still in the hands takes nothing out.
        EXPECT_EQ(enh_link.bag_item_handed, 0u) << c.what;
    }
}

TEST_F(CropBag, HoldingAwayFromTheSpotStartsNothingAndTheReleaseTakesTheLastOut) {
    fill({16, 17, 18});
    ship_by_hand();
    place(0x90, 0xC8, 1);  // two tiles to the right of the spot
    for (int i = 0; i < 70; ++i) EXPECT_EQ(frame(true), 0) << i;
    EXPECT_EQ(contents(), (std::vector<u8>{16, 17, 18}));
    bag_filter_joypad(0, false);
    EXPECT_EQ(contents(), (std::vector<u8>{16, 17}));
    EXPECT_EQ(wram_rd8(wram, w_item_carried), 18);
    EXPECT_EQ(wram_rd16(wram, w_player_action), 4);
    EXPECT_EQ(enh_link.bag_item_handed, 1u);
}

TEST_F(CropBag, HoldingOnTheSpotShipsTheBagLastToFirst) {
    fill({16, 17, 18, 19});
    ship_by_hand();
    for (int i = 0; i < 60; ++i) frame(true);
    frame(false);
    for (int i = 0; i < 200; ++i) frame(false);
    EXPECT_EQ(shipped, (std::vector<u8>{19, 18, 17, 16}));
    EXPECT_EQ(bag_state.ship_state, 0);
    // A direction press stops the shipping between items; an item that cannot be sold ends it.
    fill({16, 2, 17, 18});
    shipped.clear();
    for (int i = 0; i < 61; ++i) frame(true);
    for (int i = 0; i < 40 && shipped.size() < 1; ++i) frame(false);
    frame(false, JOY_LEFT);
    for (int i = 0; i < 60; ++i) frame(false);
    EXPECT_EQ(shipped, (std::vector<u8>{18}));
    for (int i = 0; i < 61; ++i) frame(true);
    for (int i = 0; i < 200; ++i) frame(false);
    EXPECT_EQ(shipped, (std::vector<u8>{18, 17}));
    EXPECT_EQ(contents(), (std::vector<u8>{16, 2}));
}

TEST_F(CropBag, TheMenuTakesAnyItemOutWhenTheHandsAreFree) {
    fill({16, 17, 18, 19, 20});
    EXPECT_FALSE(bag_request_take_out(5));
    EXPECT_FALSE(bag_request_take_out(-1));
    hold(1);
    ASSERT_TRUE(bag_request_take_out(1));
    bag_filter_joypad(0, false);
    EXPECT_EQ(contents(), (std::vector<u8>{16, 17, 18, 19, 20}));  // waits for free hands
    wram_wr16(wram, w_player_flags, 0);
    wram_wr8(wram, w_item_carried, 0);
    bag_filter_joypad(0, false);
    EXPECT_EQ(contents(), (std::vector<u8>{16, 18, 19, 20}));
    EXPECT_EQ(wram_rd8(wram, w_item_carried), 17);
    EXPECT_EQ(wram_rd16(wram, w_player_action), 4);
    u8 copy[9];
    EXPECT_EQ(bag_copy_contents(copy), 4);
    EXPECT_EQ(copy[3], 20);
    EXPECT_EQ(copy[4], 0);
    // With the pause menu off the bag is closed: no requests, no contents shown, the button inert.
    settings.PauseMenu = 0;
    EXPECT_FALSE(bag_request_take_out(0));
    EXPECT_EQ(bag_copy_contents(copy), 0);
    EXPECT_EQ(copy[0], 0);
    wram_wr16(wram, w_player_action, 0);
    wram_wr8(wram, w_item_carried, 0);
    bag_filter_joypad(0, true);
    bag_filter_joypad(0, false);
    EXPECT_EQ(enh_link.crop_bag_on, 0u);
    EXPECT_EQ(bag_count(), 4);
    EXPECT_EQ(wram_rd8(wram, w_item_carried), 0);
}

TEST_F(CropBag, AHandOverTheGameNeverTookIsForgotten) {
    fill({16, 17});
    bag_take_last_out();
    ASSERT_EQ(enh_link.bag_item_handed, 1u);
    // The next frame still shows the lift pending: the mark stays.
    bag_filter_joypad(0, false);
    EXPECT_EQ(enh_link.bag_item_handed, 1u);
    // A scene took over: action back to 0 and nothing carried. The mark goes, so the next lift of a
    // field crop redraws its cell.
    wram_wr16(wram, w_player_action, 0);
    wram_wr8(wram, w_item_carried, 0);
    bag_filter_joypad(0, false);
    EXPECT_EQ(enh_link.bag_item_handed, 0u);
}

}  // namespace
