// Layer exports: separate ARGB images of chosen layers inside a rectangle, optionally taken out of
// the picture there.
#include "ppu/internal.h"

bool ppu_export_applies(const PpuState* ppu, i32 layer, i32 line) {
    // Layers 0-4 are valid, and a layer needs a buffer set first. Lines count from 1, so line N is
    // tested as rect row N-1 against the half-open range [y0, y1).
    if (layer < 0 || layer > 4 || ppu->export_pixels[layer] == nullptr || ppu->export_pitch[layer] == 0) return false;
    const LayerExportRect& r = ppu->export_rect[layer];
    return r.x0 < r.x1 && r.y0 < r.y1 && r.y0 <= line - 1 && line - 1 < r.y1;
}

i32 ppu_set_export_buffer(PpuState* ppu, i32 layer, u32* buffer, u32 pitch, u64 size) {
    if (layer < 0 || layer > 4) return 0;
    if (buffer == nullptr) {
        ppu->export_pixels[layer] = nullptr;
        ppu->export_pitch[layer] = 0;
        ppu->export_rows[layer] = 0;
        ppu->export_rect[layer] = LayerExportRect{};
        return 1;
    }
    // The pitch is in bytes and must be a multiple of 4 from 1024 to 3200, which is 256 to 800
    // pixels. The buffer must also hold at least one row.
    if (pitch < 1024 || pitch > 3203 || pitch % 4 != 0 || size < pitch) return 0;
    ppu->export_pixels[layer] = buffer;
    ppu->export_pitch[layer] = pitch;
    const u64 rows = size / pitch;
    // Rows are capped at 240: for example, size 10000 with pitch 1024 gives 9 rows.
    ppu->export_rows[layer] = static_cast<u32>(rows < 240 ? rows : 240);
    return 1;
}

bool ppu_set_export_rect(PpuState* ppu, i32 layer, i32 x, i32 y, i32 w, i32 h, u8 flags) {
    if (w < 1 || h < 1 || layer < 0 || layer > 4) return false;
    // The sums are taken in i64 so that x + w cannot overflow. The result is clipped to columns
    // [-PPU_SIDE_MAX, 528) and rows [0, 240); x = 500, w = 100 gives x1 = 528.
    const i64 x0 = x > -PPU_SIDE_MAX ? x : -PPU_SIDE_MAX;
    const i64 x1 = static_cast<i64>(x) + w < 528 ? static_cast<i64>(x) + w : 528;
    const i64 y0 = y > 0 ? y : 0;
    const i64 y1 = static_cast<i64>(y) + h < 240 ? static_cast<i64>(y) + h : 240;
    if (x0 >= x1 || y0 >= y1) return false;
    LayerExportRect& r = ppu->export_rect[layer];
    // Only bit 0 of flags is kept.
    r = LayerExportRect{static_cast<i16>(x0), static_cast<i16>(x1), static_cast<i16>(y0), static_cast<i16>(y1),
                        static_cast<u8>(flags & 1), 0, 0};
    // For layer 4, setting the rect resets the object range to all 128.
    if (layer == 4) {
        r.obj_first = 0;
        r.obj_count = 128;
    }
    return true;
}

i32 ppu_set_export_obj_range(PpuState* ppu, i32 first, i32 count) {
    LayerExportRect& r = ppu->export_rect[4];
    // The layer-4 rect must already be set, and first + count may not pass 128: first 120 with
    // count 8 passes, count 9 fails.
    if (first < 0 || first >= 128 || count <= 0 || count > 128 - first || !(r.x0 < r.x1 && r.y0 < r.y1)) return 0;
    r.obj_first = static_cast<u8>(first);
    r.obj_count = static_cast<u8>(count);
    return 1;
}

void ppu_clear_export_rects(PpuState* ppu) {
    // Buffers stay attached; only the rects are emptied.
    for (LayerExportRect& r : ppu->export_rect) r = LayerExportRect{};
}

void ppu_clear_exports(PpuState* ppu) {
    for (i32 k = 0; k < 5; ++k) {
        ppu->export_pixels[k] = nullptr;
        ppu->export_pitch[k] = 0;
        ppu->export_rows[k] = 0;
        ppu->export_rect[k] = LayerExportRect{};
    }
}

// The export row of a line; null when the buffer does not hold it.
static u32* ppu_export_row(const PpuState* ppu, i32 layer, i32 line) {
    // Line N maps to buffer row N-1, so lines beyond export_rows have no row.
    if (line < 1 || static_cast<u32>(line) > ppu->export_rows[layer]) return nullptr;
    return reinterpret_cast<u32*>(reinterpret_cast<u8*>(ppu->export_pixels[layer]) +
                                  static_cast<u64>(ppu->export_pitch[layer]) * static_cast<u64>(line - 1));
}

void ppu_export_clear_rows(PpuState* ppu, i32 line) {
    for (i32 k = 0; k < 5; ++k) {
        if (ppu->export_pixels[k] == nullptr || ppu->export_pitch[k] == 0) continue;
        u32* row = ppu_export_row(ppu, k, line);
        if (row == nullptr) continue;
        // The whole row is zeroed, not just the rect's columns.
        for (u32 i = 0; i < ppu->export_pitch[k] / 4; ++i) row[i] = 0;
    }
}

void ppu_export_layer_line(PpuState* ppu, i32 layer, i32 line) {
    if (!ppu_export_applies(ppu, layer, line)) return;
    u32* row = ppu_export_row(ppu, layer, line);
    if (row == nullptr) return;
    const LayerExportRect& r = ppu->export_rect[layer];
    const i32 w = static_cast<i32>(ppu->export_pitch[layer] / 4);
    // m centres the 256-column picture in a wider row: pitch 1600 gives w = 400 and m = 72, so
    // column x lands at row[x + 72].
    const i32 m = w > 256 ? (w - 256) / 2 : 0;
    const i32 a = r.x0 > -m ? r.x0 : -m;
    const i32 b = r.x1 < w - m ? r.x1 : w - m;
    if (a >= b || a < -PPU_SIDE_MAX || b > 528) return;
    const u8* t = ppu->color_lut;
    const u16* keys = ppu->export_line[layer];
    for (i32 x = a; x < b; ++x) {
        const u16 key = keys[ppu_ix(x)];
        // Empty and backdrop keys are written as 0 (transparent).
        if (key == 0 || key == PPU_BACKDROP_KEY) {
            row[x + m] = 0;
            continue;
        }
        // The key's low byte selects the cgram entry, and each 5-bit field goes through color_lut
        // into one byte of an opaque pixel.
        const u16 c = ppu->cgram[key & 0xFF];
        row[x + m] = 0xFF000000u | static_cast<u32>(t[c & 31]) << 16 | static_cast<u32>(t[(c >> 5) & 31]) << 8 |
                     t[(c >> 10) & 31];
    }
}
