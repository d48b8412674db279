// The interaction handlers of the places and people: each started as the game starts it and run
// through the handler table one call per frame, the message window closed by hand with an answer.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/farm/animal.h"
#include "game/farm/heart.h"
#include "game/farm/item.h"
#include "game/farm/weather.h"
#include "game/flow/modes.h"
#include "game/world/interact.h"
#include "game/world/interact_map.h"
#include "game/world/interact_places.h"
#include "machine/bus.h"
#include "tests/support/text_rom.h"
#include "tests/world/world_fixture.h"

namespace {

constexpr u8 CLOCK_DAY_CHANGE = 0x02, CLOCK_SAVE = 0x04;

class InteractPlacesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        text_rom_add(rom);
        wr8(w_mode, MODE_FIELD);
    }
    void start(u8 number) { interact_begin(wram, &cpu, number); }
    void call() { interact_run_handler(wram, &cpu); }
    bool running() const { return (rd16(w_player_flags) & INTERACT_RUNNING) != 0; }
    // The player closes the window with answer `a`.
    void answer(u8 a) {
        wr8(w_mode, MODE_FIELD);
        wr8(w_msg_answer, a);
    }
    bool message_shown(u16 msg) const { return rd8(w_mode) == MODE_MESSAGE && rd16(w_msg_id) == msg; }
};

// ---- The bed ----

struct BedCase {
    const char* name;
    std::vector<u8> answers;  // to the questions, in turn
    bool evening;             // w_event_flags word 6 bit 0: a scripted evening follows
    u8 clock;                 // w_clock_state at the day change (0: the bed ended without one)
};

TEST_F(InteractPlacesTest, TheBedsQuestionsAndBothWaysToSleep) {
    // The evening's script stops the clock, as evening scenes do, and then lets the day change begin.
    const u32 evening = wrom_script(world, 0, 9, {2, 50, 0x5E, 0x1F, 0x7F, 0x00, 0x18, 16});
    const BedCase cases[] = {
        {"yes saves", {0}, false, CLOCK_DAY_CHANGE | CLOCK_SAVE},
        {"no then yes sleeps only", {1, 0}, false, CLOCK_DAY_CHANGE},
        {"no twice stays up", {1, 2}, false, 0},
        {"evening, yes saves", {0}, true, CLOCK_DAY_CHANGE | CLOCK_SAVE},
        {"evening, no then yes", {1, 0}, true, CLOCK_DAY_CHANGE},
    };
    for (const BedCase& c : cases) {
        SCOPED_TRACE(c.name);
        wr16(w_probe_tiles, 40);
        wr16(w_probe_tiles + 2, 40);
        wr16(w_event_word(6), c.evening ? 0x0001 : 0);
        wr16(w_event_word(2), 0);
        wr8(w_clock_state, 0);
        start(16);
        call();
        EXPECT_TRUE(message_shown(10));
        call();  // the window stays open: nothing happens
        answer(c.answers[0]);
        call();
        if (c.answers[0] != 0) {
            EXPECT_TRUE(message_shown(12));
            answer(c.answers[1]);
            call();
        }
        if (c.clock == 0) {
            EXPECT_FALSE(running());
            EXPECT_EQ(rd8(w_clock_state), 0);
            continue;
        }
        // The walk to the bed: left, one frame per call, then the sleeping pose.
        const u32 walk = c.evening ? 30 : 22;
        for (u32 k = 1; k < walk; ++k) {
            call();
            ASSERT_EQ(rd16(w_player_action), 1) << k;
            ASSERT_EQ(rd16(w_player_facing), 3);
            ASSERT_EQ(rd8(w_clock_state) & CLOCK_DAY_CHANGE, 0) << k;
        }
        call();
        EXPECT_EQ(rd16(w_player_action), 25);
        EXPECT_EQ(rd16(w_player_anim), 78);
        if (c.evening) {
            EXPECT_EQ(rd16(w_event_word(2)), 0x0800);  // the scripts are told the player is in bed
            EXPECT_EQ(rd8(w_clock_state) & CLOCK_DAY_CHANGE, 0);
            call();
            EXPECT_EQ(rd8(w_clock_state) & CLOCK_DAY_CHANGE, 0);  // waits for the script
            run_at(20, evening);
            frame();
            EXPECT_EQ(rd8(w_clock_state), 0);  // the evening script stopped the clock
            call();
        }
        EXPECT_EQ(rd8(w_clock_state), c.clock);
        EXPECT_TRUE(running());
    }
}

