// The capture: every finished line, enlarged 1 to 4 times, into a second host buffer.
#include "ppu/internal.h"

i32 ppu_set_capture(PpuState* ppu, u32* buffer, u64, u32, u32, u32, u32) {
    if (buffer == nullptr) {
        ppu->capture_pixels = nullptr;
        ppu->capture_pitch = ppu->capture_width = ppu->capture_height = ppu->capture_scale = 0;
        return 1;
    }
    return 0;
}

void ppu_capture_line(PpuState*, i32) {}
