// Writing pictures of the host's canvas as PPM and as (optionally enlarged) PNG files.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

struct ShotImage {
    i32 width;
    i32 height;
    std::vector<u32> pixels;  // 0xAARRGGBB; alpha is ignored when written
};

ShotImage shot_image(i32 width, i32 height, u32 fill);
bool shot_write_ppm(const std::string& path, const ShotImage& img);
// Each pixel becomes a scale x scale block.
bool shot_write_png(const std::string& path, const ShotImage& img, i32 scale);
