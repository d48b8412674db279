// A day of play in the stand-in world through the real program, headless, driven by scripts: a new
// game into the house (its music heard in the run's recorded sound), out to the farm, a talk with
// the villager, a turnip lifted and shipped, a cell of the field tilled, sown and watered, the
// five-o'clock visitor, back into the house and to bed; the next day begins and the battery file
// holds its diary, which a new run of the program continues. Every until of the scripts has its
// timeout and every run a time limit, so a run that stalls fails instead of hanging.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/engine/wram_map.h"
#include "game/farm/tool.h"
#include "game/flow/diary.h"
#include "game/flow/diary_slot.h"
#include "game/flow/text.h"
#include "game/world/actor.h"
#include "host/audio_out.h"
#include "host/runtime.h"
#include "tests/host_runtime/runtime_test_util.h"
#include "tests/support/music_rom.h"
#include "tests/support/standin_front.h"
#include "tests/support/standin_shed.h"
#include "tests/support/standin_world.h"

namespace {

// The longest a run may take (the sanitizer build included) before it is stopped and fails.
constexpr const char* RUN_TIME_LIMIT_SECONDS = "120";
constexpr int TIMED_OUT = 124;  // the exit code of a run stopped at its time limit

// A new game's first byte of w_tools_owned, and the bit the turnip seeds have there once bought;
// the turnip seeds' byte of w_seed_bags.
constexpr u8 NEW_GAME_TOOLS_0 = 0x0F, TURNIP_SEEDS_OWNED = 0x80;
constexpr u32 TURNIP_BAG = 4;

// Where the bin stops the player walking right along the farm's arrival row.
constexpr u16 BIN_STOP_X = 281;

// Where the player stands in the house at a new game's start and every morning.
constexpr u16 HOUSE_START_X = 136, HOUSE_START_Y = 120;

// A game address as a script names it: its offset in the 131,072 bytes of work RAM, in hexadecimal.
std::string wram_offset(u32 address) {
    char text[8];
    std::snprintf(text, sizeof text, "%X", address & 0x1FFFF);
    return text;
}

// "until ADDR == VALUE FRAMES" on the byte at `address` ("!=" with `differs`), or on the word with
// `word`.
std::string until_at(u32 address, u32 value, u32 frames, bool word = false, bool differs = false) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %s %s %X %u\n", word ? "until16" : "until", wram_offset(address).c_str(),
                  differs ? "!=" : "==", value, frames);
    return text;
}
std::string until_equal(u32 address, u32 value, u32 frames, bool word = false) {
    return until_at(address, value, frames, word);
}

// "poke ADDR HEX" of one byte.
std::string poke(u32 address, u8 value) {
    char text[32];
    std::snprintf(text, sizeof text, "poke %s %02X\n", wram_offset(address).c_str(), value);
    return text;
}

// One use of the tool in hand: Y for a frame, then frames until the use has ended.
std::string use_tool() {
    return "press y\nwait 2\n" + until_at(w_player_action, TOOL_ACTION_USE, 120, true, true) + "wait 4\n";
}

// Pad steps as script lines: each a press of its buttons for its frames, or a wait with none.
std::string pad_steps(std::span<const StandinPadStep> steps) {
    static constexpr struct {
        u16 bit;
        const char* name;
    } BUTTONS[] = {
        {JOY_A, "a"},   {JOY_B, "b"},         {JOY_X, "x"},           {JOY_Y, "y"},
        {JOY_L, "l"},   {JOY_R, "r"},         {JOY_START, "start"},   {JOY_SELECT, "select"},
        {JOY_UP, "up"}, {JOY_DOWN, "down"},   {JOY_LEFT, "left"},     {JOY_RIGHT, "right"},
    };
    std::string s;
    for (const StandinPadStep& step : steps) {
        std::string names;
        for (const auto& b : BUTTONS)
            if (step.pad & b.bit) names += (names.empty() ? "" : "+") + std::string(b.name);
        s += (names.empty() ? "wait " : "press " + names + " ") + std::to_string(step.frames) + "\n";
    }
    return s;
}

// A from the shelf in front: the tool into the hand.
std::string take(u8 tool) {
    return "press a\n" + until_equal(w_tool_hand, tool, 30);
}

