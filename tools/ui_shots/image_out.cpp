/*
 * Turns a ShotImage of 0xAARRGGBB pixels into picture files and drops the alpha byte in both
 * formats. The PPM writer streams a P6 header and three bytes per pixel straight to the file. The
 * PNG writer builds the whole file in memory first: the signature, an IHDR chunk, one
 * zlib-compressed IDAT chunk holding filtered rows of enlarged pixels, and an empty IEND chunk.
 * Both writers return false when the file cannot be opened or closed, and the PNG writer also
 * returns false when compression or the write fails.
 */
#include "tools/ui_shots/image_out.h"

#include <cstdio>
#include <zlib.h>

ShotImage shot_image(i32 width, i32 height, u32 fill) {
    // The width is widened to size_t before multiplying, so the pixel count is computed outside
    // i32 range.
    return {width, height, std::vector<u32>(static_cast<size_t>(width) * height, fill)};
}

bool shot_write_ppm(const std::string& path, const ShotImage& img) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    // P6 is the binary RGB form, so every pixel that follows takes exactly three bytes, red first.
    std::fprintf(f, "P6\n%d %d\n255\n", img.width, img.height);
    for (u32 p : img.pixels) {
        const u8 rgb[3] = {static_cast<u8>(p >> 16), static_cast<u8>(p >> 8), static_cast<u8>(p)};
        std::fwrite(rgb, 1, 3, f);
    }
    return std::fclose(f) == 0;
}

namespace {

void put_be32(std::vector<u8>& out, u32 v) {
    out.push_back(static_cast<u8>(v >> 24));
    out.push_back(static_cast<u8>(v >> 16));
    out.push_back(static_cast<u8>(v >> 8));
    out.push_back(static_cast<u8>(v));
}

// The length field counts only the data, but the CRC covers the four type bytes plus the data;
// `start` marks the position just after the length, so it is left out of the CRC.
void put_chunk(std::vector<u8>& out, const char* type, const std::vector<u8>& data) {
    put_be32(out, static_cast<u32>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const u32 crc = static_cast<u32>(
        crc32(0, out.data() + start, static_cast<uInt>(out.size() - start)));
    put_be32(out, crc);
}

}  // namespace

bool shot_write_png(const std::string& path, const ShotImage& img, i32 scale) {
    // Any scale below 1 is treated as 1, so the size products below stay positive.
    if (scale < 1) scale = 1;
    const u32 w = static_cast<u32>(img.width * scale), h = static_cast<u32>(img.height * scale);
    std::vector<u8> raw;
    raw.reserve(static_cast<size_t>(h) * (w * 3 + 1));
    for (u32 y = 0; y < h; ++y) {
        // Each PNG row opens with its filter byte, and 0 means no filter, so each row holds 1 + w
        // * 3 bytes, which matches the reserve above.
        raw.push_back(0);
        for (u32 x = 0; x < w; ++x) {
            // Integer division repeats each source pixel: with scale 2, output pixel (5, 3) reads
            // source pixel (2, 1).
            const u32 p = img.pixels[static_cast<size_t>(y / scale) * img.width + x / scale];
            raw.push_back(static_cast<u8>(p >> 16));
            raw.push_back(static_cast<u8>(p >> 8));
            raw.push_back(static_cast<u8>(p));
        }
    }
    // compressBound gives the worst-case size, and compress2 then shrinks packed_size to the real
    // length, which the resize keeps.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<u8> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
        return false;
    packed.resize(packed_size);

    std::vector<u8> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<u8> ihdr;
    put_be32(ihdr, w);
    put_be32(ihdr, h);
    // The fields are bit depth 8, colour type 2 (truecolour without alpha), then compression,
    // filter and interlace methods, all 0.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    put_chunk(png, "IHDR", ihdr);
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", {});
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // The file is closed even after a short write, and only a full write plus a good close counts
    // as success.
    return std::fclose(f) == 0 && ok;
}
