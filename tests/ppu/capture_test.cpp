// The capture of finished lines at 1-4 times the size and the layer exports.
#include <vector>

#include "tests/ppu/ppu_fixture.h"
#include "tests/support/ppu_scene.h"

namespace {

using PpuCaptureTest = PpuTest;

TEST_F(PpuCaptureTest, SettingsAreChecked) {
    std::vector<u32> buf(800 * 4 * 240 * 4);
    const u64 size = buf.size() * 4;
    EXPECT_EQ(ppu_set_capture(ppu, buf.data(), size, 256 * 2 * 4, 256, 224, 2), 1);
    EXPECT_EQ(ppu_set_capture(ppu, buf.data(), size, 257 * 4, 257, 224, 1), 0);
    EXPECT_EQ(ppu_set_capture(ppu, buf.data(), size, 256 * 5 * 4, 256, 224, 5), 0);
    EXPECT_EQ(ppu_set_capture(ppu, buf.data(), size, 256 * 2 * 4 - 4, 256, 224, 2), 0);
    EXPECT_EQ(ppu_set_capture(ppu, buf.data(), 256 * 2 * 4 * 2 * 224 - 1, 256 * 2 * 4, 256, 224, 2), 0);
    EXPECT_EQ(ppu_set_capture(ppu, buf.data(), size, 256 * 2 * 4, 256, 241, 2), 0);
    EXPECT_EQ(ppu->capture_scale, 2u);  // refused calls left the capture as it was
    EXPECT_EQ(ppu_set_capture(ppu, nullptr, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(ppu->capture_pixels, nullptr);
}

TEST_F(PpuCaptureTest, LinesAreEnlargedUpToTheHeight) {
    ppu_scene_build(ppu);
    std::vector<u32> cap(256 * 3 * 224 * 3, 0x12345678);
    ASSERT_EQ(ppu_set_capture(ppu, cap.data(), cap.size() * 4, 256 * 3 * 4, 256, 100, 3), 1);
    ppu_scene_render(ppu, frame.data(), PPU_FLAGS_DEFAULT);
    for (i32 row = 0; row < 100; ++row)
        for (i32 x = 0; x < 256; x += 17)
            for (i32 j = 0; j < 3; ++j)
                for (i32 k = 0; k < 3; ++k)
                    ASSERT_EQ(cap[static_cast<size_t>((row * 3 + j) * 768 + x * 3 + k)], px(x, row));
    EXPECT_EQ(cap[static_cast<size_t>(300 * 768)], 0x12345678u);  // line 101 on: untouched
}

TEST_F(PpuCaptureTest, Mode7LinesAreSampledAgain) {
    // The plane is stretched by 2 across: picture column x shows plane column 2x. Texel columns
    // alternate red and green, so at twice the size the second sample across (plane column 2x + 1)
    // differs from the picture pixel, where a plain enlargement would repeat it.
    w16(0x1B, 0x0200);
    w16(0x1E, 0x0100);
    for (i32 i = 0; i < 64; ++i) ppu->vram[i] = static_cast<u16>((1 + (i & 1)) << 8);
    colour(1, bgr(31, 0, 0));
    colour(2, bgr(0, 31, 0));
    w(0x05, 0x07);
    w(0x2C, 0x01);
    w(0x00, 0x0F);
    std::vector<u32> cap(256 * 2 * 224 * 2, 0);
    ASSERT_EQ(ppu_set_capture(ppu, cap.data(), cap.size() * 4, 256 * 2 * 4, 256, 224, 2), 1);
    render();
    const size_t row = static_cast<size_t>(10 * 2) * 512;
    EXPECT_EQ(px(0, 10), ppu_rgb(31, 0, 0));
    EXPECT_EQ(cap[row + 0], ppu_rgb(31, 0, 0));
    EXPECT_EQ(cap[row + 1], ppu_rgb(0, 31, 0));
    EXPECT_EQ(cap[row + 512 + 1], ppu_rgb(0, 31, 0));  // the sub-row below: the same texel row
    // Other modes are enlarged as they are.
    w(0x05, 0x01);
    render();
    EXPECT_EQ(cap[row + 0], cap[row + 1]);
}

TEST_F(PpuCaptureTest, ExportRectsAndRanges) {
    EXPECT_TRUE(ppu_set_export_rect(ppu, 1, -300, 0, 100, 10, 3));
    EXPECT_EQ(ppu->export_rect[1].x0, -272);
    EXPECT_EQ(ppu->export_rect[1].x1, -200);
    EXPECT_EQ(ppu->export_rect[1].flags, 1);
    EXPECT_FALSE(ppu_set_export_rect(ppu, 5, 0, 0, 10, 10, 0));
    EXPECT_FALSE(ppu_set_export_rect(ppu, 0, 600, 0, 10, 10, 0));
    EXPECT_EQ(ppu_set_export_obj_range(ppu, 0, 8), 0);  // no OBJ rectangle yet
    EXPECT_TRUE(ppu_set_export_rect(ppu, 4, 0, 0, 256, 224, 0));
    EXPECT_EQ(ppu->export_rect[4].obj_count, 128);
    EXPECT_EQ(ppu_set_export_obj_range(ppu, 120, 20), 0);
    EXPECT_EQ(ppu_set_export_obj_range(ppu, 120, 8), 1);
    std::vector<u32> buf(256 * 224);
    const u64 size = buf.size() * 4;
    EXPECT_EQ(ppu_set_export_buffer(ppu, 0, buf.data(), 1020, size), 0);
    EXPECT_EQ(ppu_set_export_buffer(ppu, 0, buf.data(), 3204, size), 0);
    EXPECT_EQ(ppu_set_export_buffer(ppu, 0, buf.data(), 1024, 1000), 0);
    EXPECT_EQ(ppu_set_export_buffer(ppu, 0, buf.data(), 1024, size), 1);
    EXPECT_EQ(ppu->export_rows[0], 224u);
    ppu_reset(ppu);  // keeps the buffers, clears the rectangles
    EXPECT_EQ(ppu->export_pixels[0], buf.data());
    EXPECT_EQ(ppu->export_rect[4].x1, 0);
    ppu_clear_exports(ppu);
    EXPECT_EQ(ppu->export_pixels[0], nullptr);
}

TEST_F(PpuCaptureTest, RemovedLayerIsInItsExportOnly) {
    // BG2 green (palette 1) with holes over a red backdrop: BG2 is exported and removed inside columns
    // 50-99 of rows 20-39.
    solid_tile(0, 0, 4, 1);
    std::array<u8, 64> holes{};
    for (i32 i = 0; i < 64; ++i) holes[static_cast<size_t>(i)] = (i & 1) ? 2 : 0;
    tile(0x2000, 0, 4, holes);
    w(0x07, 0x40);
    w(0x08, 0x48);
    w(0x0B, 0x20);
    for (i32 i = 0; i < 1024; ++i) ppu->vram[0x4800 + i] = 0x0400;
    w(0x05, 0x01);
    w(0x2C, 0x02);
    w(0x00, 0x0F);
    colour(0, bgr(31, 0, 0));
    colour(18, bgr(0, 31, 0));
    // The buffer holds 60 rows: later lines are neither cleared nor written (a guard row follows).
    std::vector<u32> ex(256 * 61, 0xABCDEF);
    ASSERT_EQ(ppu_set_export_buffer(ppu, 1, ex.data(), 1024, 256 * 60 * 4), 1);
    ASSERT_TRUE(ppu_set_export_rect(ppu, 1, 0, 55, 256, 100, 0));
    render();
    EXPECT_EQ(ex[59 * 256 + 61], 0xFF000000u | ppu_rgb(0, 31, 0));
    EXPECT_EQ(ex[60 * 256 + 61], 0xABCDEFu);
    ASSERT_TRUE(ppu_set_export_rect(ppu, 1, 50, 20, 50, 20, 1));
    render();
    EXPECT_EQ(px(61, 25), ppu_rgb(31, 0, 0));  // removed inside: the backdrop shows
    EXPECT_EQ(px(61, 50), ppu_rgb(0, 31, 0));  // outside the rows: present
    EXPECT_EQ(px(101, 25), ppu_rgb(0, 31, 0));
    EXPECT_EQ(ex[25 * 256 + 61], 0xFF000000u | ppu_rgb(0, 31, 0));
    EXPECT_EQ(ex[25 * 256 + 60], 0u);   // a hole of the layer
    EXPECT_EQ(ex[25 * 256 + 101], 0u);  // outside the rectangle
    EXPECT_EQ(ex[50 * 256 + 61], 0u);   // rows of the buffer are cleared on every line
}

}  // namespace
