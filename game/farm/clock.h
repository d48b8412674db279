// The clock of the farm day (bank $82): frame task 2 `clock_tick` (declared in farm.h) and its hour
// events.
//
// Time scale: 60 ticks (frames) make a four-minute step, 15 steps an hour; the working day runs from
// 6:00 to 18:00 and the hour never passes 18 here. w_clock_state bit 0 runs the clock, bit 1 asks for
// the day transition (the new day runs instead of the clock), bit 2 also saves the diary then.
//
// The five-o'clock visit on the farm is a small state machine in w_event_flags word 0: bit 10 set at
// 17:00 holds the clock while the visitor (actor slot 6) walks in; its script sets bit 11, and the
// notice opens as soon as no interaction runs, after which bit 10 is cleared.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"
#include "game/farm/farm.h"

constexpr u8 CLOCK_BANK = 0x82;

constexpr u8 CLOCK_TICKS_PER_STEP = 60;
constexpr u8 CLOCK_STEPS_PER_HOUR = 15;
constexpr u8 CLOCK_HOUR_NOON = 12;
constexpr u8 CLOCK_HOUR_VISIT = 17;
constexpr u8 CLOCK_HOUR_END = 18;

constexpr u16 CLOCK_RUNS = 0x0001;          // w_clock_state bits
constexpr u16 CLOCK_DAY_PENDING = 0x0002;
constexpr u16 CLOCK_SAVE_DIARY = 0x0004;

constexpr u16 CLOCK_VISIT_HOLD = 0x0400;    // w_event_flags word 0
constexpr u16 CLOCK_VISIT_ARRIVED = 0x0800;
constexpr u16 CLOCK_KEEP_MUSIC = 0x8000;    // w_event_flags word 2

constexpr u16 CLOCK_NOON_GAIN = 20;
constexpr u8 CLOCK_VISITOR_SLOT = 6;
constexpr u16 CLOCK_VISITOR_ARRIVE_SCRIPT = 38;
constexpr u16 CLOCK_VISITOR_LEAVE_SCRIPT = 39;
constexpr u16 CLOCK_MSG_SHIPPED = 794;
constexpr u16 CLOCK_MSG_NOTHING_SHIPPED = 795;

// At hour 12: +20 stamina; then, unless the player is busy (flags & $0430, bit 11, or action 15-19,
// 23, 24), w_player_scene_kind = rng_range(3) and flags |= $0404.
void clock_event_noon(u8* wram, CpuRegs* cpu);
// At hour 17 on the farm maps 0-3: w_mode = 0, word 0 |= $0400, the visitor spawned in slot 6
// (group 0, script 38), then clock_notice_5pm.
void clock_event_5pm(u8* wram, CpuRegs* cpu);
// Once the visitor has arrived (word 0 bit 11) and no interaction runs: message 794 (795 when
// nothing was shipped today), the visitor leaves (script 39) and word 0 bit 10 is cleared.
void clock_notice_5pm(u8* wram, CpuRegs* cpu);