// Run 1: a new game, out to the farm, a talk with the villager, the turnip shipped, the field's
// work with the tools from the shed, back into the house and to bed, answering yes; the run ends in
// the new day's house. The walks are presses of fixed lengths (the shed's pad steps among them; a
// run is the same every time); the untils check that each step got where it should. At 17:00 on the
// farm the visitor comes and goes. Dumps: "music" (as soon as the house's music has been started),
// "talk", "field", "visit" (its notice) and "day2".
std::string day_one_script() {
    std::string s = NEW_GAME_SCRIPT;
    s += until_equal(w_music_current, MROM_TRACK_A, 600) + "dump music\n";
    s += NAME_THE_PLAYER_SCRIPT;
    // Down through the house's door (the house fades in first); the press ends while the farm is
    // being loaded, which places the player at the farm's entry.
    s += "wait 30\npress down 100\n";
    s += until_equal(w_map_id, 0, 300);
    s += until_equal(w_player_x, STANDIN_FARM_ENTRY_X, 300, true);
    // The farm fades in. Left along the row until the villager, wandering about its place there,
    // stops the player facing it: A talks; once the message has been printed to its end,
    // A closes it.
    s += "wait 40\npress left 100\npress a\n";
    s += until_equal(w_mode, 2, 60);
    s += until_equal(w_msg_flags, TEXT_OPEN | TEXT_ENDED, 600);
    s += "dump talk\npress a\n";
    s += until_equal(w_mode, 1, 120);
    // Right until the bin stops the player (wherever the villager stood), back left to the entry's
    // column; a few steps down put the ripe turnip in front of the player. A lifts it.
    s += "press right 120\nwait 4\n";
    s += until_equal(w_player_x, BIN_STOP_X, 1, true);
    s += "press left " + std::to_string(BIN_STOP_X - STANDIN_FARM_ENTRY_X) + "\nwait 4\n";
    s += until_equal(w_player_x, STANDIN_FARM_ENTRY_X, 1, true);
    s += "press down 4\nwait 4\npress a\n";
    s += until_equal(w_item_carried, STANDIN_TURNIP, 60);
    // Right until the bin stops the player, and A puts the turnip in.
    s += "press right 40\nwait 4\n";
    s += until_equal(w_player_x, BIN_STOP_X, 1, true);
    s += "press a\n";
    s += until_equal(w_shipped_today, STANDIN_TURNIP_VALUE, 120);
    // Back to the farm's arrival spot, then into the shed for the hoe and the turnip seeds (bought
    // as a new game's shed has none: the stand-in has no shop).
    s += "wait 30\npress left " + std::to_string(BIN_STOP_X - STANDIN_FARM_ENTRY_X) + "\npress up 4\nwait 4\n";
    s += until_equal(w_player_x, STANDIN_FARM_ENTRY_X, 1, true);
    s += until_equal(w_player_y, STANDIN_FARM_ENTRY_Y, 1, true);
    s += until_equal(w_tools_owned, NEW_GAME_TOOLS_0, 1);
    s += poke(w_tools_owned, NEW_GAME_TOOLS_0 | TURNIP_SEEDS_OWNED) + poke(w_seed_bags + TURNIP_BAG, 1);
    s += pad_steps(STANDIN_SHED_FROM_FARM);
    s += until_equal(w_map_id, STANDIN_SHED_MAP, 1);
    s += pad_steps(STANDIN_SHED_ENTRY_TO_HOE) + take(TOOL_HOE);
    s += pad_steps(STANDIN_SHED_HOE_TO_TURNIP) + take(TOOL_TURNIP_SEEDS);
    s += until_equal(w_tool_bag, TOOL_HOE, 1);
    // Out to the field: X swaps the hoe into the hand, it tills the cell in front; X again and the
    // bag sows it (after the talk the tools' poses play out as before it).
    s += pad_steps(STANDIN_SHED_TURNIP_TO_HOE) + pad_steps(STANDIN_SHED_HOE_TO_FARM);
    s += until_equal(w_map_id, 0, 1);
    s += pad_steps(STANDIN_SHED_OUT_TO_FIELD);
    s += "press x\n" + until_equal(w_tool_hand, TOOL_HOE, 30) + use_tool();
    s += "press x\n" + until_equal(w_tool_hand, TOOL_TURNIP_SEEDS, 30) + use_tool();
    s += until_equal(w_seed_bags + TURNIP_BAG, 0, 1);
    // Back into the shed for the can, filled at the well beside it, and the sown cell watered.
    s += pad_steps(STANDIN_SHED_FIELD_TO_SHED);
    s += until_equal(w_map_id, STANDIN_SHED_MAP, 1);
    s += pad_steps(STANDIN_SHED_ENTRY_TO_HOE) + pad_steps(STANDIN_SHED_HOE_TO_CAN) + take(TOOL_WATERING_CAN);
    s += pad_steps(STANDIN_SHED_CAN_TO_HOE) + pad_steps(STANDIN_SHED_HOE_TO_FARM);
    s += until_equal(w_map_id, 0, 1);
    s += pad_steps(STANDIN_SHED_OUT_TO_WELL) + use_tool();
    s += until_equal(w_can_water, CAN_CAPACITY, 1);
    s += pad_steps(STANDIN_SHED_WELL_TO_FIELD) + use_tool();
    s += "dump field\n";
    // Five o'clock on the farm: the clock is set a few minutes before it (the day's hours skipped),
    // and when the hour comes round the visitor walks in (the player held, w_mode 0) and says its
    // notice; A closes it and the visitor walks out. Play goes on: the walk below takes the player
    // into the house.
    s += poke(w_hour, 16) + poke(w_minute_step, 14);
    s += until_equal(w_hour, 17, 60);
    s += until_equal(w_mode, 0, 1);
    s += until_equal(w_mode, 2, 120);
    s += until_equal(w_msg_flags, TEXT_OPEN | TEXT_ENDED, 600);
    s += "dump visit\npress a\n";
    s += until_equal(w_mode, 1, 60);
    s += until_equal(actor_record(STANDIN_VISITOR_SLOT) + ACTOR_IN_USE_FIELD, 0, 120);
    // Left along the field's row to the house's column and straight up through its door step.
    s += "press left " + std::to_string(STANDIN_SHED_OUT_X - STANDIN_FARM_ENTRY_X) + "\n";
    s += "press up 110\n";
    s += until_equal(w_map_id, 21, 300);
    s += until_equal(w_player_x, STANDIN_HOUSE_ENTRY_X, 300, true);
    s += until_equal(w_player_y, STANDIN_HOUSE_ENTRY_Y, 300, true);
    // Up to the bed (straight above the house's entry) and A: its question, and when its choice
    // shows, with the cursor on yes, A.
    s += "wait 20\npress up 120\npress a\n";
    s += until_equal(w_mode, 2, 60);
    s += until_equal(w_msg_id, STANDIN_BED_SAVE_MESSAGE, 1, true);
    s += until_equal(w_msg_flags, TEXT_OPEN | TEXT_CHOOSING, 600);
    s += until_equal(w_msg_answer, 0, 1);
    s += "press a\n";
    // The night passes; the new day begins with the player at the house's start.
    s += until_equal(w_day, 2, 600);
    s += until_equal(w_player_x, HOUSE_START_X, 600, true);
    s += until_equal(w_player_y, HOUSE_START_Y, 1, true);
    s += "dump day2\nquit\n";
    return s;
}

