// The machine state serialiser's cursor. One walk over the machine serves three purposes, chosen by
// the cursor: measuring the size (no buffer), writing the state (loading = 0) and reading it back
// (loading = 1). Every part passes its fields through the cursor's copy routine in a fixed order.
//
// Numbers travel little-endian and every field is passed explicitly through the typed helpers below
// (never a raw copy of a record), so the layout does not depend on the compiler.
#pragma once

#include "base/types.h"

struct SnapCursor;
using SnapCopy = void (*)(SnapCursor* cur, void* object, u64 len);

struct SnapCursor {
    SnapCopy copy;
    u8* buffer;      // null when only measuring
    u64 pos;
    u64 capacity;
    u8 loading;      // 1: buffer -> machine; 0: machine -> buffer
    u8 overflow;     // a piece did not fit
};

// The copy routine put into every cursor: without a buffer it only counts; a piece that does not fit
// sets `overflow`, is skipped and leaves `pos` where it was.
void snap_copy(SnapCursor* cur, void* object, u64 len);

// A cursor for measuring, saving or loading.
SnapCursor snap_cursor_measure();
SnapCursor snap_cursor_save(u8* buffer, u64 capacity);
SnapCursor snap_cursor_load(const u8* buffer, u64 size);

// Typed pieces, each one piece through the cursor's copy routine, little-endian.
void snap_bytes(SnapCursor* cur, void* bytes, u64 len);
void snap_u8(SnapCursor* cur, u8& v);
void snap_i8(SnapCursor* cur, i8& v);
void snap_u16(SnapCursor* cur, u16& v);
void snap_i16(SnapCursor* cur, i16& v);
void snap_u32(SnapCursor* cur, u32& v);
void snap_i32(SnapCursor* cur, i32& v);
void snap_u64(SnapCursor* cur, u64& v);
// `len` filler bytes: written as zeros, skipped when loading.
void snap_pad(SnapCursor* cur, u64 len);

// --- the machine state ---------------------------------------------------------------------------
//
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
