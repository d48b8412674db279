#include "host/rom/crc32.h"

#include <array>

static constexpr std::array<u32, 256> crc32_make_table() {
    std::array<u32, 256> table{};
    for (u32 i = 0; i < 256; ++i) {
        u32 c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[i] = c;
    }
    return table;
}

static constexpr std::array<u32, 256> CRC32_TABLE = crc32_make_table();

u32 crc32_update(u32 crc, const u8* data, u64 size) {
    u32 c = ~crc;
    for (u64 i = 0; i < size; ++i) c = CRC32_TABLE[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return ~c;
}

u32 crc32_compute(const u8* data, u64 size) {
    return crc32_update(0, data, size);
}
