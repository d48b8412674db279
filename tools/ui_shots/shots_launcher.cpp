// Every launcher page, in English, Spanish and Italian, with a made-up ROM folder, mods, gamepads
// and save states; and the touch overlay over and beside a picture.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/host_start.h"
#include "host/input/touch.h"
#include "host/lang.h"
#include "host/launcher/launcher.h"
#include "host/status_draw.h"
#include "host/launcher/ui_canvas.h"
#include "host/rom/mods.h"
#include "host/rom/rom_info.h"
#include "host/settings/settings.h"
#include "host/status.h"
#include "tools/ui_shots/shots.h"

namespace fs = std::filesystem;

namespace {

// Set by make_program_folder and used as the program folder for every later launcher shot.
fs::path g_root;

// The parent folders are created first. The ofstream is a temporary, so the file is closed when
// the statement ends.
void write_file(const fs::path& p, const std::vector<u8>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

void write_text(const fs::path& p, const std::string& text) {
    write_file(p, std::vector<u8>(text.begin(), text.end()));
}

// A 512 KiB image filled with `fill`, with the title at 0x7FC0, padded with spaces to 21 bytes and
// cut if longer.
std::vector<u8> rom_image(const char* title, u8 fill) {
    std::vector<u8> img(512 * 1024, fill);
    for (size_t i = 0; i < 21; ++i) img[0x7FC0 + i] = i < std::strlen(title) ? title[i] : ' ';
    return img;
}

// A program folder with ROMs, an archive, a file of another game and three mods.
void make_program_folder() {
    // Removing the folder first means each run starts from only the files written below.
    g_root = fs::temp_directory_path() / "tl_ui_shots";
    fs::remove_all(g_root);
    write_file(g_root / "Tillvale (USA).sfc", rom_image("TILLVALE", 0));
    write_file(g_root / "roms" / "Tillvale (translated).smc", rom_image("TILLVALE", 1));
    write_file(g_root / "roms" / "Other Game.sfc", rom_image("OTHER GAME", 2));
    // Only the four-byte "PK\3\4" signature of a zip local header, followed by zeros.
    write_file(g_root / "roms" / "Tillvale.zip", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0});
    write_text(g_root / "mods" / "brighter-town" / "mod.ini",
               "name = Brighter town\nauthor = Ana\nversion = 1.2\n"
               "description = Warmer colours for the town and the farm in spring.\n");
    write_file(g_root / "mods" / "brighter-town" / "colours.ips", {'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F'});
    write_text(g_root / "mods" / "fast-horse" / "mod.ini",
               "name = Faster horse\ndescription = The horse runs twice as fast.\n");
    write_file(g_root / "mods" / "fast-horse" / "horse.bps", {'B', 'P', 'S', '1'});
    // A mod folder whose mod.ini has only an author, beside two mods with names and descriptions.
    write_text(g_root / "mods" / "notes" / "mod.ini", "author = Someone\n");
    host_set_program_folder(g_root.string().c_str());
    setenv("TL_ROM_TITLE", "TILLVALE", 1);
}

// Launcher hooks for the gamepad page: two pads with the first one active, and only button 1
// reported as held.
i32 fake_pad_count() { return 2; }
const char* fake_pad_name(i32 i) { return i == 0 ? "Xbox Wireless Controller" : "8BitDo SN30 Pro"; }
i32 fake_pad_active() { return 0; }
bool fake_button_down(i32 b) { return b == 1; }
const char* fake_button_name(i32 b) {
    static const char* names[] = {"A", "B", "X", "Y", "Back / Select", "Guide", "Start", "L3",
                                  "R3", "LB / L1", "RB / R1", "D-pad up", "D-pad down",
                                  "D-pad left", "D-pad right"};
    // Button names go through lang_translate so they follow the language being shot; numbers
    // outside 0 to 14 give "?".
    return b >= 0 && b < 15 ? lang_translate(names[b]) : "?";
}
// Only slots 1 and 3 report a save state; with a null `text`, the call only answers whether the
// slot is used. The day and hour of the text come from the slot number.
bool fake_slot(i32 slot, char* text, i32 size) {
    if (slot != 1 && slot != 3) return false;
    if (text != nullptr) std::snprintf(text, static_cast<size_t>(size), "%02d/05/2025  %02d:%02d",
                                       slot * 4, 9 + slot, 17);
    return true;
}

// The services are reset first, so a call with false leaves the gamepad hooks at their reset
// values; the save-slot hook is set in both cases.
void install_fakes(bool gamepads) {
    launcher_services_reset();
    host_install_launcher_records();
    if (gamepads) {
        launcher_services.gamepad_count = fake_pad_count;
        launcher_services.gamepad_name = fake_pad_name;
        launcher_services.gamepad_active_index = fake_pad_active;
        launcher_services.gamepad_button_down = fake_button_down;
        launcher_services.gamepad_button_name = fake_button_name;
    }
    launcher_services.state_slot_info = fake_slot;
}

// A stand-in for the game's picture behind the launcher during play.
std::vector<u32> fake_game_frame(i32 w) {
    // Tiles where (x / 16 + y / 16) % 5 == 0 are path colour, for example the tile at the origin;
    // the rest switch between two greens in an 8-pixel checker given by (x ^ y) & 8.
    std::vector<u32> f(static_cast<size_t>(w) * 224);
    for (i32 y = 0; y < 224; ++y)
        for (i32 x = 0; x < w; ++x) {
            const bool path = ((x / 16) + (y / 16)) % 5 == 0;
            f[static_cast<size_t>(y) * w + x] =
                path ? 0xFFC8A070 : (((x ^ y) & 8) ? 0xFF58A848 : 0xFF4C9C40);
        }
    return f;
}

// The launcher is drawn over the fake game picture only when `in_game` is set, then the status
// line is drawn on top. `anim` is passed to launcher_draw, 40 by default.
void shoot(const std::string& name, i32 width, bool in_game, i32 anim = 40) {
    ShotImage img = shot_image(width, 224, 0xFF000000);
    const std::vector<u32> kept = fake_game_frame(width);
    launcher_draw(img.pixels.data(), width, 224, in_game ? kept.data() : nullptr, anim);
    status_draw(img.pixels.data(), width, 224, 0);
    shot_save(name.c_str(), img);
}

// Dialogs and key capture are cleared each time, so nothing from the previous shot carries into
// the next one.
void page(i32 p, i32 tab, i32 cursor) {
    launcher.page = p;
    launcher.tab[p] = tab;
    launcher.cursor[p] = cursor;
    launcher.dialog = 0;
    launcher.capture_kind = 0;
}

// Each language starts from default settings, with the fakes installed, the ROM list and mods
// rescanned, and the second mod turned on when there is more than one.
void shots_language(const char* code) {
    const std::string l = code;
    cfg_defaults(&host_settings);
    cfg_copy_text(host_settings.Language, sizeof host_settings.Language, code);
    lang_apply_setting();
    host_status_reset();
    install_fakes(true);
    rom_list_build();
    mods_scan();
    if (mods_count() > 1) mods_toggle(1, true);

    launcher_open(0);  // no ROM configured: the ROM page
    shoot("launcher_" + l + "_roms_first", 256, false);
    launcher.cursor[LAUNCHER_PAGE_ROMS] = 0;
    // The first ROM in the list is chosen here, so the launcher_open(0) calls that follow open
    // with a ROM configured.
    launcher_rom_choose(0);
    page(LAUNCHER_PAGE_ROMS, 0, 3);
    shoot("launcher_" + l + "_roms", 256, false);
    launcher_open(0);
    shoot("launcher_" + l + "_main", 256, false);
    launcher_open(1);
    launcher.cursor[LAUNCHER_PAGE_MAIN] = 2;
    shoot("launcher_" + l + "_main_ingame", 256, true);
    // The same in-game view at a width of 398 instead of 256.
    shoot("launcher_" + l + "_main_wide", 398, true);
    launcher_open(0);
    // An animation value of 400 instead of 40.
    shoot("launcher_" + l + "_main_wide_start", 398, false, 400);

    page(LAUNCHER_PAGE_OPTIONS, 0, 1);
    shoot("launcher_" + l + "_options", 256, false);
    page(LAUNCHER_PAGE_OPTIONS, 0, 11);
    launcher.scroll[LAUNCHER_PAGE_OPTIONS] = 0;
    shoot("launcher_" + l + "_options_end", 256, false);
    page(LAUNCHER_PAGE_CONTROLS, 0, 0);
    shoot("launcher_" + l + "_keys", 256, false);
    page(LAUNCHER_PAGE_CONTROLS, 1, 0);
    shoot("launcher_" + l + "_pad", 256, false);
    // The gamepad hooks are dropped for this one shot and installed again right after it.
    install_fakes(false);
    page(LAUNCHER_PAGE_CONTROLS, 1, 1);
    shoot("launcher_" + l + "_pad_none", 256, false);
    install_fakes(true);
    page(LAUNCHER_PAGE_CONTROLS, 2, 0);
    shoot("launcher_" + l + "_touch", 256, false);
    page(LAUNCHER_PAGE_IMPROVEMENTS, 0, 3);
    shoot("launcher_" + l + "_quality", 256, false);
    page(LAUNCHER_PAGE_IMPROVEMENTS, 0, 10);
    shoot("launcher_" + l + "_quality_end", 256, false);
    page(LAUNCHER_PAGE_IMPROVEMENTS, 1, 5);
    shoot("launcher_" + l + "_cheats", 256, false);
    // Weather is set only for the shot that follows and put back to 0 right after it.
    host_settings.Weather = 2;
    shoot("launcher_" + l + "_cheats_rain", 256, false);
    host_settings.Weather = 0;
    page(LAUNCHER_PAGE_MODS, 0, 0);
    shoot("launcher_" + l + "_mods", 256, false);
    page(LAUNCHER_PAGE_MODS, 0, 3);
    shoot("launcher_" + l + "_mods_folder", 256, false);
    // The flag is left set for the rest of this language's shots.
    launcher.opened_in_game = 1;
    page(LAUNCHER_PAGE_STATES, 0, 2);
    shoot("launcher_" + l + "_save", 256, true);
    page(LAUNCHER_PAGE_STATES, 1, 0);
    shoot("launcher_" + l + "_load", 256, true);
    page(LAUNCHER_PAGE_CONTROLS, 0, 1);
    launcher.capture_kind = LAUNCHER_CAPTURE_KEY;
    launcher.capture_index = 1;
    shoot("launcher_" + l + "_capture_key", 256, true);
    page(LAUNCHER_PAGE_CONTROLS, 1, 3);
    launcher.capture_kind = LAUNCHER_CAPTURE_BUTTON;
    launcher.capture_index = 2;
    // capture_passes is passed to the drawing as part of the launcher state for this shot.
    launcher.capture_passes = 130;
    shoot("launcher_" + l + "_capture_button", 256, true);
    page(LAUNCHER_PAGE_MAIN, 0, 3);
    launcher.dialog = LAUNCHER_DIALOG_RESTART;
    launcher.dialog_choice = 1;
    shoot("launcher_" + l + "_dialog_restart", 256, true);
    launcher.dialog = LAUNCHER_DIALOG_PLAY_OTHER;
    launcher.dialog_choice = 0;
    shoot("launcher_" + l + "_dialog_other", 256, true);
    launcher.dialog = 0;
    // The message is shown for one shot and then reset, so later shots have no status line.
    host_status_show_at(lang_translate("Restart the game to apply the mods."), 0);
    shoot("launcher_" + l + "_status", 256, true);
    host_status_reset();
}

}  // namespace

