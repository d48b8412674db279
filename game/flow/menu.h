// The name-entry screen (bank $82, its keys in bank $84 as field mode 5) and its seven exits (bank
// $80).
//
// Whoever wants a name stores what is to be named in w_name_target (0-6) and sets bit 13 of
// w_state_flags; the frame loop then goes to menu_open instead of running its tasks. The screen
// shows three pages of a letter grid side by side in one BG1 picture (a page is shown by scrolling to
// it) and a cursor sprite over the cell the player is on. The grid is the ROM's: each cell is an
// 8-byte NameGridCell that gives the cursor's place, the cells Down, Up, Right and Left lead to, the
// glyph a letter cell enters and the cell's kind (a letter, a page switch or the end). The code knows
// no rows or columns of its own.
//
// The name has up to four letters in w_name_entry; an empty letter is the blank glyph 177, so a short
// name ends in blanks. The position being typed blinks between the blank and the letter-cell glyph
// 168. The end command with at least one letter leaves through MENU_EXIT_TABLE[w_name_target]: the
// exit fades the screen out, stores the name where the target keeps it, asks for the area in
// w_next_map to be loaded anew and returns to play.
#pragma once

#include <array>

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 MENU_BANK = 0x82;       // the screen, its drawing and the cursor step
constexpr u8 MENU_EXIT_BANK = 0x80;  // the exits

constexpr u32 MENU_FRAME_ADDRESS = 0x82E95F;

// The screen's picture: scene 95 with PPU set-up 4 and scene palette 111, and its 256-colour CGRAM
// from two ROM halves.
constexpr u8 MENU_SCENE = 95;
constexpr u8 MENU_PPU_SETUP = 4;
constexpr u8 MENU_SCENE_PALETTE = 111;
constexpr u32 MENU_CGRAM_LOW = 0xA98C00;   // 256 bytes to CGRAM 0-127
constexpr u32 MENU_CGRAM_HIGH = 0xA9DE00;  // 256 bytes to CGRAM 128-255
constexpr u16 MENU_CGRAM_HALF_BYTES = 256;

// The cursor sprite: animation 537, flags 0, starting over cell 0 of page 0.
constexpr u16 MENU_CURSOR_ANIM = 537;
constexpr u16 MENU_CURSOR_X = 40, MENU_CURSOR_Y = 68;

// The letter grid: one table of 8-byte NameGridCell records per page; cell n at table + 8n.
constexpr std::array<u32, 3> NAME_GRID_TABLES = {0x82EBF8, 0x82EE30, 0x82F0D0};
constexpr u32 NAME_LETTER_VRAM = 0x82EB4D;  // u16 per name position: VRAM word of its glyph

struct NameGridCell {
    u8 x, y;                       // cursor sprite position on the screen
    u8 down, up, right, left;      // cells the direction keys lead to
    u8 glyph;                      // what a letter cell enters
    u8 kind;                       // NAME_KIND_*; any other value is a letter
};
static_assert(sizeof(NameGridCell) == 8);
constexpr u8 NAME_KIND_PAGE_0 = 1, NAME_KIND_PAGE_2 = 3;  // 1-3 switch to page kind - 1
constexpr u8 NAME_KIND_END = 4;

// menu_cursor_step's k: byte k + 2 of the cell.
constexpr u8 MENU_STEP_DOWN = 0, MENU_STEP_UP = 1, MENU_STEP_RIGHT = 2, MENU_STEP_LEFT = 3;
constexpr u8 MENU_STEP_GLYPH = 4, MENU_STEP_KIND = 5;

// An empty position shows GLYPH_LETTER_CELL (168, text.h); an empty letter is DIARY_GLYPH_BLANK (177,
// diary.h).
constexpr u8 NAME_LETTERS = 4;
constexpr u8 NAME_PAGES = 3;
constexpr u8 NAME_PAGE_DONE = 3;            // w_name_page: the name is finished
constexpr u8 NAME_BLINK_FRAMES = 20;        // frames of each blink phase
constexpr u8 NAME_BLINK_PHASE = 0x80;

