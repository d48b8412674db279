// Fuzz target: BPS patches. The footer's CRCs are made right for the input, so that the fuzzer gets
// past the checksum checks into the header numbers and the actions.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/rom/crc32.h"
#include "host/rom/patch.h"

static void put_le32(u8* p, u32 v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(v >> (8 * i));
}

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    static u8 source[1024];
    static bool ready = false;
    if (!ready) {
        for (u32 i = 0; i < sizeof source; ++i) source[i] = static_cast<u8>(i * 13 + 7);
        ready = true;
    }
    if (size < 1) return 0;
    const bool fix_crcs = (data[0] & 1) != 0;
    std::vector<u8> patch(data + 1, data + size);
    if (fix_crcs && patch.size() >= 16) {
        put_le32(&patch[patch.size() - 12], crc32_compute(source, sizeof source));
        put_le32(&patch[patch.size() - 4], crc32_compute(patch.data(), patch.size() - 4));
    }
    PatchImage image{static_cast<u8*>(std::malloc(sizeof source)), sizeof source};
    std::memcpy(image.data, source, sizeof source);
    const char* err = bps_apply(&image, patch.data(), patch.size());
    if (err != nullptr && (image.size != sizeof source || std::memcmp(image.data, source, sizeof source) != 0))
        std::abort();  // a refused patch must leave the image as it was
    std::free(image.data);
    return 0;
}