// Run 2: the diary in slot 0 continued from the title's menu into play. Dump: "continued".
std::string continue_script() {
    return std::string(CONTINUE_SLOT_0_SCRIPT) + "wait 30\ndump continued\nquit\n";
}

class StandinDayByScript : public ::testing::Test {
protected:
    void SetUp() override {
        const ProgramRun made = run_program(dir.dir.string(), {}, {standin_rom_tool_path(), "standin.sfc"});
        ASSERT_EQ(made.exit_code, 0) << made.err;
    }
    // The program headless with the script `script`, dumps in "out", its sound in `wav` when one is
    // named, stopped at the time limit.
    ProgramRun run_script(const std::string& name, const std::string& script, const std::string& wav = "") {
        write_file(dir.path(name), script);
        std::vector<std::string> words = {"timeout", "-k", "5", RUN_TIME_LIMIT_SECONDS, program_path(), "--headless",
                                          "--script", name, "--dump-dir", "out", "standin.sfc"};
        if (!wav.empty()) words.insert(words.end() - 1, {"--wav", wav});
        return run_program(dir.dir.string(), {"TL_ROM_TITLE=STANDIN TEST"}, words);
    }
    // A dump's work RAM (empty when it was not written).
    std::vector<u8> dumped(const std::string& name) {
        return read_bytes(dir.path("out/" + name + ".wram"));
    }
    TempDir dir;
};

u32 rd16(const std::vector<u8>& wram, u32 address) {
    const u32 at = address & 0x1FFFF;
    return wram[at] | wram[at + 1] << 8;
}
u32 rd24(const std::vector<u8>& wram, u32 address) {
    return rd16(wram, address) | wram[(address + 2) & 0x1FFFF] << 16;
}
// The cells of the map's tile array holding `code`.
std::vector<u32> cells_of(const std::vector<u8>& wram, u8 code) {
    std::vector<u32> cells;
    for (u32 i = 0; i < 64 * 64; ++i)
        if (wram[(w_map_tiles + i) & 0x1FFFF] == code) cells.push_back(i);
    return cells;
}

