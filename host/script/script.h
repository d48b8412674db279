// The script harness: a script file (--script) drives the game without a player. It presses
// buttons, waits, pokes and watches work RAM, moves the mouse, holds the crop bag, writes dumps and
// quits. One command per line:
//
//   wait N                       N more frames before the next command
//   press BUTTONS [N]            hold the buttons N frames (default 1); names joined by + , or |:
//                                a b x y l r start select up down left right
//   dump NAME                    NAME.fb.bgrx, NAME.wram and NAME.fb.ppm in the dump folder
//   poke ADDR HEX                the bytes (pairs of hex digits) at work-RAM offset ADDR (hex)
//   until ADDR OP VALUE [T]      wait until the byte at ADDR equals VALUE (hex), or differs when OP
//                                begins with "!"; give up after T frames (default 36000) and end
//                                the run with exit code 4
//   until16 ADDR OP VALUE [T]    the same with the little-endian word at ADDR
//   mouse X Y [left|right|up]    the mouse controls get a position in game pixels and a button
//   bag [N]                      hold the crop-bag button N frames (default 3)
//   turbo                        accepted, does nothing
//   quit                         end the run
//
// Lines start with "#" for comments. A script is outside input: lines are cut at 511 characters
// (the rest is discarded). A line that cannot be understood (an unknown command or button, a count
// that is not a number of 0 or more, an until without its value), a command whose work-RAM range
// lies outside the 131,072 bytes and a dump name other than [A-Za-z0-9._-] (not starting with ".")
// are not run: each gets a line with its number on standard error (the waits before it are
// dropped), and a run whose script had such lines ends with exit code 2 where it would end with 0.
#pragma once

#include "base/types.h"

enum ScriptCmdKind : i32 {
    SCRIPT_PRESS = 0,
    SCRIPT_DUMP = 1,
    SCRIPT_POKE = 2,
    SCRIPT_UNTIL = 3,
    SCRIPT_QUIT = 4,
    SCRIPT_TURBO = 5,
    SCRIPT_MOUSE = 6,
    SCRIPT_BAG = 7,
};

constexpr i32 SCRIPT_LINE_MAX = 511;
constexpr i32 SCRIPT_POKE_MAX = 64;
constexpr i32 SCRIPT_NAME_MAX = 64;
constexpr i32 SCRIPT_UNTIL_TIMEOUT = 36000;

// Mouse actions.
constexpr i32 SCRIPT_MOUSE_MOVE = 0;
constexpr i32 SCRIPT_MOUSE_LEFT = 1;
constexpr i32 SCRIPT_MOUSE_RIGHT = 2;
constexpr i32 SCRIPT_MOUSE_UP = 3;

struct ScriptCmd {
    i32 kind;
    u16 buttons;
    i32 frames;        // press: given or 1; poke: 1
    i32 delay;         // frames to wait before the command
    u32 address;       // work-RAM offset (poke, until), or the mouse x
    u8 data[SCRIPT_POKE_MAX];
    i32 data_len;
    u8 negate;         // until: "differs"
    u16 value;         // until: the value; mouse: y; bag: frames
    i32 width;         // until: 1 or 2 bytes; mouse: the action
    i32 timeout;       // until
    i32 waited;        // until
    char name[SCRIPT_NAME_MAX];
};

extern ScriptCmd* script_cmds;
extern i32 script_count;
// The frames the frame hook still holds the crop-bag button for.
extern i32 script_bag_counter;
// A script's until ran out of time.
extern u8 script_timed_out;

// Reads and parses the script file; false when it cannot be opened.
bool script_parse(const char* path);
// Parses a script's text (replacing any commands parsed before).
void script_parse_text(const char* text, u64 len);
// True while the script holds commands (even ones already run).
bool script_has_commands();
// True when the script had lines that were not run because they could not be understood.
bool script_had_errors();
// Runs the commands due in this frame; returns the joypad bits they press.
u16 script_run_frame();
// Writes NAME.fb.bgrx, NAME.wram and NAME.fb.ppm of the game frame and work RAM.
void script_dump(const char* name);
// True for a dump name of [A-Za-z0-9._-] characters, not starting with ".", shorter than 64.
bool script_dump_name_ok(const char* name);
// A picture as a binary PPM file; false when it cannot be written.
bool script_write_ppm(const char* path, const u32* pixels, i32 w, i32 h);
// The folder a test variable (TL_UI_SHOT, TL_SHOT_DIR) names, made when missing; null when it is
// unset or cannot be made (said once on standard error).
const char* script_output_folder(const char* variable);
// The menu test of the modal loops (TL_UI_SHOT, TL_UI_TEST).
void script_ui_test(i32 pass, i32 menu_type);
// The window recording and screenshots (TL_RECORD, TL_SHOT_DIR with TL_SHOT_AT), before a present.
void script_window_capture();

// Frees the commands and puts the runner back to its start.
void script_globals_reset();
