// The standard CRC-32 (reflected polynomial 0xEDB88320, start value all ones, result complemented),
// as ZIP and PNG use it. It identifies ROM images, ties save states to their image and checks BPS
// patches.
#pragma once

#include "base/types.h"

u32 crc32_compute(const u8* data, u64 size);
// Continues a CRC over more bytes: crc32_update(crc32_update(0, a), b) == CRC of a then b.
u32 crc32_update(u32 crc, const u8* data, u64 size);
