// The pause menu: its state, the tool shed's layout, the one table of places that both the drawing
// and the pointer's hit regions use, and the pieces of the picture. enh.h has what the host calls.
//
// The menu runs in the host's modal menu loop while the game waits between two frames. It reads the
// game's work RAM and, from the Inventory tab, changes the player's tools and takes items out of the
// crop bag. Its picture is 256 x 224 pixels, centred in a wider frame.
#pragma once

#include <array>

#include "base/types.h"

struct PauseMenuState {
    u8 open;
    u8 second_screen;  // set only while the second-screen picture is drawn
    u8 tool_changed;   // the hand tool changed while the menu was open: its sounds are due
    u8 pad;
    i32 tab;           // PAUSE_TAB_*
    i32 animals_first; // first of the five visible rows of the Animals list
    i32 animals_sel;
    i32 column;        // Inventory cursor: row -1 the top row (0 hand, 1 backpack), 0..2 the shed,
    i32 row;           // 3 the crop bag (only while CropBag is set)
    char message[96];  // the footer's line after an action; empty = none
};
static_assert(sizeof(PauseMenuState) == 4 + 5 * 4 + 96);

enum : i32 { PAUSE_TAB_INVENTORY = 0, PAUSE_TAB_HEARTS = 1, PAUSE_TAB_FARM = 2, PAUSE_TAB_ANIMALS = 3 };
constexpr i32 PAUSE_TAB_COUNT = 4;
constexpr i32 PAUSE_ROW_TOP = -1;
constexpr i32 PAUSE_ROW_BAG = 3;

extern PauseMenuState pause_state;

struct PauseShedCell {
    u8 tool;
    const char* name;  // English
};

// The shed in reading order: three rows of eight.
constexpr i32 PAUSE_SHED_COLUMNS = 8;
constexpr i32 PAUSE_SHED_ROWS = 3;
constexpr std::array<PauseShedCell, 24> TOOL_SHED_LAYOUT = {{
    {1, "Sickle"}, {2, "Hoe"}, {3, "Hammer"}, {4, "Ax"},
    {16, "Watering Can"}, {14, "Milker"}, {15, "Brush"}, {11, "Bell"},
    {5, "Corn Seeds"}, {6, "Tomato Seeds"}, {7, "Potato Seeds"}, {8, "Turnip Seeds"},
    {12, "Grass Seeds"}, {9, "Cow Medicine"}, {10, "Miracle Potion"}, {13, "Paint"},
    {17, "Gold Sickle"}, {18, "Gold Hoe"}, {19, "Gold Hammer"}, {20, "Gold Ax"},
    {21, "Sprinkler"}, {22, "Magic Beans"}, {23, "Blue Diamond"}, {24, "Blue Feather"},
}};

// Places of the picture (pixels of the 256 x 224 picture) that the pointer can hit; the drawing
// puts its pieces at the same places.
struct PauseLayout {
    i32 tab_x, tab_gap, tab_pad, tab_top, tab_bottom;  // tab k: x .. x + w + pad, next x + w + gap
    i32 slot_x[2], slot_y, slot_size;                  // hand and backpack
    i32 shed_x, shed_y, shed_pitch, shed_cell;
    i32 bag_x, bag_y, bag_pitch, bag_cell;
    i32 text_x;                                        // the footer's lines
    i32 help_top, help_bottom;                         // the help line's two buttons
    i32 close_top, close_bottom;                       // the close label
    i32 rows_left, rows_right, rows_top, rows_pitch;   // the Animals rows
    i32 rows_visible;
};
constexpr PauseLayout PAUSE_LAYOUT = {
    8, 14, 12, 53, 69,
    {104, 134}, 8, 26,
    12, 83, 21, 20,
    12, 147, 18, 18,
    12,
    196, 207,
    205, 216,
    8, 249, 72, 19,
    5,
};

// Names shown in the picture (English).
constexpr std::array<const char*, PAUSE_TAB_COUNT> PAUSE_TAB_NAMES = {"Inventory", "Hearts", "Farm", "Animals"};
constexpr std::array<const char*, 4> PAUSE_SEASON_NAMES = {"Spring", "Summer", "Fall", "Winter"};
constexpr std::array<const char*, 7> PAUSE_WEEKDAY_NAMES = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                                           "Thursday", "Friday", "Saturday"};
// Today's season and weekday, translated ("?" for a season outside 0..3).
const char* pause_season_name();
const char* pause_weekday_name();

