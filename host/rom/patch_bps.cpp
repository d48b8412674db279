// BPS patches: "BPS1", the source, target and metadata sizes, the metadata, then actions that build
// the target from the source, the patch's own bytes and the target written so far; a footer of
// three CRC-32s (source, target, patch) ends the file.
#include <cstdlib>
#include <cstring>

#include "host/rom/crc32.h"
#include "host/rom/patch.h"

static constexpr const char* DAMAGED = "the patch is damaged";

static u32 le32(const u8* p) {
    return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
           (static_cast<u32>(p[3]) << 24);
}

struct BpsReader {
    const u8* patch;
    u64 pos;
    u64 end;   // where the footer starts
};

// One of the format's variable-length numbers; false when it runs past the end or past 64 bits.
static bool read_number(BpsReader* r, u64* out) {
    u64 data = 0;
    u64 shift = 1;
    for (int i = 0; i < 10; ++i) {
        if (r->pos >= r->end) return false;
        const u8 x = r->patch[r->pos++];
        const u64 part = static_cast<u64>(x & 0x7F);
        if (part != 0 && part > (UINT64_MAX - data) / shift) return false;
        data += part * shift;
        if (x & 0x80) {
            *out = data;
            return true;
        }
        if (shift > (UINT64_MAX >> 7)) return false;
        shift <<= 7;
        if (data > UINT64_MAX - shift) return false;
        data += shift;
    }
    return false;
}

// Moves a copy offset by the signed amount the patch gives (bit 0 the sign); false when the result
// would leave 0..limit.
static bool move_offset(u64* offset, u64 amount, u64 limit) {
    const u64 by = amount >> 1;
    if (amount & 1) {
        if (by > *offset) return false;
        *offset -= by;
    } else {
        if (by > limit || *offset > limit - by) return false;
        *offset += by;
    }
    return true;
}

const char* bps_apply(PatchImage* image, const u8* patch, u64 size) {
    if (size < 16 || std::memcmp(patch, "BPS1", 4) != 0) return "not a BPS patch";
    if (crc32_compute(patch, size - 4) != le32(patch + size - 4)) return "the patch file is damaged";
    if (crc32_compute(image->data, image->size) != le32(patch + size - 12))
        return "it was made for another ROM (or another mod changed it first)";

    BpsReader r{patch, 4, size - 12};
    u64 source_size, target_size, meta_size;
    if (!read_number(&r, &source_size) || !read_number(&r, &target_size) || !read_number(&r, &meta_size))
        return DAMAGED;
    if (source_size != image->size || target_size > PATCH_IMAGE_MAX) return DAMAGED;
    if (meta_size > r.end - r.pos) return DAMAGED;
    r.pos += meta_size;

    u8* target = static_cast<u8*>(std::calloc(target_size > 0 ? target_size : 1, 1));
    if (target == nullptr) return "out of memory";
    const u8* source = image->data;
    u64 out = 0;
    u64 source_rel = 0;
    u64 target_rel = 0;
    const char* err = nullptr;
    while (r.pos < r.end) {
        u64 action;
        if (!read_number(&r, &action)) {
            err = DAMAGED;
            break;
        }
        const u64 kind = action & 3;
        const u64 len = (action >> 2) + 1;
        if (len > target_size - out) {
            err = DAMAGED;
            break;
        }
        if (kind == 0) {  // source read: the source's bytes at the output position
            if (out > source_size || len > source_size - out) {
                err = DAMAGED;
                break;
            }
            std::memcpy(target + out, source + out, len);
            out += len;
        } else if (kind == 1) {  // target read: the patch's own bytes
            if (len > r.end - r.pos) {
                err = DAMAGED;
                break;
            }
            std::memcpy(target + out, patch + r.pos, len);
            r.pos += len;
            out += len;
        } else {
            u64 amount;
            if (!read_number(&r, &amount)) {
                err = DAMAGED;
                break;
            }
            if (kind == 2) {  // source copy: from anywhere in the source
                if (!move_offset(&source_rel, amount, source_size) || len > source_size - source_rel) {
                    err = DAMAGED;
                    break;
                }
                std::memcpy(target + out, source + source_rel, len);
                source_rel += len;
                out += len;
            } else {  // target copy: from the output already written, byte by byte (runs may overlap)
                if (!move_offset(&target_rel, amount, out) || target_rel >= out) {
                    err = DAMAGED;
                    break;
                }
                for (u64 i = 0; i < len; ++i) target[out++] = target[target_rel++];
            }
        }
    }
    if (err == nullptr && (out != target_size || crc32_compute(target, target_size) != le32(patch + size - 8)))
        err = "the result is not what the patch expects";
    if (err != nullptr) {
        std::free(target);
        return err;
    }
    std::free(image->data);
    image->data = target;
    image->size = target_size;
    return nullptr;
}