// The frame of the dump `name` as the run's standard error reports it, 0 when it is not there.
u32 dump_frame(const std::string& err, const std::string& name) {
    const std::string tail = " dump " + name + "\n";
    const size_t at = err.find(tail);
    if (at == std::string::npos) return 0;
    const size_t from = err.rfind("f=", at);
    return from == std::string::npos ? 0 : static_cast<u32>(std::stoul(err.substr(from + 2, at - from - 2)));
}

// Whether any sample of the run's sound (16-bit stereo, AUDIO_RATE frames a second) between the
// starts of frames `from` and `to` of the game is not silent.
bool sounds_between(const std::vector<u8>& wav, u32 from, u32 to) {
    auto offset = [&wav](u32 frame) {
        return std::min<size_t>(wav.size(), 4 * static_cast<size_t>(frame * (AUDIO_RATE / HOST_CONSOLE_RATE)));
    };
    return std::any_of(wav.begin() + static_cast<std::ptrdiff_t>(offset(from)),
                       wav.begin() + static_cast<std::ptrdiff_t>(offset(to)), [](u8 b) { return b != 0; });
}

// A byte of a dump's work RAM at a game address.
u8 rd8(const std::vector<u8>& wram, u32 address) {
    return wram[address & 0x1FFFF];
}

