// The per-pixel renderer.
#include "ppu/internal.h"

void ppu_render_line_px(PpuState*, i32) {}
