// The launcher: the host's own menu for choosing the ROM, the options, key and button bindings,
// improvements and cheats, mods and save-state slots.
//
// Each page is a list of rows rebuilt from the settings before every input pass and every drawn
// frame (launcher_pages.cpp). One input pass (launcher_input) handles, in this fixed order, a path
// delivered by the system's file window, a running key or button capture, an open yes/no dialog,
// then the page itself; its result tells the modal loop whether to stay, go back to the game, quit,
// restart, load another ROM, or save or load a slot. Drawing (launcher_draw) paints the whole
// picture and records the hit boxes that the next pass tests the pointer against.
#pragma once

#include "base/menu_input.h"
#include "base/types.h"
#include "host/rom/mod_record.h"
#include "host/rom/rom_record.h"
#include "host/settings/settings_record.h"
#include "host/status_record.h"

enum LauncherRowKind : i32 {
    LAUNCHER_ROW_ACTION = 0,
    LAUNCHER_ROW_TOGGLE = 1,
    LAUNCHER_ROW_CHOICE = 2,
    LAUNCHER_ROW_SLIDER = 3,
    LAUNCHER_ROW_KEY = 4,         // a keyboard binding
    LAUNCHER_ROW_PAD_BUTTON = 5,  // a gamepad button binding
};

constexpr i32 LAUNCHER_MAX_ROWS = 48;
constexpr i32 LAUNCHER_MAX_OPTIONS = 8;

struct LauncherRow {
    i32 kind;
    // Setting id (toggle, choice, slider), action id (action), binding index 0..11 (key, pad
    // button), 100 + n (ROM n), 200 + n (save-state slot n), 1000 + n (mod n, a toggle).
    i32 id;
    const char* label;  // translated; a ROM's file name; null for slot rows
    const char* help;   // translated
    const char* options[LAUNCHER_MAX_OPTIONS];
    i32 option_count;   // a choice's options; a slider's maximum
    char value_text[96];
    u8 marked;          // the bound gamepad button is held now
    u8 disabled;        // drawn dimmed; confirm ignores it
    u32 colour;         // status mark of a ROM row (0: none)
};

enum LauncherResult : i32 {
    LAUNCHER_NONE = 0,
    LAUNCHER_BACK = 1,        // close and play: back to the game, or start it
    LAUNCHER_QUIT = 2,
    LAUNCHER_RESTART = 3,
    LAUNCHER_PLAY_OTHER = 4,  // the configured ROM changed while a game ran: load it
    LAUNCHER_SAVE_SLOT = 5,   // the slot is launcher_chosen_slot()
    LAUNCHER_LOAD_SLOT = 6,
};

enum LauncherPage : i32 {
    LAUNCHER_PAGE_MAIN = 0,
    LAUNCHER_PAGE_ROMS = 1,
    LAUNCHER_PAGE_OPTIONS = 2,
    LAUNCHER_PAGE_CONTROLS = 3,
    LAUNCHER_PAGE_IMPROVEMENTS = 4,
    LAUNCHER_PAGE_MODS = 5,
    LAUNCHER_PAGE_STATES = 6,
    LAUNCHER_PAGE_COUNT = 7,
};

// Open yes/no dialogs (their ids are the actions that open them).
enum LauncherDialog : i32 {
    LAUNCHER_DIALOG_NONE = 0,
    LAUNCHER_DIALOG_RESTART = 7,
    LAUNCHER_DIALOG_QUIT = 8,
    LAUNCHER_DIALOG_PLAY_OTHER = 100,
};

enum LauncherCapture : i32 {
    LAUNCHER_CAPTURE_NONE = 0,
    LAUNCHER_CAPTURE_KEY = 1,
    LAUNCHER_CAPTURE_BUTTON = 2,
};

// A button capture gives up after this many passes (8 seconds at 60 passes a second).
constexpr i32 LAUNCHER_CAPTURE_PASSES = 480;

