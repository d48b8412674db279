// The state cursor that the machine and each of its parts walk their fields through. One walk serves
// three purposes, chosen by the cursor: measuring the size (no buffer), writing the state
// (loading = 0) and reading it back (loading = 1). Every part passes its fields through the cursor's
// copy routine in a fixed order.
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
