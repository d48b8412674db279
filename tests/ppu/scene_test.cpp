// A whole scene (three layers, 64 sprites, a window and colour math) against the picture it was
// checked to give. Set TL_PPU_SCENE_DIR to write the picture (scene.ppm) and the state (scene.bin,
// for tools/ppu_render) there.
#include <cstdio>
#include <string>
#include <vector>

#include "base/env.h"
#include "snap/cursor.h"
#include "tests/ppu/ppu_fixture.h"
#include "tests/support/ppu_scene.h"

namespace {

using PpuSceneTest = PpuTest;

TEST_F(PpuSceneTest, SceneGivesTheCheckedPicture) {
    ppu_scene_build(ppu);
    ppu_scene_render(ppu, frame.data(), PPU_FLAGS_DEFAULT);
    const u64 hash = ppu_scene_hash(frame.data(), 256 * 224);
    if (const char* dir = env_text("TL_PPU_SCENE_DIR")) {
        const std::string base(dir);
        if (FILE* f = std::fopen((base + "/scene.ppm").c_str(), "wb")) {
            std::fprintf(f, "P6\n256 224\n255\n");
            for (u32 p : frame) {
                const u8 rgb[3] = {static_cast<u8>(p >> 16), static_cast<u8>(p >> 8), static_cast<u8>(p)};
                std::fwrite(rgb, 1, 3, f);
            }
            std::fclose(f);
        }
        std::vector<u8> block(PPU_STATE_BLOCK_SIZE);
        SnapCursor cur = snap_cursor_save(block.data(), block.size());
        ppu_state_io(ppu, &cur);
        if (FILE* f = std::fopen((base + "/scene.bin").c_str(), "wb")) {
            std::fwrite(block.data(), 1, block.size(), f);
            std::fclose(f);
        }
    }
    EXPECT_EQ(hash, 0xb3ddfc0519fcecdull) << std::hex << hash;
}

}  // namespace
