// A day of play in the stand-in world through the real program, headless, driven by a script: a new
// game into the house, out to the farm, a turnip lifted and shipped, a cell of the field tilled,
// sown and watered, a talk with the villager and back into the house. Every until of the scripts
// has its timeout and every run a time limit, so a run that stalls fails instead of hanging.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/engine/wram_map.h"
#include "game/farm/tool.h"
#include "tests/host_runtime/runtime_test_util.h"
#include "tests/support/standin_world.h"

namespace {

// The longest a run may take (the sanitizer build included) before it is stopped and fails.
constexpr const char* RUN_TIME_LIMIT_SECONDS = "120";
constexpr int TIMED_OUT = 124;  // the exit code of a run stopped at its time limit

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

// Run 1 from the house's start: out to the farm, a talk with the villager, the turnip shipped, the
// field's work and back into the house. The walks are presses of fixed lengths (a run is the same
// every time); the untils check that each step got where it should. Dumps: "talk" and "field".
std::string day_one_script() {
    std::string s = NEW_GAME_INTO_HOUSE_SCRIPT;
    // Down through the house's door (the house fades in first); the press ends while the farm is
    // being loaded, which places the player at the farm's entry.
    s += "wait 30\npress down 100\n";
    s += until_equal(w_map_id, 0, 300);
    s += until_equal(w_player_x, STANDIN_FARM_ENTRY_X, 300, true);
    // The farm fades in. Left along the row until the villager, wandering about its place there,
    // stops the player facing it (at x 181): A talks, and A again closes the message.
    s += "wait 40\npress left 100\npress a\n";
    s += until_equal(w_mode, 2, 60);
    s += "wait 30\ndump talk\npress a\n";
    s += until_equal(w_mode, 1, 120);
    // Back to the entry; a few steps down put the ripe turnip in front of the player. A lifts it.
    s += "press right " + std::to_string(STANDIN_FARM_ENTRY_X - 181) + "\nwait 4\n";
    s += until_equal(w_player_x, STANDIN_FARM_ENTRY_X, 1, true);
    s += "press down 4\nwait 4\npress a\n";
    s += until_equal(w_item_carried, STANDIN_TURNIP, 60);
    // Right until the bin stops the player, and A puts the turnip in.
    s += "press right 40\nwait 4\npress a\n";
    s += until_equal(w_shipped_today, STANDIN_TURNIP_VALUE, 120);
    // Down into the field, facing down; there the hoe tills the cell in front, a bag of turnip
    // seeds sows it and the can waters it (the poses of the tools play out after the talk too).
    // The tools and the seeds are put in hand by pokes until the shed that holds them is built.
    s += "wait 30\npress down 80\nwait 10\n";
    s += poke(w_tool_hand, TOOL_HOE) + use_tool();
    s += poke(w_tool_hand, TOOL_TURNIP_SEEDS) + poke(w_seed_bags + 4, 1) + use_tool();
    s += poke(w_tool_hand, TOOL_WATERING_CAN) + poke(w_can_water, 5) + use_tool();
    s += "dump field\n";
    // Straight up through the door step into the house.
    s += "press up 110\n";
    s += until_equal(w_map_id, 21, 300);
    s += until_equal(w_player_x, STANDIN_HOUSE_ENTRY_X, 300, true);
    s += until_equal(w_player_y, STANDIN_HOUSE_ENTRY_Y, 300, true);
    return s;
}

class StandinDayByScript : public ::testing::Test {
protected:
    void SetUp() override {
        const ProgramRun made = run_program(dir.dir.string(), {}, {standin_rom_tool_path(), "standin.sfc"});
        ASSERT_EQ(made.exit_code, 0) << made.err;
    }
    // The program headless with the script `script`, dumps in "out", stopped at the time limit.
    ProgramRun run_script(const std::string& name, const std::string& script) {
        write_file(dir.path(name), script);
        return run_program(dir.dir.string(), {"TL_ROM_TITLE=STANDIN TEST"},
                           {"timeout", "-k", "5", RUN_TIME_LIMIT_SECONDS, program_path(), "--headless", "--script",
                            name, "--dump-dir", "out", "standin.sfc"});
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

TEST_F(StandinDayByScript, ADayOfPlayFromANewGame) {
    const ProgramRun r = run_script("day.txt", day_one_script() + "quit\n");
    ASSERT_NE(r.exit_code, TIMED_OUT) << "the run went past its time limit\n" << r.err;
    ASSERT_EQ(r.exit_code, 0) << r.err;

    // The field's work: the turnip's place left tilled, one cell of the field sown and watered in
    // front of the player, the seeds and a can's worth of water used; the turnip shipped.
    const std::vector<u8> field = dumped("field");
    ASSERT_EQ(field.size(), 131072u);
    const std::vector<u32> ripe_place = {64u * STANDIN_RIPE_ROW + STANDIN_RIPE_COL};
    EXPECT_EQ(cells_of(field, STANDIN_TILLED), ripe_place);
    const std::vector<u32> watered = cells_of(field, STANDIN_SOWN_WET);
    ASSERT_EQ(watered.size(), 1u);
    EXPECT_EQ(watered[0] / 64, rd16(field, w_player_y) / 16 + 1);
    EXPECT_EQ(watered[0] % 64, rd16(field, w_player_x) / 16);
    EXPECT_GE(watered[0] / 64, STANDIN_FIELD_FIRST_ROW);
    EXPECT_EQ(field[(w_seed_bags + 4) & 0x1FFFF], 0);
    EXPECT_EQ(field[w_can_water & 0x1FFFF], 4);
    EXPECT_EQ(rd24(field, w_shipped_today), STANDIN_TURNIP_VALUE);

    const std::vector<u8> talk = dumped("talk");
    ASSERT_EQ(talk.size(), 131072u);
    EXPECT_EQ(rd16(talk, w_msg_id), STANDIN_VILLAGER_MESSAGE);
}

}  // namespace
