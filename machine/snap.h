// The machine state: the machine's own block and each part's block, written and read through the
// state cursor (snap/cursor.h).
#pragma once

#include "snap/cursor.h"

// A machine state is the work RAM and the CPU-side registers of the bus (the machine block,
// 131,097 bytes), then the picture processor's block, the DMA controller's block and the sound
// unit's blocks, each written by its own part. The CPU register record is not part of it.
//
// Machine block, little-endian:
//   0       131,072  work RAM ($7E:0000-$7F:FFFF)
//   131,072 4        wram_port_addr
//   131,076 1        nmi_enable      131,077 1  hirq_enable    131,078 1  virq_enable
//   131,079 1        autojoy_enable  131,080 2  htime          131,082 2  vtime
//   131,084 1        mul_a           131,085 2  mul_div_result 131,087 2  dividend
//   131,089 2        quotient        131,091 1  bus_nmi_flag   131,092 4  apu_frame_cycles (i32)
//   131,096 1        bus_hdmaen
constexpr u64 SNAP_MACHINE_BLOCK_BYTES = 131097;

// Walks the process's machine through the cursor.
void snap_machine(SnapCursor* cur);
// The size of a machine state in bytes.
u64 snap_size();
// Writes the state; true when all of it fit (a larger buffer is fine; its tail is left alone).
bool snap_save(u8* buffer, u64 capacity);
// Takes a state back; a buffer whose size is not exactly snap_size() is refused before anything
// changes.
bool snap_load(const u8* buffer, u64 size);