TEST_F(InteractPlacesTest, TheBedDoesNothingOffSquareOrWhileHeldOff) {
    wr16(w_probe_tiles, 40);
    wr16(w_probe_tiles + 2, 41);
    start(16);
    call();
    EXPECT_FALSE(running());
    EXPECT_EQ(rd8(w_mode), MODE_FIELD);

    // Word 10 bit 4 ends it at any step before the step's work.
    for (u8 step : {0, 1, 3}) {
        wr16(w_event_word(10), 0x0010);
        wr8(w_clock_state, 0);
        start(16);
        wr8(w_interaction_step, step);
        call();
        EXPECT_FALSE(running()) << int(step);
        EXPECT_EQ(rd8(w_interaction_step), step);
        EXPECT_EQ(rd8(w_mode), MODE_FIELD);
        EXPECT_EQ(rd16(w_player_action), 0);
    }
}

// ---- Talks and questions ----

TEST_F(InteractPlacesTest, TheSeasonalScreen) {
    // Sequence n's pointer is $8C:8000 + n; weather code 0 has talk row `row` (set per case).
    for (u16 n = 0; n < 96; ++n) trom_seq(rom, n, 0x8C8000 + n);
    struct {
        u8 number;
        u16 state_flags;
        u8 row, kind, season;  // weather code 0's talk row; the day's kind it gives
        u16 msg;               // the word at SEASON_MESSAGES + (8 kind + 2 season) mod 256
        u16 base, day, end;    // the three sequences
    } cases[] = {
        {15, 0x0000, 2, 2, 1, 700, 0, 3, 70},
        {18, 0x0000, 0, 0, 3, 701, 39, 40, 71},
        {19, 0x0000, 5, 5, 0, SEASON_NO_MESSAGE, 52, 58, 72},
        {18, 0x0010, 1, 11, 2, 702, 0xFFFF, 51, 71},  // a hurricane: no first picture, row 11
        {18, 0x0000, 40, 40, 1, 703, 39, 80, 71},     // offset 322 wraps to 66
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.number));
        wrom_bytes(world, WEATHER_TALK_ROWS, {c.row});
        wrom_words(world, SEASON_MESSAGES + static_cast<u8>(8 * c.kind + 2 * c.season), {c.msg});
        wr8(w_weather_tomorrow, 0);
        wr16(w_state_flags, c.state_flags);
        wr8(w_season, c.season);
        wr24(w_tile_seq_ptr, 0);
        wr16(w_player_flags, 0x0001);
        start(c.number);
        call();
        EXPECT_EQ(rd16(w_player_flags), 0x0141);
        EXPECT_EQ(rd24(w_tile_seq_ptr), c.base == 0xFFFF ? 0 : 0x8C8000 + c.base);
        if (c.base != 0xFFFF) {
            call();
            EXPECT_EQ(rd8(w_interaction_step), 1);  // waits for the picture
            wr24(w_tile_seq_ptr, 0);
        }
        call();
        EXPECT_EQ(rd8(w_day_kind), c.kind);
        EXPECT_EQ(rd24(w_tile_seq_ptr), 0x8C8000 + c.day);
        if (c.msg != SEASON_NO_MESSAGE) {
            EXPECT_TRUE(message_shown(c.msg));
            call();
            EXPECT_EQ(rd24(w_tile_seq_ptr), 0x8C8000 + c.day);  // waits for the window
            answer(0);
        } else {
            EXPECT_EQ(rd8(w_mode), MODE_FIELD);
        }
        call();
        EXPECT_EQ(rd24(w_tile_seq_ptr), 0x8C8000 + c.end);
        EXPECT_EQ(rd16(w_player_flags), 0x0001);
    }
}

TEST_F(InteractPlacesTest, ChoiceTalksMapTheirAnswers) {
    struct {
        u8 number;
        u16 question;
        std::vector<u16> by_answer;  // answers 0, 1, ... 6
    } talks[] = {
        {64, 1119, {1120, 1122, 1124, 1121, 1123, 1120, 1120}},
        {84, 1109, {1110, 1111, 1112, 1110, 1110, 1110, 1110}},
        {85, 1113, {1114, 1115, 1116, 1117, 1118, 1114, 1114}},
    };
    for (const auto& t : talks) {
        for (u8 a = 0; a < t.by_answer.size(); ++a) {
            start(t.number);
            call();
            EXPECT_TRUE(message_shown(t.question)) << int(t.number);
            answer(a);
            call();
            EXPECT_TRUE(message_shown(t.by_answer[a])) << int(t.number) << " answer " << int(a);
            EXPECT_FALSE(running());
        }
    }
    // B held under the question ends it with no answer's message.
    start(84);
    call();
    wr16(w_joy1_held, JOY_B);
    call();
    EXPECT_EQ(rd8(w_mode), MODE_FIELD);
    EXPECT_FALSE(running());
}

