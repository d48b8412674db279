// The field modes (bank $84): w_mode says who owns the joypad in the field, and mode_dispatch runs
// that mode's handler once a frame. The handlers of the message window, the list window and the
// script messages live here; free play is the player's, the front end and the name entry are their
// screens' own.
//
// Keys of a choice: answers 0-2 form the left column and 3-4 the right one (Left and Right pair 0
// with 3 and 1 with 4). Keys of the list window: entries 0-10 on the left, 11-21 on the right;
// Up and Down move only in the left column.
#pragma once

#include <array>

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 MODE_BANK = 0x84;

// w_mode
constexpr u8 MODE_FIELD = 1;
constexpr u8 MODE_MESSAGE = 2;
constexpr u8 MODE_LIST = 3;
constexpr u8 MODE_TITLE = 4;
constexpr u8 MODE_NAME_ENTRY = 5;
constexpr u8 MODE_SCRIPT_MESSAGE = 6;

// Sound effects of the windows.
constexpr u8 MODE_SFX_CONFIRM = 1;
constexpr u8 MODE_SFX_REFUSE = 2;
constexpr u8 MODE_SFX_MOVE = 3;

constexpr u16 MODE_SCRIPT_MESSAGE_FRAMES = 120;  // a script message closes this long after its end
constexpr u8 MODE_LIST_COLUMN = 11;              // entries of the list window's left column

// The handlers of modes 1-6, by w_mode - 1.
extern const std::array<RcRoutine, 6> MODE_HANDLER_TABLE;

// One frame of the message window: held A speeds printing, A turns a page, takes an answer or
// closes the window at its end; the cursor keys move a choice's answer.
void mode_message(u8* wram, CpuRegs* cpu);
// Left or Right in a choice: to the same row of the other column, where there is one.
void mode_choice_move(u8* wram, CpuRegs* cpu);
// One frame of the list window: the cursor keys (with repeat) move the entry, A opens its
// message, or leaves the window from the right column.
void mode_list_window(u8* wram, CpuRegs* cpu);
// One frame of a script's message: it closes by itself 120 frames after its end, keys or not.
void mode_script_message(u8* wram, CpuRegs* cpu);
// a's low byte = effect: plays it with parameter 6.
void mode_sfx_play(u8* wram, CpuRegs* cpu);
// mode_sfx_play with `effect` in a.
inline void mode_sfx(u8* wram, CpuRegs* cpu, u8 effect) {
    cpu->a = effect;
    mode_sfx_play(wram, cpu);
}
