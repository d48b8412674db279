// IPS patches: records of (3-byte offset, 2-byte length, data) or runs of one byte, ended by "EOF",
// optionally followed by a 3-byte length to which the image is cut.
#include <cstdlib>
#include <cstring>

#include "host/rom/patch.h"

static constexpr u32 IPS_EOF = 0x454F46;  // the letters "EOF"

static u32 be24(const u8* p) {
    return (static_cast<u32>(p[0]) << 16) | (static_cast<u32>(p[1]) << 8) | p[2];
}

static u32 be16(const u8* p) {
    return (static_cast<u32>(p[0]) << 8) | p[1];
}

// Makes the image at least `end` bytes long; new bytes are 0.
static const char* grow_to(PatchImage* image, u64 end) {
    // Never shrinks; on failure realloc leaves image->data valid and unchanged.
    if (end <= image->size) return nullptr;
    // Checked before realloc: offset 0xFFFFFF plus a 0xFFFF-byte run would need 16,842,750 bytes.
    if (end > PATCH_IMAGE_MAX) return "the ROM would be too big";
    u8* bigger = static_cast<u8*>(std::realloc(image->data, end));
    if (bigger == nullptr) return "the ROM would be too big";
    std::memset(bigger + image->size, 0, end - image->size);
    image->data = bigger;
    image->size = end;
    return nullptr;
}

const char* ips_apply(PatchImage* image, const u8* patch, u64 size, bool header) {
    // With header, every offset and the cut length move back 512 bytes; a record that then starts
    // before 0 is skipped whole.
    const i64 shift = header ? -512 : 0;
    // Eight bytes are "PATCH" plus "EOF", the shortest patch accepted.
    if (size < 8 || std::memcmp(patch, "PATCH", 5) != 0) return "not an IPS patch";
    u64 pos = 5;
    for (;;) {
        // size - pos never underflows, because every step checks the bytes it takes before moving
        // pos.
        if (size - pos < 3) return "the patch ends too soon";
        const u32 offset = be24(patch + pos);
        // An offset equal to the EOF marker is read as the end, never as a record.
        if (offset == IPS_EOF) {
            pos += 3;
            // Fewer than 3 bytes after the marker means no cut; bytes beyond those 3 are ignored.
            if (size - pos >= 3) {
                const i64 cut = static_cast<i64>(be24(patch + pos)) + shift;
                // The cut only shrinks the image and never to 0; the memory stays allocated and
                // only size changes.
                if (cut > 0 && static_cast<u64>(cut) < image->size) image->size = static_cast<u64>(cut);
            }
            return nullptr;
        }
        if (size - pos < 5) return "the patch ends too soon";
        const u32 len = be16(patch + pos + 3);
        pos += 5;
        const i64 target = static_cast<i64>(offset) + shift;
        // Length 0 marks a run record: a 2-byte count and one fill byte follow.
        if (len != 0) {
            if (size - pos < len) return "the patch ends too soon";
            // Data of a record before the image start is still consumed so the next record is read
            // at the right place.
            if (target >= 0) {
                const u64 at = static_cast<u64>(target);
                if (const char* err = grow_to(image, at + len)) return err;
                std::memcpy(image->data + at, patch + pos, len);
            }
            pos += len;
        } else {
            if (size - pos < 3) return "the patch ends too soon";
            const u32 count = be16(patch + pos);
            const u8 fill = patch[pos + 2];
            pos += 3;
            if (target >= 0) {
                const u64 at = static_cast<u64>(target);
                if (const char* err = grow_to(image, at + count)) return err;
                // A zero count writes no byte, but grow_to above may still have grown the image to
                // the offset.
                if (count > 0) std::memset(image->data + at, fill, count);
            }
        }
    }
}
