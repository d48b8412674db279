/*
 * Provides a gtest fixture for the launcher: SetUp clears process state, installs the host's
 * launcher records and then points every gamepad, URL, file-dialog, save-slot and video service at
 * callbacks that read or count fields of the global `fake`. It gives each test a fresh temporary
 * folder, named from the test and the process id, that is both the working folder and the program
 * and settings folder. TearDown undoes that in reverse order. Input helpers each build one
 * MenuInput from menu_input_none and run a single launcher_input pass. The navigation helpers set
 * the page, tab and cursor directly and rebuild the rows.
 */
#include "tests/launcher/launcher_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "host/host_start.h"
#include "host/settings/settings.h"
#include "machine/bus.h"
#include "tests/support/fixtures.h"

// Shared by all the callbacks below; SetUp replaces it with a default FakePads before the services
// are pointed at them, so no test sees another's pads, slots or counters.
FakePads fake;

namespace {

i32 fake_count() { return static_cast<i32>(fake.names.size()); }
// An index outside 0..count-1 yields "?" instead of reading past the vector.
const char* fake_name(i32 i) {
    return i >= 0 && i < fake_count() ? fake.names[static_cast<size_t>(i)].c_str() : "?";
}
i32 fake_active() { return fake.active; }
// Out-of-range indices are ignored, so `active` keeps its old value.
void fake_switch(i32 i) {
    if (i >= 0 && i < fake_count()) fake.active = i;
}
bool fake_down(i32 b) {
    for (i32 h : fake.held)
        if (h == b) return true;
    return false;
}
const char* fake_button_name(i32 b) {
    // One static buffer serves every call, so the returned pointer is only good until the next
    // call: calling with 3 and then 12 leaves both pointers reading "Pad12".
    static std::string name;
    name = "Pad" + std::to_string(b);
    return name.c_str();
}
bool fake_url(const char* url) {
    fake.opened_url = url;
    return fake.url_ok;
}
bool fake_file_window(const char*) {
    ++fake.file_windows;
    return true;
}
// A slot counts as filled only if it is listed in fake.slots. For slot 3 the text becomes "slot 3
// date", cut to fit `size`. A null text just reports presence.
bool fake_slot(i32 slot, char* text, i32 size) {
    for (i32 s : fake.slots)
        if (s == slot) {
            if (text != nullptr) std::snprintf(text, static_cast<size_t>(size), "slot %d date", slot);
            return true;
        }
    return false;
}
void fake_video() { ++fake.video_applied; }

}  // namespace

void LauncherTest::SetUp() {
    test_reset_process_state();
    host_install_launcher_records();  // the host's settings, texts, ROMs and mods; fakes for the rest
    // Reset after installing the records and before wiring the callbacks, so they start from no
    // pads (active -1), no held buttons and zero counters.
    fake = FakePads{};
    launcher_services.gamepad_count = fake_count;
    launcher_services.gamepad_name = fake_name;
    launcher_services.gamepad_active_index = fake_active;
    launcher_services.gamepad_switch = fake_switch;
    launcher_services.gamepad_button_down = fake_down;
    launcher_services.gamepad_button_name = fake_button_name;
    launcher_services.open_url = fake_url;
    launcher_services.show_file_dialog = fake_file_window;
    launcher_services.state_slot_info = fake_slot;
    launcher_services.video_apply = fake_video;
    // The test name plus the process id keeps concurrently running test processes from sharing or
    // deleting each other's folder.
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          ("tl_launcher_" + std::string(t->name()) + "_" + std::to_string(::getpid()));
    // Clears anything left by an earlier run that did not reach TearDown.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Canonicalised so `dir` matches the path the process sees as its working folder even when the
    // temporary path goes through a symlink.
    dir = std::filesystem::canonical(dir);
    old_cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);  // the working folder is the program folder
    host_set_program_folder(dir.string().c_str());
    host_set_settings_folder(dir.string().c_str());  // as a portable copy keeps them
    ::setenv("TL_ROM_TITLE", "TILLVALE", 1);
}

// The working folder is restored first because the folder about to be removed is the current one.
void LauncherTest::TearDown() {
    std::filesystem::current_path(old_cwd);
    std::filesystem::remove_all(dir);
    ::unsetenv("TL_ROM_TITLE");
    test_reset_process_state();
}

void LauncherTest::write_file(const std::string& rel, const std::vector<u8>& bytes) {
    const std::filesystem::path p = dir / rel;
    std::filesystem::create_directories(p.parent_path());
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
    // write_file returns.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The title goes into the 21 bytes starting at 0x7FC0, padded with spaces: "TILLVALE" fills 8 of
// them and 13 spaces follow. Characters past the 21st are dropped.
std::vector<u8> LauncherTest::rom(const char* title, u8 fill) {
    std::vector<u8> img(65536, fill);
    for (size_t i = 0; i < 21; ++i) img[0x7FC0 + i] = i < std::strlen(title) ? title[i] : ' ';
    return img;
}

std::string LauncherTest::read_text(const std::string& rel) const {
    std::ifstream in(dir / rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The bits count as both newly pressed and held. Confirm is set when A or Start is among them and
// back when B is, so press(JOY_A) also confirms.
LauncherResult LauncherTest::press(u16 bits) {
    MenuInput in = menu_input_none();
    in.pressed = bits;
    in.held = bits;
    in.confirm = (bits & (JOY_A | JOY_START)) != 0;
    in.back = (bits & JOY_B) != 0;
    return launcher_input(in);
}

LauncherResult LauncherTest::confirm() {
    MenuInput in = menu_input_none();
    in.confirm = 1;
    in.key = 40;
    return launcher_input(in);
}

LauncherResult LauncherTest::back() {
    MenuInput in = menu_input_none();
    in.back = 1;
    return launcher_input(in);
}

// Escape also sets back, so it goes through the same path as a back press.
LauncherResult LauncherTest::key(i32 scancode) {
    MenuInput in = menu_input_none();
    in.key = scancode;
    in.back = scancode == SCANCODE_ESCAPE;
    return launcher_input(in);
}

LauncherResult LauncherTest::pad_button(i32 button) {
    MenuInput in = menu_input_none();
    in.pad_button = button;
    return launcher_input(in);
}

LauncherResult LauncherTest::idle() {
    return launcher_input(menu_input_none());
}

// pointer_seen is set along with the position, and only the chosen button's click field is raised.
LauncherResult LauncherTest::click(i32 x, i32 y, bool right) {
    MenuInput in = menu_input_none();
    in.pointer_x = x;
    in.pointer_y = y;
    in.pointer_seen = 1;
    (right ? in.click_right : in.click_left) = 1;
    return launcher_input(in);
}

// Rows are rebuilt after the cursor is set. Nothing here checks that `cursor` is within the new
// rows.
void LauncherTest::go(i32 page, i32 tab, i32 cursor) {
    launcher.page = page;
    launcher.tab[page] = tab;
    launcher.cursor[page] = cursor;
    launcher_build_rows();
}

// A negative kind matches rows of any kind. The first match in row order wins.
i32 LauncherTest::find_row(i32 id, i32 kind) const {
    for (i32 i = 0; i < launcher.row_count; ++i)
        if (launcher.rows[i].id == id && (kind < 0 || launcher.rows[i].kind == kind)) return i;
    return -1;
}

// The rows are built first with the cursor on 0 because action_row searches the current rows. If
// the action is absent, the cursor becomes -1.
void LauncherTest::go_to_action(i32 page, i32 tab, i32 action) {
    go(page, tab, 0);
    launcher.cursor[page] = action_row(action);
}
