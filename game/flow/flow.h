// Game flow: the per-frame tasks of play that belong to the flow (area changes, map exits, the text
// engine, the field modes). Each does nothing until its code joins.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

// Frame task 0 (bank $80): starts a pending area change.
void area_change_task(u8* wram, CpuRegs* cpu);
// Frame task 1 (bank $80): starts an exit when the player stands on an exit tile.
void exit_task(u8* wram, CpuRegs* cpu);
// Frame task 3 (bank $83): prints the open message.
void text_task(u8* wram, CpuRegs* cpu);
// Frame task 6 (bank $84): runs the handler of the field mode w_mode.
void mode_dispatch(u8* wram, CpuRegs* cpu);
