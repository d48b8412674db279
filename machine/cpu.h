// The emulated CPU's register record and the shape of a translated routine.
#pragma once

#include <cstddef>

#include "base/types.h"

// Status bits of CpuRegs::p, in the console's layout.
constexpr u8 CPU_P_C = 0x01;
constexpr u8 CPU_P_I = 0x04;
constexpr u8 CPU_P_D = 0x08;
constexpr u8 CPU_P_X = 0x10;  // 8-bit index registers
constexpr u8 CPU_P_M = 0x20;  // 8-bit accumulator

// One record for the whole process; every translated routine takes it as its second argument.
// Zero, overflow and the other transient flags are computed and tested locally by the routines;
// carry and negative live across calls (a routine returns a result in them).
struct CpuRegs {
    u16 a;       // accumulator C; 8-bit code changes only the low byte
    u16 x;
    u16 y;
    u8 flag_c;   // 0 or 1
    u8 flag_n;   // 0 or 1
    u8 db;       // data bank
    u16 d;       // direct-page register
    u16 s;       // stack pointer
    u8 pb;       // program bank of the running routine
    u8 p;        // status image (CPU_P_ bits)
};
static_assert(sizeof(CpuRegs) == 16);
static_assert(offsetof(CpuRegs, a) == 0 && offsetof(CpuRegs, x) == 2 && offsetof(CpuRegs, y) == 4);
static_assert(offsetof(CpuRegs, flag_c) == 6 && offsetof(CpuRegs, flag_n) == 7);
static_assert(offsetof(CpuRegs, db) == 8 && offsetof(CpuRegs, d) == 10 && offsetof(CpuRegs, s) == 12);
static_assert(offsetof(CpuRegs, pb) == 14 && offsetof(CpuRegs, p) == 15);

// Every translated routine: work RAM and the register record in, nothing out.
using RcRoutine = void (*)(u8* wram, CpuRegs* cpu);