// The program folder is built once, all three languages are shot from it, and the language is set
// back to English at the end.
void shots_launcher() {
    make_program_folder();
    for (const char* code : {"en", "es", "it"}) shots_language(code);
    lang_set("en");
}

namespace {

// When touch_present declines, no file is written for that name.
void touch_shot(const char* name, i32 out_w, i32 out_h, TouchRect pic) {
    TouchPicture tp;
    if (!touch_present(out_w, out_h, pic, &tp)) return;
    // The overlay over a stand-in game picture, at the overlay's own size.
    ShotImage img = shot_image(tp.width, tp.height, 0xFF000000);
    const std::vector<u32> game = fake_game_frame(256);
    const TouchLayout& l = touch.layout;
    // Outside the picture columns the overlay is blended over black. Inside them the fake 256-wide
    // frame is stretched across the columns, row for row.
    for (i32 y = 0; y < tp.height; ++y)
        for (i32 x = 0; x < tp.width; ++x) {
            u32 under = 0xFF000000;
            if (x >= l.picture_left && x < l.picture_right) {
                // With picture_left 100 and picture_right 612, x = 356 maps to 256 * 256 / 512 =
                // 128.
                const i32 gx = (x - l.picture_left) * 256 / (l.picture_right - l.picture_left);
                under = game[static_cast<size_t>(y) * 256 + gx];
            }
            const u32 over = tp.pixels[static_cast<size_t>(y) * tp.width + x];
            const u32 a = over >> 24;
            u32 out = 0xFF000000;
            for (i32 sh = 0; sh < 24; sh += 8) {
                const u32 o = (over >> sh) & 0xFF, u = (under >> sh) & 0xFF;
                // Each channel is blended by the overlay's alpha: with a = 128, o = 255 and u = 0
                // the result is 128.
                out |= ((o * a + u * (255 - a)) / 255) << sh;
            }
            img.pixels[static_cast<size_t>(y) * tp.width + x] = out;
        }
    shot_save(name, img);
}

}  // namespace

// The settings are set before touch_reset, and the pointer callback is cleared before any shot is
// taken.
void shots_touch() {
    cfg_defaults(&host_settings);
    host_settings.Controls = 1;
    host_settings.PauseMenu = 1;
    host_settings.CropBag = 1;
    touch_reset();
    touch_set_pointer_callback(0, nullptr);
    touch_shot("touch_over", 1280, 720, {160, 0, 960, 720});
    // A finger on A and one on the d-pad's right arm.
    const float s = 720.0f / 224.0f;
    touch_finger_event_at({TOUCH_EVENT_DOWN, 7, 1, 377 * s / 1280, 132 * s / 720}, 1280, 720, 1280,
                          720, {160, 0, 960, 720}, 0);
    touch_finger_event_at({TOUCH_EVENT_DOWN, 7, 2, 70 * s / 1280, 132 * s / 720}, 1280, 720, 1280,
                          720, {160, 0, 960, 720}, 0);
    touch_shot("touch_over_pressed", 1280, 720, {160, 0, 960, 720});
    // Read as left, top, width and height, the picture leaves 560 columns on each side here,
    // against 160 in the 1280-wide shots.
    touch_shot("touch_beside", 2560, 1080, {560, 0, 1440, 1080});
}