// Setting ids of the rows (launcher_setting_get / launcher_setting_set).
enum LauncherSetting : i32 {
    SET_FULLSCREEN = 1,
    SET_SCALE = 2,          // Scale - 1
    SET_PICTURE = 3,        // 0 sharp, 1 exact pixels, 2 smooth
    SET_VSYNC = 4,
    SET_WIDESCREEN = 5,
    SET_SPRITE_LIMITS = 6,
    SET_VOLUME = 7,         // Volume / 10
    SET_FAST_FORWARD = 8,   // index of the speeds 2, 3, 4, 6
    SET_LANGUAGE = 9,       // 0 en, 1 es, 2 it
    SET_SHOW_LAUNCHER = 10,
    SET_FAST_TEXT = 11,
    SET_DAY_LENGTH = 12,
    SET_PAUSE_MENU = 13,
    SET_TITLE_OPTIONS = 14,
    SET_ENDLESS = 15,
    SET_MONEY = 16,
    SET_STAMINA = 17,
    SET_FREEZE_CLOCK = 18,
    SET_STOCK = 19,
    SET_BAGS = 20,
    SET_WEATHER = 21,
    SET_GAMEPAD = 22,       // index of the active gamepad, -1 none
    SET_WALK_THROUGH_CROPS = 23,
    SET_ONE_SEED = 24,
    SET_MOUSE_CONTROLS = 25,
    SET_CROP_BAG = 26,
    SET_CONTROLS = 27,
    SET_SECOND_SCREEN = 28,
    SET_WIFE_HELPS = 29,
    SET_WIFE_OLD_CLOTHES = 30,
    SET_FILTER = 31,
    SET_MOD_FIRST = 1000,   // 1000 + n: mod n on
};

// Action ids of action rows.
enum LauncherAction : i32 {
    ACT_PLAY = 1,
    ACT_OPTIONS = 3,
    ACT_CONTROLS = 4,
    ACT_IMPROVEMENTS = 5,
    ACT_STATES = 6,
    ACT_RESTART = 7,
    ACT_QUIT = 8,
    ACT_FILE_WINDOW = 9,
    ACT_DEFAULT_OPTIONS = 10,
    ACT_DEFAULT_KEYS = 11,
    ACT_DEFAULT_BUTTONS = 12,
    ACT_OTHER_KEYS = 13,     // 13, 14 and 17 only show their help
    ACT_OTHER_BUTTONS = 14,
    ACT_MODS = 15,
    ACT_MODS_FOLDER = 16,
    ACT_ABOUT_MODS = 17,
    ACT_ROM_FIRST = 100,     // 100 + n: ROM n of the list
    ACT_SLOT_FIRST = 200,    // 200 + n: save-state slot n (1..10)
};

struct LauncherHitBox {
    i32 x, y, w, h;
    i32 value;  // row index, tab index, or 0 Yes / 1 No
};

constexpr i32 LAUNCHER_MAX_GAMEPADS = 8;
constexpr i32 LAUNCHER_MOD_ROWS = 44;  // the Mods page lists mods while it holds fewer rows

struct LauncherState {
    u8 opened_in_game;
    i32 page;
    i32 tab[LAUNCHER_PAGE_COUNT];
    i32 cursor[LAUNCHER_PAGE_COUNT];
    i32 scroll[LAUNCHER_PAGE_COUNT];  // first visible row, kept by the drawing
    i32 capture_kind;
    i32 capture_index;   // binding 0..11
    i32 capture_passes;
    i32 dialog;
    i32 dialog_choice;   // focused button: 0 Yes, 1 No
    // The ROM the play-another-ROM dialog is about, by path: a rebuilt list may move its index.
    char pending_rom[1024];
    i32 result;
    i32 chosen_slot;
    i32 pass_count;      // makes the menu hand bob
    i32 origin_x;        // left edge of the 256-pixel launcher area, set by drawing

    LauncherRow rows[LAUNCHER_MAX_ROWS];
    i32 row_count;
    LauncherHitBox row_boxes[LAUNCHER_MAX_ROWS];
    i32 row_box_count;
    LauncherHitBox tab_boxes[4];
    i32 tab_count;
    LauncherHitBox dialog_boxes[2];

    // Texts built for rows (the rows point into them).
    char mod_help[LAUNCHER_MOD_ROWS][400];
    char mods_folder_help[1300];
    char gamepad_names[LAUNCHER_MAX_GAMEPADS][96];
};

extern LauncherState launcher;

