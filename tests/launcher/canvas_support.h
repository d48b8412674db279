// A canvas for pixel tests: a buffer with guard pixels on both sides that must never change.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "host/launcher/ui_canvas.h"

constexpr u32 TEST_BG = 0xFF102030;
constexpr u32 TEST_GUARD = 0xFEEDBEEF;
constexpr i32 TEST_GUARD_PIXELS = 64;

struct TestCanvas {
    i32 width;
    i32 height;
    std::vector<u32> store;

    TestCanvas(i32 w, i32 h)
        : width(w), height(h),
          store(static_cast<size_t>(w) * h + 2 * TEST_GUARD_PIXELS, TEST_GUARD) {
        std::fill(store.begin() + TEST_GUARD_PIXELS, store.end() - TEST_GUARD_PIXELS, TEST_BG);
        ui_set_target(pixels(), w, h);
    }
    u32* pixels() { return store.data() + TEST_GUARD_PIXELS; }
    u32 at(i32 x, i32 y) const {
        return store[TEST_GUARD_PIXELS + static_cast<size_t>(y) * width + x];
    }
    bool guards_intact() const {
        for (i32 i = 0; i < TEST_GUARD_PIXELS; ++i)
            if (store[i] != TEST_GUARD || store[store.size() - 1 - i] != TEST_GUARD) return false;
        return true;
    }
    i32 count(u32 colour) const {
        i32 n = 0;
        for (i32 y = 0; y < height; ++y)
            for (i32 x = 0; x < width; ++x) n += at(x, y) == colour;
        return n;
    }
    // Pixels that are no longer the background.
    i32 drawn() const { return width * height - count(TEST_BG); }
};
