// The output kernels in vector registers give the plain kernels' pixels: colour math for every
// operation, brightness and run length (the tails after the last whole group of pixels included),
// and the colours of a run without colour math.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "ppu/internal.h"

TEST(PpuMathRun, VectorKernelsMatchThePlainOne) {
    std::mt19937 rng(17);
    PpuState* ppu = ppu_create();
    ASSERT_NE(ppu, nullptr);
    std::vector<u16> main(300), sub(300);
    u32 split[256], rgb[256], math[256];
    for (i32 i = 0; i < 256; ++i) {
        const u32 c = rng() & 0x7FFF;
        split[i] = ((c >> 10) & 31) | ((c >> 5) & 31) << 8 | (c & 31) << 16;
        rgb[i] = rng() & 0xFFFFFF;
        math[i] = (rng() & 1) ? ~0u : 0;
    }
    // Keys with a backdrop (low byte 0) now and then on both screens.
    for (u16& k : main) k = static_cast<u16>((rng() & 3) == 0 ? rng() & 0xFF00 : rng());
    for (u16& k : sub) k = static_cast<u16>((rng() & 3) == 0 ? rng() & 0xFF00 : rng());
    const PpuMathKernel plain = ppu_math_kernel_at(0);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(ppu_math_kernel(), nullptr);

    for (i32 level = 1; level <= 2; ++level) {
        const PpuMathKernel kernel = ppu_math_kernel_at(level);
        if (kernel == nullptr) continue;  // not on this CPU
        for (u8 brightness : {15, 9, 1, 0}) {
            ppu_lut_build_brightness(ppu, brightness);
            for (u32 opts = 0; opts < 16; ++opts) {
                const u32 cd = rng() & 0x7FFF;
                const PpuMathRun run{main.data() + (opts & 3),
                                     (opts & 1) ? sub.data() : nullptr,
                                     split,
                                     rgb,
                                     math,
                                     ppu->color_lut,
                                     ((cd >> 10) & 31) | ((cd >> 5) & 31) << 8 | (cd & 31) << 16,
                                     (opts & 2) ? 0x1F1F1Fu : 0u,
                                     brightness,
                                     (opts & 4) != 0,
                                     (opts & 8) != 0};
                for (i32 n : {0, 1, 3, 7, 9, 256, 293}) {
                    std::vector<u32> want(static_cast<size_t>(n) + 1, 0xDEADBEEF), got = want;
                    plain(run, want.data(), n);
                    kernel(run, got.data(), n);
                    ASSERT_EQ(got, want) << "level " << level << " brightness " << int{brightness} << " options "
                                         << opts << " pixels " << n;
                }
            }
        }
    }
    const PpuColourKernel colours = ppu_colour_kernel_at(2);
    if (colours != nullptr) {
        for (i32 n : {0, 5, 8, 293}) {
            std::vector<u32> want(static_cast<size_t>(n) + 1, 0xDEADBEEF), got = want;
            ppu_colour_kernel_at(0)(main.data() + 1, rgb, want.data(), n);
            colours(main.data() + 1, rgb, got.data(), n);
            ASSERT_EQ(got, want) << "pixels " << n;
        }
    }
    ppu_free(ppu);
}