// One key of the screen: when the work-RAM word has any of the mask bits, the handler runs.
struct MenuKey {
    u32 word;
    u16 mask;
    RcRoutine handler;
};
// Down, Up, Right, Left (auto-repeating word), then B and A (newly pressed word); the first match
// only acts.
extern const std::array<MenuKey, 6> MENU_KEY_TABLE;

// BG1 scroll of each page: the three pages lie side by side in one picture.
struct MenuPageScroll {
    u16 x, y;
};
constexpr std::array<MenuPageScroll, NAME_PAGES> MENU_PAGE_TABLE = {{{0, 0}, {0x0100, 0}, {0, 0x0100}}};

// The cursor sprite's state kept in work RAM, and the sprite work bytes it is copied into each frame.
struct MenuDpPair {
    u32 dp;
    u32 wram;
};
extern const std::array<MenuDpPair, 4> MENU_DP_SAVE;

// The seven exits by w_name_target.
extern const std::array<u32, 7> MENU_EXIT_TABLE;

// ---- The screen ----

// Entry $82:E80C: builds the screen (the picture, the cursor sprite, the empty name), fades it in and
// runs the first frame. The old w_state_flags is kept in w_state_flags_saved and the word cleared.
void menu_open(u8* wram, CpuRegs* cpu);
// Entry $82:E95F: menu_frame.
void menu_frame_entry(u8* wram, CpuRegs* cpu);
// One frame: the blink, the keys, then the cursor sprite; next entry $82:E95F, or, once the name is
// finished, w_state_flags restored and the exit of w_name_target (w_vblank_flag left set).
void menu_frame(u8* wram, CpuRegs* cpu);
// a = k (MENU_STEP_*): byte k + 2 of the current cell of the current page in a (high byte 0).
void menu_cursor_step(u8* wram, CpuRegs* cpu);
// The cursor to the cell the key leads to; effect 3.
void menu_cursor_down(u8* wram, CpuRegs* cpu);
void menu_cursor_up(u8* wram, CpuRegs* cpu);
void menu_cursor_right(u8* wram, CpuRegs* cpu);
void menu_cursor_left(u8* wram, CpuRegs* cpu);
// A: a page switch, the end (refused with effect 2 while no letter is typed) or a letter (nothing
// but effect 1 when four are typed).
void menu_choose(u8* wram, CpuRegs* cpu);
// B: the last letter removed; effect 2 either way.
void menu_back(u8* wram, CpuRegs* cpu);
// The cursor state's X and Y from the current cell.
void menu_draw(u8* wram, CpuRegs* cpu);
// a = glyph: queued to the VRAM place of name position w_name_pos.
void menu_letter_draw(u8* wram, CpuRegs* cpu);
// Fade out, forced blank, VRAM and CGRAM cleared: the first step of every exit.
void menu_leave(u8* wram, CpuRegs* cpu);

// ---- The exits ----

// Entries $80:80ED, $80:815F, $80:81D2, $80:8254, $80:82C6, $80:8338, $80:83AE (w_name_target 0-6).
void menu_exit_player(u8* wram, CpuRegs* cpu);
void menu_exit_cow_a(u8* wram, CpuRegs* cpu);
void menu_exit_cow_b(u8* wram, CpuRegs* cpu);
void menu_exit_name_1(u8* wram, CpuRegs* cpu);
void menu_exit_name_2(u8* wram, CpuRegs* cpu);
void menu_exit_name_3(u8* wram, CpuRegs* cpu);
void menu_exit_name_4(u8* wram, CpuRegs* cpu);
// A w_name_target above 6, which no exit serves: the screen is left without storing the name.
void menu_exit_none(u8* wram, CpuRegs* cpu);
// a = kind of cow (animal_add_cow): a new cow named w_name_entry; with all 12 records in use the name
// is dropped and no record changes.
void menu_cow_name_store(u8* wram, CpuRegs* cpu);
// w_name_target = 0, then menu_open.
void menu_name_player(u8* wram, CpuRegs* cpu);
