// The console's memory bus as the machine sees it: the 24-bit full bus that DMA uses, the B bus
// ($2100-$21FF) with the work-RAM port, the CPU's own registers $4200-$421F and the sound ports.
//
// One machine exists per process: the I/O, CPU-register and port operations act on `mach_current`;
// the full-bus and B-bus operations take the machine as an argument.
#pragma once

#include "base/types.h"

struct Machine;

// The host's ROM image and battery RAM as the bus sees them (set by mach_create and mach_reset).
// bus_sram may be null (no battery RAM); bus_sram_size is a power of two.
extern const u8* bus_rom;
extern u32 bus_rom_size;
extern u8* bus_sram;
extern u32 bus_sram_size;

// Set to 1 at the end of every drawn frame; $4210 returns it in bit 7 and clears it.
extern u8 bus_nmi_flag;
// The last value written to $420C; the frame driver re-arms HDMA from it at every frame start.
extern u8 bus_hdmaen;
// Joypad words of pads 1 and 2 in the JOY_ bit layout.
extern u16 bus_joypads[2];
// Sound-unit clocks run by port reads since the last frame.
extern i32 apu_frame_cycles;
// Sound-unit clocks run since start by port reads and by the frame's catch-up; never cleared.
extern u64 apu_total_cycles;
// What a port read calls once a frame's worth of clocks has been polled (the host's sound-wait hook).
extern void (*bus_apu_wait_hook)();

// Who is writing the B bus now (the picture processor is handed the same codes, PPU_WRITER_).
constexpr u8 BUS_SOURCE_CPU = 0;
constexpr u8 BUS_SOURCE_DMA = 1;
constexpr u8 BUS_SOURCE_HDMA = 2;
constexpr u8 BUS_SOURCE_REPLAY = 3;
extern u8 bus_source_tag;

// Sound-unit clocks of polling after which a port read forces a frame.
constexpr i32 APU_FRAME_CYCLES = 17038;

// The joypad word's bits.
constexpr u16 JOY_B = 0x8000;
constexpr u16 JOY_Y = 0x4000;
constexpr u16 JOY_SELECT = 0x2000;
constexpr u16 JOY_START = 0x1000;
constexpr u16 JOY_UP = 0x0800;
constexpr u16 JOY_DOWN = 0x0400;
constexpr u16 JOY_LEFT = 0x0200;
constexpr u16 JOY_RIGHT = 0x0100;
constexpr u16 JOY_A = 0x0080;
constexpr u16 JOY_X = 0x0040;
constexpr u16 JOY_L = 0x0020;
constexpr u16 JOY_R = 0x0010;

// Full bus (DMA's view): the sound-to-CPU ports are read without stepping the sound unit.
u8 bus_read24(Machine* m, u32 addr);
void bus_write24(Machine* m, u32 addr, u8 v);

// B bus, register number $00-$FF for $2100-$21FF.
u8 bus_b_read(Machine* m, u8 reg);
void bus_b_write(Machine* m, u8 reg, u8 v);

// Bank-0 I/O of the process's machine: $2100-$21FF, $4200-$421F, $4300-$437F; anything else reads 0.
u8 bus_io_read(u16 addr);
void bus_io_write(u16 addr, u8 v);

// CPU registers $4200-$421F.
u8 bus_cpureg_read(u16 addr);
void bus_cpureg_write(u16 addr, u8 v);

// A sound-port read made by translated code: runs the sound unit 4 clocks, may run the sound-wait
// hook, then returns the sound-to-CPU port (addr & 3).
u8 bus_apu_port_read(u32 addr);
// Passes v to the CPU-to-sound port (addr & 3) at once, without stepping the sound unit.
void bus_apu_port_write(u32 addr, u8 v);

u8 bus_nmi_enabled();
void bus_set_joypads(u16 pad1, u16 pad2);

// Puts the bus's process-wide values back to their start-up state (ROM and battery RAM detached,
// total clock count 0, no hook). Used when a test or a tool starts over.
void bus_globals_reset();