TEST_F(StandinDayByScript, ADayOfPlayEndsInBedAndANewRunContinuesItsDiary) {
    const ProgramRun r = run_script("day.txt", day_one_script(), "day.raw");
    ASSERT_NE(r.exit_code, TIMED_OUT) << "the run went past its time limit\n" << r.err;
    ASSERT_EQ(r.exit_code, 0) << r.err;

    // The house's music as the new game begins: the sound program sounds its tone when the track
    // is started. The second before is silent (the new-game screen plays nothing); the second
    // after it sounds (a few frames of slack either way for where the start falls in its frame).
    const u32 music = dump_frame(r.err, "music");
    ASSERT_GT(music, 60u) << r.err;
    const std::vector<u8> wav = read_bytes(dir.path("day.raw"));
    EXPECT_FALSE(sounds_between(wav, music - 60, music - 4));
    EXPECT_TRUE(sounds_between(wav, music - 4, music + 60));

    const std::vector<u8> talk = dumped("talk");
    ASSERT_EQ(talk.size(), 131072u);
    EXPECT_EQ(rd16(talk, w_msg_id), STANDIN_VILLAGER_MESSAGE);

    // The field's work: the turnip's place left tilled, one cell of the field sown and watered in
    // front of the player, the seeds and a can's worth of water used, the can in hand and the hoe in
    // the backpack; the turnip shipped.
    const std::vector<u8> field = dumped("field");
    ASSERT_EQ(field.size(), 131072u);
    const std::vector<u32> ripe_place = {64u * STANDIN_RIPE_ROW + STANDIN_RIPE_COL};
    EXPECT_EQ(cells_of(field, STANDIN_TILLED), ripe_place);
    const std::vector<u32> watered = cells_of(field, STANDIN_SOWN_WET);
    ASSERT_EQ(watered.size(), 1u);
    const u32 cell = watered[0];
    EXPECT_EQ(cell / 64, rd16(field, w_player_y) / 16 + 1);
    EXPECT_EQ(cell % 64, rd16(field, w_player_x) / 16);
    EXPECT_GE(cell / 64, STANDIN_FIELD_FIRST_ROW);
    EXPECT_EQ(rd8(field, w_seed_bags + TURNIP_BAG), 0);
    EXPECT_EQ(rd8(field, w_can_water), CAN_CAPACITY - 1);
    EXPECT_EQ(rd8(field, w_tool_hand), TOOL_WATERING_CAN);
    EXPECT_EQ(rd8(field, w_tool_bag), TOOL_HOE);
    EXPECT_EQ(rd24(field, w_shipped_today), STANDIN_TURNIP_VALUE);

    // The five-o'clock visit: the notice for a day with something shipped, the visitor standing
    // where its walk in ended.
    const std::vector<u8> visit = dumped("visit");
    ASSERT_EQ(visit.size(), 131072u);
    EXPECT_EQ(rd8(visit, w_hour), 17);
    EXPECT_EQ(rd16(visit, w_msg_id), STANDIN_VISITOR_SHIPPED_MESSAGE);
    const u32 visitor = actor_record(STANDIN_VISITOR_SLOT);
    EXPECT_NE(rd8(visit, visitor + ACTOR_IN_USE_FIELD), 0);
    EXPECT_EQ(rd16(visit, visitor + ACTOR_X), STANDIN_VISITOR_X - STANDIN_VISITOR_WALK);
    EXPECT_EQ(rd16(visit, visitor + ACTOR_Y), STANDIN_VISITOR_Y);

    // The new day: day 2 at 6:00 in the house, the turnip paid, the watered crop grown a stage
    // (watered again when the day brought rain).
    const std::vector<u8> day2 = dumped("day2");
    ASSERT_EQ(day2.size(), 131072u);
    EXPECT_EQ(rd8(day2, w_day), 2);
    EXPECT_EQ(rd8(day2, w_hour), 6);
    EXPECT_EQ(rd8(day2, w_minute_step), 0);
    EXPECT_EQ(rd8(day2, w_map_id), 21);
    EXPECT_EQ(rd24(day2, w_money), rd24(field, w_money) + STANDIN_TURNIP_VALUE);
    EXPECT_EQ(rd24(day2, w_shipped_today), 0u);
    const u8 grown = rd8(day2, w_farm_store + cell);
    EXPECT_TRUE(grown == STANDIN_SPROUT || grown == STANDIN_SPROUT_WET) << int(grown);

    // The battery file the program wrote: the diary in slot 0, saved last, passing the game's
    // checksum rule, with the new day, the money, the grown cell and the player's name.
    const std::vector<u8> srm = read_bytes(dir.path("standin.srm"));
    ASSERT_EQ(srm.size(), 2 * DIARY_SLOT_SIZE);
    std::span<const u8, DIARY_SLOT_SIZE> bytes(srm.data(), DIARY_SLOT_SIZE);
    const DiarySlot* slot = reinterpret_cast<const DiarySlot*>(srm.data());
    EXPECT_TRUE(std::equal(DIARY_MAGIC.begin(), DIARY_MAGIC.end(), slot->magic));
    EXPECT_EQ(diary_checksum(bytes), slot->checksum[0] | slot->checksum[1] << 8);
    EXPECT_EQ(slot->last_saved, 1);
    EXPECT_EQ(slot->day, 2);
    EXPECT_EQ(slot->money[0] | slot->money[1] << 8 | slot->money[2] << 16, rd24(day2, w_money));
    EXPECT_EQ(slot->farm_rows[cell - DIARY_FARM_FIRST_ROW * 64], grown);
    const u8 name[4] = {STANDIN_NAME_LETTER, DIARY_GLYPH_BLANK, DIARY_GLYPH_BLANK, DIARY_GLYPH_BLANK};
    EXPECT_TRUE(std::equal(name, name + 4, slot->player_name));

    // Run 2: a new run continues the diary; the day, the money, the farm's cells and the name come
    // back as the first run left them.
    const ProgramRun next = run_script("continue.txt", continue_script());
    ASSERT_NE(next.exit_code, TIMED_OUT) << "the run went past its time limit\n" << next.err;
    ASSERT_EQ(next.exit_code, 0) << next.err;
    const std::vector<u8> continued = dumped("continued");
    ASSERT_EQ(continued.size(), 131072u);
    for (u32 place : {w_year, w_season, w_day, w_money, w_money + 1, w_money + 2})
        EXPECT_EQ(rd8(continued, place), rd8(day2, place)) << std::hex << place;
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(rd8(continued, w_player_name + i), name[i]) << i;
    for (u32 i = DIARY_FARM_FIRST_ROW * 64; i < DIARY_FARM_FIRST_ROW * 64 + sizeof(DiarySlot::farm_rows); ++i)
        ASSERT_EQ(rd8(continued, w_farm_store + i), rd8(day2, w_farm_store + i)) << "farm cell " << i;
}

// The diary saved at bed cannot reach a battery file that cannot be read (a folder of its name):
// the run says it is lost and ends with 5, the folder left as it was.
TEST_F(StandinDayByScript, ADiarySavedWithAnUnreadableBatteryFileIsLost) {
    std::filesystem::create_directory(dir.path("standin.srm"));
    const ProgramRun r = run_script("day.txt", day_one_script());
    ASSERT_NE(r.exit_code, TIMED_OUT) << "the run went past its time limit\n" << r.err;
    EXPECT_EQ(r.exit_code, 5) << r.err;
    EXPECT_TRUE(r.err.ends_with(std::string(SCRIPT_QUIT_LINE) +
                                "The battery save could not be written: the diaries saved in this run are lost.\n"))
        << r.err;
    EXPECT_TRUE(std::filesystem::is_directory(dir.path("standin.srm")));
}

}  // namespace
