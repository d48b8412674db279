// Game flow: the per-frame tasks of play that belong to the flow (area changes, map exits, the text
// engine, the field modes), and the field-mode handlers of the front-end screens.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

// Frame task 0 (bank $80): starts a pending area change.
void area_change_task(u8* wram, CpuRegs* cpu);
// Frame task 1 (bank $80): starts an exit when the player stands on an exit tile.
void exit_task(u8* wram, CpuRegs* cpu);
// Frame task 3 (bank $83): prints the open message (game/flow/text.h).
void text_task(u8* wram, CpuRegs* cpu);
// Frame task 6 (bank $84): runs the handler of the field mode w_mode (game/flow/modes.h).
void mode_dispatch(u8* wram, CpuRegs* cpu);
// Bank $83: x = message number: opens that message in the message window (callers set w_mode = 2,
// or 6 for a script's message, and w_msg_window_pos first); game/flow/text.h has the rest of the
// text engine.
void text_message_open(u8* wram, CpuRegs* cpu);
// Bank $80: the area change to w_next_map, the player placed at w_entry_x, w_entry_y (game/flow/area.h
// has the area load).
void area_change(u8* wram, CpuRegs* cpu);

// Field mode 4: the title screen's handler. Does nothing yet.
void mode_title_dispatch(u8* wram, CpuRegs* cpu);
// Field mode 5: the name-entry screen's keys, the first of MENU_KEY_TABLE that is down (game/flow/menu.h).
void menu_input(u8* wram, CpuRegs* cpu);

// Puts the unit's process-wide values back to their start-up values (process_state.cpp).
void flow_reset_process_state();