TEST_F(InteractPlacesTest, CandidateTalksShowTheHeartLevelAndCostHappiness) {
    // Thresholds 100, 200, ... 1000: affection a is level a / 100 at most 10.
    for (u16 k = 0; k < 10; ++k) wrom_words(world, HEART_THRESHOLDS + 4 * k, {static_cast<u16>(100 * (k + 1)), 0});
    struct {
        u8 number;
        u32 candidate;
        u16 affection;
        u8 answer;
        u16 msg;      // after the answer; 0 none
        u16 happiness;
    } cases[] = {
        {38, 0, 0, 0, 934, 49},   {54, 1, 250, 0, 936, 49}, {45, 2, 999, 0, 943, 49},
        {51, 3, 1001, 0, 944, 49}, {63, 4, 350, 0, 937, 49}, {63, 4, 350, 1, 0, 50},
        {38, 0, 500, 0, 938, 0},  // the happiness stays at 0
    };
    for (const auto& c : cases) {
        for (u32 k = 0; k < 5; ++k) wr16(w_hearts + 2 * k, k == c.candidate ? c.affection : 600);
        wr16(w_happiness, c.happiness == 0 ? 0 : 50);
        start(c.number);
        call();
        EXPECT_TRUE(message_shown(35));
        answer(c.answer);
        call();
        if (c.msg) EXPECT_TRUE(message_shown(c.msg)) << int(c.number) << " " << rd16(w_msg_id);
        else EXPECT_EQ(rd8(w_mode), MODE_FIELD);
        EXPECT_EQ(rd16(w_happiness), c.happiness) << int(c.number);
        EXPECT_FALSE(running());
    }
}

TEST_F(InteractPlacesTest, ShortTalks) {
    // The season question: yes gives the season's message.
    wr8(w_season, 2);
    start(30);
    call();
    EXPECT_TRUE(message_shown(881));
    answer(0);
    call();
    EXPECT_TRUE(message_shown(884));
    EXPECT_FALSE(running());
    start(30);
    call();
    answer(1);
    call();
    EXPECT_EQ(rd8(w_mode), MODE_FIELD);
    EXPECT_FALSE(running());

    // The flag message by word 6 bit 1.
    for (u16 word : {0x0000, 0x0002, 0x00FD}) {
        wr16(w_event_word(6), word);
        start(87);
        call();
        EXPECT_TRUE(message_shown((word & 2) ? 1169 : 582)) << word;
        EXPECT_FALSE(running());
        wr8(w_mode, MODE_FIELD);
    }

    // The script talk holds the player for exactly two calls.
    start(86);
    call();
    EXPECT_TRUE(running());
    call();
    EXPECT_FALSE(running());
}

TEST_F(InteractPlacesTest, TheTopicListReopensAfterEachTopic) {
    start(20);
    wr8(w_list_entry, 5);
    call();
    EXPECT_EQ(rd8(w_list_entry), 0);
    EXPECT_EQ(rd8(w_mode), MODE_LIST);
    EXPECT_EQ(rd8(w_interaction_step), 2);
    call();
    EXPECT_EQ(rd8(w_interaction_step), 2);  // waits while the list runs
    wr8(w_mode, MODE_MESSAGE);                // the list opened a topic's message
    call();
    call();
    EXPECT_EQ(rd8(w_interaction_step), 3);
    wr8(w_mode, MODE_FIELD);
    call();
    call();
    EXPECT_EQ(rd8(w_mode), MODE_LIST);        // the list again
    wr8(w_mode, MODE_FIELD);                  // left
    call();
    EXPECT_FALSE(running());
    EXPECT_EQ(rd8(w_list_entry), 0);
}

// ---- The house ----

TEST_F(InteractPlacesTest, WalkingOutAndResting) {
    start(17);
    for (u32 k = 0; k < 32; ++k) {
        call();
        ASSERT_EQ(rd16(w_player_action), 14);
        ASSERT_EQ(rd16(w_player_facing), 1);
    }
    EXPECT_EQ(rd8(w_interaction_step), 1);
    EXPECT_EQ(rd16(w_probe_tiles), 0);
    call();
    EXPECT_EQ(rd16(w_probe_tiles), 194);
    EXPECT_EQ(rd16(w_probe_tiles + 2), 194);
    EXPECT_FALSE(running());

    wr8(w_stamina_max, 100);
    wr8(w_stamina, 50);
    start(65);
    call();
    EXPECT_EQ(rd8(w_stamina), 62);
    EXPECT_EQ(rd16(w_player_action), 3);
    EXPECT_EQ(rd16(w_player_flags) & 0x0020, 0x0020);
    EXPECT_FALSE(running());
}

// ---- Items into the hands ----

