// A launcher under test: a program folder of its own (ROMs, mods, the settings files), made-up
// gamepads and save-state slots, and one input pass at a time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/launcher/launcher.h"

struct FakePads {
    std::vector<std::string> names;
    i32 active = -1;
    std::vector<i32> held;
    std::vector<i32> slots;  // save-state slots that have a file
    std::string opened_url;
    bool url_ok = true;
    i32 file_windows = 0;
    i32 video_applied = 0;
};

extern FakePads fake;

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file under the program folder (folders made as needed).
    void write_file(const std::string& rel, const std::vector<u8>& bytes);
    // A 64 KiB image with the game's title (or another).
    static std::vector<u8> rom(const char* title = "TILLVALE", u8 fill = 0);
    std::string path(const std::string& rel) const { return (dir / rel).string(); }
    std::string read_text(const std::string& rel) const;

    // One input pass with only the given buttons newly pressed, or confirm / back.
    LauncherResult press(u16 bits);
    LauncherResult confirm();
    LauncherResult back();
    LauncherResult key(i32 scancode);
    LauncherResult pad_button(i32 button);
    LauncherResult idle();
    LauncherResult click(i32 x, i32 y, bool right = false);

    // Goes to a page and tab with the rows built and the cursor on row `cursor`.
    void go(i32 page, i32 tab = 0, i32 cursor = 0);
    const LauncherRow& row() const { return launcher.rows[launcher.cursor[launcher.page]]; }
    // The index of the first row with this id (-1 none); actions and settings share ids, so the
    // kind can be given.
    i32 find_row(i32 id, i32 kind = -1) const;
    // The index of an action row.
    i32 action_row(i32 id) const { return find_row(id, LAUNCHER_ROW_ACTION); }
    // Goes to a page and tab with the cursor on the row of an action.
    void go_to_action(i32 page, i32 tab, i32 action);

    std::filesystem::path dir;
    std::filesystem::path old_cwd;
};
