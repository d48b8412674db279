// Script instructions that set the game's state: the clock and the hour, and single bits of the
// event flag words.
#include "game/farm/events.h"
#include "game/world/actor.h"

namespace {

constexpr u8 CLOCK_RUNS = 0x01;             // w_clock_state low byte: running, nothing pending
constexpr u16 EVENT1_CLOCK_STOPPED = 0x0001;  // w_event_flags word 1 bit 0
constexpr u16 EVENT1_TILE_PROPS_OFF = 0x0008; // word 1 bit 3: the tile probes see nothing
constexpr u16 EVENT3_BIT15 = 0x8000;
constexpr u16 STATE_CLOCK_SHOWN = 0x0020;   // w_state_flags bit 5

void ascr_state_flags(u8* wram, u16 set, u16 clear) {
    wram_wr16(wram, w_state_flags, static_cast<u16>((wram_rd16(wram, w_state_flags) | set) & ~clear));
}

}  // namespace

void ascr_op_clock_run(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    wram_wr8(wram, w_clock_state, CLOCK_RUNS);
    event_clear(wram, cpu, 1, EVENT1_CLOCK_STOPPED);
    ascr_state_flags(wram, STATE_CLOCK_SHOWN, 0);
}

void ascr_op_clock_stop(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    wram_wr8(wram, w_clock_state, 0);
    event_set(wram, cpu, 1, EVENT1_CLOCK_STOPPED);
    ascr_state_flags(wram, 0, STATE_CLOCK_SHOWN);
}

void ascr_op_set_hour(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    wram_wr8(wram, w_hour, ascr_take_byte(wram, cpu));
}

void ascr_op_flag5c_set(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    event_set(wram, cpu, 1, EVENT1_TILE_PROPS_OFF);
}

void ascr_op_flag5c_clear(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    event_clear(wram, cpu, 1, EVENT1_TILE_PROPS_OFF);
}

void ascr_op_flag60_bit15(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    event_set(wram, cpu, 3, EVENT3_BIT15);
}
