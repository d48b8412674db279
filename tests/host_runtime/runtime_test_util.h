// Helpers for the runtime tests: runs of the built program (files and temporary folders: temp_files.h).
#pragma once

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
// The line a script's quit writes, without its frame number.
constexpr const char* SCRIPT_QUIT_LINE = " quit\n";
