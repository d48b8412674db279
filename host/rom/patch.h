// ROM patches: the IPS format (with its truncation extension) and the BPS format, applied to an
// image in memory. Every offset, length and number of a patch is checked against the buffers; a
// malformed patch gives its reason and the caller drops the copy it was applied to.
#pragma once

#include "base/types.h"

// The largest image a patch may produce, and the largest patch file read.
constexpr u64 PATCH_IMAGE_MAX = 8 * 1024 * 1024;
constexpr u64 PATCH_FILE_MAX = 16 * 1024 * 1024;

// An image being patched: bytes taken with the C allocator.
struct PatchImage {
    u8* data;
    u64 size;
};

// Applies an IPS patch. With `header`, the patch's offsets count a 512-byte copier header that the
// image does not have. Null on success, else the reason (English). On failure the image may hold a
// part of the patch: apply patches to a copy.
const char* ips_apply(PatchImage* image, const u8* patch, u64 size, bool header);

// Applies a BPS patch: the image must be the patch's source; on success it is replaced by the
// target. Null on success, else the reason (English); the image is then unchanged.
const char* bps_apply(PatchImage* image, const u8* patch, u64 size);
