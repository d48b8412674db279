// Fuzz target: the state file's header and the whole-file check.
#include <cstdlib>
#include <cstring>

#include "host/rom/state_file.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    StateFileHeader h;
    // Checked against the CRC and payload size the input itself claims, so inputs can pass.
    u32 crc = 0;
    u64 payload = 0;
    if (size >= 16) {
        crc = static_cast<u32>(data[8]) | (static_cast<u32>(data[9]) << 8) | (static_cast<u32>(data[10]) << 16) |
              (static_cast<u32>(data[11]) << 24);
        payload = size - STATE_HEADER_SIZE;
    }
    if (state_file_check(data, size, crc, payload, &h)) {
        u8 again[STATE_HEADER_SIZE];
        state_header_encode(&h, again);
        again[25] = data[25];  // the reserved byte is not kept
        if (std::memcmp(again, data, STATE_HEADER_SIZE) != 0) std::abort();
    }
    return 0;
}