// The game state the menu reads.
bool pause_can_change_tools(const u8* wram);
// The shed bit of a tool: its ROM record's index into w_tools_owned and mask (0: no shed place).
struct PauseShedBit {
    u8 index;
    u8 mask;
};
PauseShedBit pause_shed_bit(u8 tool);
bool pause_tool_in_shed(u8 tool);
// English name of a tool, "?" for an id found nowhere.
const char* pause_tool_name(u8 tool);
// The seed bag a tool is (0..4 in the order of w_seed_bags), -1 for other tools.
i32 pause_seed_bag(u8 tool);
// A seed bag's count for its badge: bags, or seeds left with OneSeedAtATime; never below 0.
u32 pause_seed_badge_count(i32 bag);
// Cows then chickens, each present record in record order: record index, with chickens from 12.
constexpr i32 PAUSE_COWS = 12, PAUSE_CHICKENS = 13;
i32 pause_animals_list(i32 out[PAUSE_COWS + PAUSE_CHICKENS]);
// The work-RAM record of an entry of that list, and a chicken's state by its flags (English).
u32 pause_animal_record(i32 entry);
const char* pause_chicken_state(u8 flags);
// Last row of the Inventory cursor: 3 with the crop bag, else 2.
i32 pause_last_row();
// The tab and the cursor's row made valid, as opening the menu does.
void pause_make_valid();
// A translated text into the footer's message.
void pause_set_message(const char* english);

void pause_move_cursor(i32 dy);
void pause_animals_step(i32 n);
u8 pause_selected_tool();
void pause_equip();
// The X key: swaps hand and backpack on the Inventory tab outside the bag row.
void pause_swap_key();
void pause_put_away();
void pause_on_click(i32 x, i32 y, bool pressed);

// The drawing.
void pause_render();
extern u32 pause_frame[256 * 224];
void pause_draw_tool_icon(i32 x, i32 y, u8 tool);
// The number box of a seed bag whose box ends at x + 4 (top y); nothing for a count of 0.
void pause_draw_badge(i32 x, i32 y, u32 count);
void pause_draw_inventory();
void pause_draw_hearts();
void pause_draw_farm();
void pause_draw_animals();
void pause_draw_footer();
void pause_draw_second_screen(u32* picture_256x224);
// The five candidates' 16 x 16 portraits, decoded once from the ROM; null without a ROM.
const u32* pause_portrait(i32 candidate);
void pause_portraits_forget();
// The menu's texts in the chosen language.
const char* pause_tr(const char* english);
// The width of the tab row's current names, the text widths of the hit regions.
i32 pause_tab_width(i32 tab);
// The width of the help line's second button ("Y  put away in" and "the shed").
i32 pause_help_put_width();
// printf into a line of at most 160 bytes, drawn with ui_draw_text; returns the x after it.
i32 pause_text(i32 font, i32 x, i32 y, u32 colour, const char* format, ...);
// The colours of the picture besides the canvas's own.
constexpr u32 PAUSE_LINE = 0xFFD2B272;       // lines between rows, cell frames
constexpr u32 PAUSE_GOLD_DARK = 0xFF9A6A10;  // the cursor cell's frame, the coin's rim
constexpr u32 PAUSE_HAND_RED = 0xFFD8382E;   // the hour hand
// Hearts and happiness in eight steps of colour; the step of a value is the number of bounds at or
// below it.
constexpr std::array<u32, 8> PAUSE_HEART_COLOURS = {0xFF5A4A5A, 0xFF8A5AC8, 0xFF4A78E0, 0xFF46A846,
                                                    0xFFE0C028, 0xFFEC8A2A, 0xFFF27AA8, 0xFFE0303A};
u32 pause_heart_colour(u32 value, const u32 bounds[7]);
constexpr const char* PAUSE_CLOSE_LABEL = "B / M / Esc  close";
constexpr const char* PAUSE_HELP_SWAP = "X  hand ↔ backpack";
constexpr const char* PAUSE_HELP_PUT_1 = "Y  put away in";
constexpr const char* PAUSE_HELP_PUT_2 = "the shed";
// The footer's last line (it begins with the close label), on the second screen its own.
constexpr const char* PAUSE_CLOSE_LINE = "B / M / Esc  close  ·  L / R  tabs  ·  paused";
constexpr const char* PAUSE_TAP_LINE = "Tap to choose  ·  the game goes on";
// The footer's lines end before the panel's inner edge, the last line before the page arrow.
constexpr i32 PAUSE_FOOTER_RIGHT = 248, PAUSE_LAST_LINE_RIGHT = 238;