TEST_F(InteractPlacesTest, ItemPlacesGiveTheirItemOverOneCarried) {
    const std::pair<u8, u8> number_place[] = {{39, 0},  {40, 1},  {41, 2},  {42, 3},  {43, 4},
                                               {44, 5},  {47, 14}, {48, 15}, {49, 16}, {50, 17},
                                               {52, 18}, {55, 7},  {56, 6},  {57, 8},  {58, 13},
                                               {59, 9},  {60, 10}, {61, 11}, {62, 12}};
    for (u8 k = 0; k < 19; ++k) wrom_bytes(world, ITEM_PLACES + 4 * k, {static_cast<u8>(100 + k), 0xEE, 0xEE, 0xEE});
    for (const auto& [n, place] : number_place) {
        wr8(w_item_carried, 20);
        start(n);
        call();
        EXPECT_EQ(rd8(w_item_carried), 100 + place) << int(n);
        EXPECT_EQ(rd16(w_player_action), 4);
        EXPECT_FALSE(running());
    }
}

TEST_F(InteractPlacesTest, FodderComesFromTheStock) {
    for (u16 stock : {3, 0}) {
        wr16(w_fodder, stock);
        wr8(w_item_carried, 0);
        start(21);
        call();
        EXPECT_EQ(rd16(w_fodder), stock ? stock - 1 : 0);
        EXPECT_EQ(rd8(w_item_carried), stock ? 26 : 0);
        EXPECT_EQ(rd16(w_player_action), stock ? 4 : 0);
        EXPECT_FALSE(running());
    }
}

TEST_F(InteractPlacesTest, HiddenSpots) {
    // Spot item n's taken-today bit is bit n - 1 of word 15.
    for (u16 n = 1; n <= 16; ++n) wrom_words(world, SPOT_ITEM_MASKS + 2 * (n - 1), {static_cast<u16>(1u << (n - 1))});
    struct {
        u8 number;
        u16 x, y;
        u8 spot, item;
        u16 taken;
        u8 carried;  // 0: nothing given, the cell becomes 161
    } cases[] = {
        {29, 736, 416, 0, 3, 0x0000, 32}, {74, 16, 48, 1, 1, 0x0002, 30}, {80, 528, 816, 7, 0, 0, 0},
        {77, 672, 48, 4, 2, 0x0002, 0},   // taken today
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.number));
        for (u8 i = 0; i < 8; ++i) wr8(w_place_items + i, i == c.spot ? c.item : 5);
        wr16(w_event_word(15), c.taken);
        wr8(w_item_carried, 7);
        const u32 cell = w_map_tiles + 64 * (c.y / 16) + c.x / 16;
        wr8(cell, 0x33);
        start(c.number);
        call();
        EXPECT_EQ(rd16(w_spot_pos), c.x);
        EXPECT_EQ(rd16(w_spot_pos + 2), c.y);
        EXPECT_EQ(rd8(w_item_carried), c.carried ? c.carried : 7);
        EXPECT_EQ(rd16(w_player_action), c.carried ? 4 : 0);
        EXPECT_EQ(rd8(cell), c.carried ? 0x33 : 161);
        EXPECT_FALSE(running());
    }
}

TEST_F(InteractPlacesTest, EggsClearTheirPlacesBit) {
    // Chicken places at x = 8, 24, ... and 24 again (only the first of two matches counts).
    for (u16 l = 0; l < 13; ++l) {
        wrom_words(world, CHICKEN_HOME_POS + 4 * l, {static_cast<u16>(l == 12 ? 24 : 16 * l + 8), 100});
        wrom_words(world, EGG_PLACE_MASKS + 2 * l, {static_cast<u16>(~(1u << l))});
    }
    struct {
        u16 player_x, facing;
        u16 flags;
    } cases[] = {
        {8, 2, 0x1FFD},    // facing right from 8: front x 24, its tile 16: place 1 (not 12)
        {60, 3, 0x1FFB},   // facing left from 60: front x 44, its tile 32: place 2
        {400, 2, 0x1FFF},  // no place: the egg still comes, no bit changes
    };
    for (const auto& c : cases) {
        wr16(w_player_x, c.player_x);
        wr16(w_player_y, 64);
        wr16(w_player_facing, c.facing);
        wr16(w_animal_flags, 0x1FFF);
        wr8(w_item_carried, 26);
        start(83);
        call();
        EXPECT_EQ(rd8(w_item_carried), ITEM_EGG);
        EXPECT_EQ(rd16(w_player_action), 4);
        EXPECT_EQ(rd16(w_animal_flags), c.flags) << c.player_x;
        EXPECT_FALSE(running());
    }
}

}  // namespace
