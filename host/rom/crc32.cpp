#include "host/rom/crc32.h"

#include <zlib.h>

u32 crc32_update(u32 crc, const u8* data, u64 size) {
    // zlib's CRC-32 is the same one; it takes at most 4 GiB - 1 bytes at a time.
    uLong c = crc;
    while (size > 0) {
        const uInt n = size < 0x40000000u ? static_cast<uInt>(size) : 0x40000000u;
        c = crc32(c, data, n);
        data += n;
        size -= n;
    }
    return static_cast<u32>(c);
}

u32 crc32_compute(const u8* data, u64 size) {
    return crc32_update(0, data, size);
}
