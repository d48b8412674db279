// Helpers for the runtime tests: runs of the built program (files and temporary folders: temp_files.h).
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "base/types.h"
#include "tests/support/temp_files.h"

// One run of a built program: the command line (words joined with blanks, each quoted) run in
// `folder` with the environment assignments in front; its exit code and standard error. The per-user
// settings and data folders are <folder>/.user/config and <folder>/.user/data unless `env` says
// otherwise.
struct ProgramRun {
    int exit_code;
    std::string err;
};
ProgramRun run_program(const std::string& folder, const std::vector<std::string>& env,
                       const std::vector<std::string>& words);
// The built program and tools.
std::string program_path();
std::string standin_rom_tool_path();
// True when `name` is found on PATH.
bool have_command(const std::string& name);
// The command words that run a program under a private virtual display with the given screen
// ("800x600x24"): put them before the program's own words. The run's exit code is the program's.
std::vector<std::string> virtual_display_words(const std::string& screen);
// True when the virtual display can be started here.
bool have_virtual_display();

// A script that ends the run where the reset hands over to the title (w_mode 4), a few frames in.
// A run left alone never ends by itself (the title's menu, the attract demo and the menu again), so
// every test run that starts the game carries an end: the until gives up after 600 frames with exit
// code 4, so a run that never gets there fails instead of hanging.
constexpr const char* TITLE_START_QUIT_SCRIPT = "until 19A == 04 600\nquit\n";
// A script that starts a new game from the title's menu: it waits for the menu (w_title_state 5),
// takes New game (the cursor starts on the story, as neither diary passed its check) and slot 0 on
// the new-game screen, and waits for play in the house (w_mode 1).
constexpr char NEW_GAME_SCRIPT[] =
    "until 95 == 05 3000\n"
    "press up\n"
    "wait 2\n"
    "press a\n"
    "until 95 == 07 300\n"
    "wait 150\n"
    "press a\n"
    "until 19A == 01 600\n";
// A script that names the player once a new game's play has begun: it waits for the name entry
// that the house's introduction opens (w_mode 5), types the stand-in grid's one letter, takes the
// end command and waits for the house to be loaded anew. Every until has its timeout.
constexpr char NAME_THE_PLAYER_SCRIPT[] =
    "until 19A == 05 300\n"
    "wait 120\n"
    "press a\n"
    "wait 2\n"
    "press right\n"
    "wait 2\n"
    "press a\n"
    "until 19A == 01 300\n"
    "until 197 == 00 300\n";
// Two scripts one after the other, joined when the program is built.
template <std::size_t A, std::size_t B>
constexpr std::array<char, A + B - 1> script_join(const char (&first)[A], const char (&second)[B]) {
    std::array<char, A + B - 1> out{};
    for (std::size_t i = 0; i + 1 < A; ++i) out[i] = first[i];
    for (std::size_t i = 0; i < B; ++i) out[A - 1 + i] = second[i];
    return out;
}
// A new game into the house with the player named: the two scripts above in turn.
inline constexpr std::array NEW_GAME_INTO_HOUSE_TEXT = script_join(NEW_GAME_SCRIPT, NAME_THE_PLAYER_SCRIPT);
constexpr const char* NEW_GAME_INTO_HOUSE_SCRIPT = NEW_GAME_INTO_HOUSE_TEXT.data();
// A script that continues diary slot 0 from the title's menu into play: the menu's cursor starts on
// Continue (a diary passed its check), A takes it, A takes slot 0 (saved last), and the run waits
// for play (w_mode 1).
constexpr const char* CONTINUE_SLOT_0_SCRIPT =
    "until 95 == 05 3000\n"
    "press a\n"
    "until 95 == 08 300\n"
    "wait 150\n"
    "press a\n"
    "until 19A == 01 600\n";
// The line a script's quit writes, without its frame number.
constexpr const char* SCRIPT_QUIT_LINE = " quit\n";
