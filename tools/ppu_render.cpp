// Renders a picture-processor state to a PPM picture.
//
//     ppu_render STATE OUT.ppm [FLAGS]
//
// STATE is any file holding the picture processor's block of a machine state (the tag "PPU0", its
// size, registers, CGRAM, OAM and VRAM): the block alone, a whole machine state or a save-state
// file. FLAGS are the render flags (default 9: line renderer, no sprite limit).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ppu/ppu.h"
#include "snap/cursor.h"
#include "tools/tool_args.h"

namespace {

bool read_file(const char* path, std::vector<u8>* out) {
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    u8 chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        out->insert(out->end(), chunk, chunk + n);
        if (out->size() > (64u << 20)) break;  // no state is this large
    }
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// The offset of the picture processor's block in the file, or -1.
long find_block(const std::vector<u8>& data) {
    for (size_t i = 0; i + PPU_STATE_BLOCK_SIZE <= data.size(); ++i) {
        if (std::memcmp(&data[i], "PPU0", 4) != 0) continue;
        const u32 size = data[i + 4] | data[i + 5] << 8 | data[i + 6] << 16 | static_cast<u32>(data[i + 7]) << 24;
        if (size == PPU_STATE_BLOCK_SIZE - 8) return static_cast<long>(i);
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int refused = tool_args_check(argc, argv, "ppu_render STATE OUT.ppm [FLAGS]", 2, 3);
    if (refused >= 0) return refused;
    std::vector<u8> data;
    if (!read_file(argv[1], &data)) {
        std::fprintf(stderr, "ppu_render: cannot read %s\n", argv[1]);
        return 1;
    }
    const long at = find_block(data);
    if (at < 0) {
        std::fprintf(stderr, "ppu_render: %s holds no picture-processor block\n", argv[1]);
        return 1;
    }
    const u32 flags = argc > 3 ? static_cast<u32>(std::strtoul(argv[3], nullptr, 0)) : PPU_FLAGS_DEFAULT;
    PpuState* ppu = ppu_create();
    if (ppu == nullptr) {
        std::fprintf(stderr, "ppu_render: out of memory\n");
        return 1;
    }
    ppu_reset(ppu);
    SnapCursor cur = snap_cursor_load(&data[static_cast<size_t>(at)], PPU_STATE_BLOCK_SIZE);
    ppu_state_io(ppu, &cur);
    std::vector<u32> pixels(256 * 224);
    ppu_begin_frame(ppu, pixels.data(), 256 * 4, flags);
    ppu_set_side_max(ppu, 0);
    for (i32 line = 0; line <= 224; ++line) ppu_render_line(ppu, line);
    ppu_latch_overscan(ppu);
    ppu_end_frame(ppu);
    ppu_free(ppu);

    FILE* f = std::fopen(argv[2], "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "ppu_render: cannot write %s\n", argv[2]);
        return 1;
    }
    std::fprintf(f, "P6\n256 224\n255\n");
    for (u32 p : pixels) {
        const u8 rgb[3] = {static_cast<u8>(p >> 16), static_cast<u8>(p >> 8), static_cast<u8>(p)};
        std::fwrite(rgb, 1, 3, f);
    }
    const bool ok = std::fclose(f) == 0;
    return ok ? 0 : 1;
}
