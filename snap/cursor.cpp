/*
 * Gives every cursor the same copy routine, snap_copy, and builds the typed helpers on it: numbers
 * are staged in a little-endian byte array and passed to cur->copy, so measuring, saving and
 * loading differ only in the cursor's fields. Nothing clears `overflow`, and a later piece that
 * still fits is copied, so a caller checks the flag once after the walk.
 */
#include "snap/cursor.h"

#include <cstring>

void snap_copy(SnapCursor* cur, void* object, u64 len) {
    if (cur->buffer == nullptr) {
        cur->pos += len;
        return;
    }
    // Example: capacity 10, pos 8, len 4 gives 12 > 10, so nothing is copied and pos stays at 8.
    if (cur->pos + len > cur->capacity) {
        cur->overflow = 1;
        return;
    }
    if (cur->loading)
        std::memcpy(object, cur->buffer + cur->pos, len);
    else
        std::memcpy(cur->buffer + cur->pos, object, len);
    cur->pos += len;
}

SnapCursor snap_cursor_measure() {
    return SnapCursor{snap_copy, nullptr, 0, 0, 0, 0};
}

SnapCursor snap_cursor_save(u8* buffer, u64 capacity) {
    return SnapCursor{snap_copy, buffer, 0, capacity, 0, 0};
}

SnapCursor snap_cursor_load(const u8* buffer, u64 size) {
    // Loading only reads the buffer.
    return SnapCursor{snap_copy, const_cast<u8*>(buffer), 0, size, 1, 0};
}

void snap_bytes(SnapCursor* cur, void* bytes, u64 len) {
    cur->copy(cur, bytes, len);
}

// A number of `n` bytes through a little-endian staging buffer.
static u64 snap_number(SnapCursor* cur, u64 value, int n) {
    u8 le[8];
    for (int i = 0; i < n; ++i) le[i] = static_cast<u8>(value >> (8 * i));
    cur->copy(cur, le, static_cast<u64>(n));
    // Saving returns the value unchanged; loading rebuilds it from the bytes copy put into le.
    if (!cur->loading) return value;
    u64 out = 0;
    for (int i = 0; i < n; ++i) out |= static_cast<u64>(le[i]) << (8 * i);
    return out;
}

void snap_u8(SnapCursor* cur, u8& v) { v = static_cast<u8>(snap_number(cur, v, 1)); }
void snap_i8(SnapCursor* cur, i8& v) { v = static_cast<i8>(snap_number(cur, static_cast<u8>(v), 1)); }
void snap_u16(SnapCursor* cur, u16& v) { v = static_cast<u16>(snap_number(cur, v, 2)); }
void snap_i16(SnapCursor* cur, i16& v) { v = static_cast<i16>(snap_number(cur, static_cast<u16>(v), 2)); }
void snap_u32(SnapCursor* cur, u32& v) { v = static_cast<u32>(snap_number(cur, v, 4)); }
void snap_i32(SnapCursor* cur, i32& v) { v = static_cast<i32>(snap_number(cur, static_cast<u32>(v), 4)); }
void snap_u64(SnapCursor* cur, u64& v) { v = snap_number(cur, v, 8); }

void snap_pad(SnapCursor* cur, u64 len) {
    // When loading, the bytes read land in this scratch array and are dropped.
    u8 zeros[64] = {};
    while (len > 0) {
        const u64 n = len < sizeof zeros ? len : sizeof zeros;
        cur->copy(cur, zeros, n);
        len -= n;
    }
}
