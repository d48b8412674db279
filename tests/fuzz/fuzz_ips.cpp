// Fuzz target: IPS patches against a small image.
#include <cstdlib>
#include <cstring>

#include "host/rom/patch.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the copier-header rule; the rest is the patch.
    const bool header = (data[0] & 1) != 0;
    PatchImage image{static_cast<u8*>(std::malloc(4096)), 4096};
    std::memset(image.data, 0x5A, image.size);
    ips_apply(&image, data + 1, size - 1, header);
    if (image.size > PATCH_IMAGE_MAX) std::abort();
    std::free(image.data);
    return 0;
}