// Everything the launcher needs of the rest of the host: the settings it shows and changes, the
// host's texts and status line, the ROM list, the mods, key names, the window, sound and gamepads,
// the desktop and the save-state files. The launcher reaches the host only through this record. The
// host installs its services at start-up (host_install_launcher_services); until then these
// defaults stand: a zeroed settings record of the launcher's own that is never written, English
// texts, no status line, no ROMs, no mods, no gamepads, nothing to apply, no desktop, no slots.
struct LauncherServices {
    // Settings.
    Settings* settings;
    void (*settings_write)();
    void (*settings_defaults)(Settings* s);
    void (*settings_default_keys)(Settings* s);
    void (*settings_default_buttons)(Settings* s);
    // Adds a path to the recent ROMs of the settings.
    void (*recent_rom_add)(const char* path);
    const char* (*program_folder)();
    // Texts: the chosen language's text of an English one, and the Language setting applied.
    const char* (*translate)(const char* english);
    void (*language_apply)();
    void (*status_show)(const char* text);
    // ROMs: the candidate list rebuilt and read, a file identified (true for the game, with the
    // translated verdict in `text` when given), and the path of the loaded ROM ("" none).
    void (*rom_list_build)();
    i32 (*rom_count)();
    const RomInfo* (*rom_at)(i32 index);
    bool (*rom_check)(const char* path, char* text, i32 size);
    const char* (*rom_current_path)();
    // Mods: the list read again from the mods folder, read, turned on or off; whether the mods on
    // differ from those the running image was built with; the mods folder.
    void (*mods_scan)();
    i32 (*mod_count)();
    const ModInfo* (*mod_at)(i32 index);
    void (*mod_toggle)(i32 index, bool on);
    bool (*mods_changed)();
    const char* (*mods_folder)();
    // The name of a key by its scancode.
    const char* (*key_name)(u32 scancode);
    void (*video_apply)();
    void (*audio_apply_volume)();
    i32 (*gamepad_count)();
    const char* (*gamepad_name)(i32 index);
    i32 (*gamepad_active_index)();
    void (*gamepad_switch)(i32 index);
    bool (*gamepad_button_down)(i32 button);
    const char* (*gamepad_button_name)(i32 button);
    // Opens an address with the desktop (a folder in the file manager); false when it could not.
    bool (*open_url)(const char* url);
    // Shows the system's open-file window; the chosen file comes back through
    // launcher_file_dialog_done, maybe on another thread. False when there is no such window.
    bool (*show_file_dialog)(const char* start_folder);
    // Whether the save-state slot has a file; with a buffer, its date and time.
    bool (*state_slot_info)(i32 slot, char* text, i32 size);
    // The second-screen picture of devices with two screens (nothing on this system).
    void (*second_screen_changed)();
};

extern LauncherServices launcher_services;
// Puts the default services back.
void launcher_services_reset();

// Resets the state for a new opening; at start-up it picks a ROM that checks good or shows the
// ROM page.
void launcher_open(u8 opened_in_game);
// One pass of input.
LauncherResult launcher_input(const MenuInput& in);
i32 launcher_chosen_slot();
i32 launcher_setting_get(i32 id);
// Stores the value, applies it and writes the configuration files.
void launcher_setting_set(i32 id, i32 value);
// Acts on a row: delta -1 (left), +1 (right) or 0 (confirm).
void launcher_do_action(const LauncherRow& row, i32 delta);
void launcher_rom_choose(i32 index);

// The system's open-file window and its answer (launcher_file_dialog_done may run on another
// thread: it only stores the path and then raises a flag that the input pass reads).
void launcher_file_dialog_open();
void launcher_file_dialog_done(void* user, const char* const* files, i32 filter);
bool launcher_file_dialog_take(char* buffer, i32 size);

// Rebuilds the rows of the current page and tab.
void launcher_build_rows();
// Appends a choice row; the options are stored as given (translate them before when they need it).
void launcher_add_choice_row(i32 id, const char* label, const char* help, i32 option_count,
                             const char* const* options);
// The number of tabs of a page (0, 2 or 3) and the English name of tab t.
i32 launcher_tab_count(i32 page);
const char* launcher_tab_name(i32 page, i32 tab);

// Puts the whole launcher state (and its services) back to the start.
void launcher_reset();
// The launcher unit's process-wide values back to their start: the launcher state and services, and
// the canvas's drawing target.
void launcher_reset_process_state();

// Drawing into a picture of width x height (224 rows) with the kept game frame behind (its width
// is `width`) or, without one, the farm backdrop moved by `anim`.
void launcher_draw(u32* pixels, i32 width, i32 height, const u32* kept, i32 anim);
void launcher_draw_rows(i32 top);
void launcher_draw_help(const char* text, const char* second);
void launcher_draw_backdrop(i32 anim);
