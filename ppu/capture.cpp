// The capture: every finished line, enlarged 1 to 4 times, into a second host buffer. Mode-7 lines
// are drawn again at the larger scale, so that the rotated plane is sharp rather than blocky.
#include <cmath>
#include <cstdint>

#include "ppu/internal.h"

// A null buffer turns the capture off and succeeds. Otherwise the width must be even and 256..800,
// the height 1..240 and the scale 1..4. For example, width 256 at scale 2 needs a pitch of at
// least 2048 bytes, and height 224 gives 448 rows, so size must be at least 448 * pitch.
i32 ppu_set_capture(PpuState* ppu, u32* buffer, u64 size, u32 pitch, u32 width, u32 height, u32 scale) {
    if (buffer == nullptr) {
        ppu->capture_pixels = nullptr;
        ppu->capture_pitch = ppu->capture_width = ppu->capture_height = ppu->capture_scale = 0;
        return 1;
    }
    if (width < 256 || width > 800 || (width & 1) || height < 1 || height > 240 || scale < 1 || scale > 4) return 0;
    if ((reinterpret_cast<std::uintptr_t>(buffer) & 3) != 0 || (pitch & 3) != 0) return 0;
    if (static_cast<u64>(pitch) < static_cast<u64>(width) * scale * 4) return 0;
    const u64 rows = static_cast<u64>(height) * scale;
    // The division guards the rows * pitch product checked on the next line against 64-bit
    // overflow.
    if (pitch != 0 && rows > UINT64_MAX / pitch) return 0;
    if (size < rows * pitch) return 0;
    ppu->capture_pixels = buffer;
    ppu->capture_pitch = pitch;
    ppu->capture_width = width;
    ppu->capture_height = height;
    ppu->capture_scale = scale;
    return 1;
}

namespace {

u32* capture_row(const PpuState* ppu, u32 row) {
    return reinterpret_cast<u32*>(reinterpret_cast<u8*>(ppu->capture_pixels) + static_cast<u64>(ppu->capture_pitch) * row);
}

// Resampling is chosen only at scale 2 or more on a displayed mode-7 line whose SETINI bits 0x49
// and CGWSEL bit 0 are clear, with no BG1 mosaic, no alternate source, no sprite band bit and no
// export on layers 0..4. The recomposition below draws only the plane and the sprites.
bool mode7_resampled(const PpuState* ppu, i32 line, u32 s) {
    const PpuRegs& r = ppu->regs;
    if (s < 2 || (r.bgmode & 7) != 7 || (r.inidisp & 0x80) || (r.setini & 0x49) || (r.cgwsel & 1)) return false;
    if ((r.mosaic & 1) && (r.mosaic >> 4) != 0) return false;
    if (ppu->alt_source != nullptr || (ppu->obj_band_mode & 0x80)) return false;
    for (i32 n = 0; n < 5; ++n)
        if (ppu_export_applies(ppu, n, line)) return false;
    return true;
}

i32 sext13(u16 v) {
    // Shifting the 13 bits to the top of 32 and back sign-extends them: 0x1FFF gives -1 and 0x0FFF
    // gives 4095.
    return static_cast<i32>(static_cast<u32>(v & 0x1FFF) << 19) >> 19;
}

i32 clip10(i32 d) {
    // When bit 13 is set the value keeps its sign with all bits above 9 set, giving -1024..-1;
    // otherwise only the low 10 bits stay, so 1030 becomes 6.
    return (d & 0x2000) ? (d | ~0x3FF) : (d & 0x3FF);
}

// The plane coordinates of sample (x + k / s, line + j / s), in double precision.
struct M7Frame {
    double x0, y0;  // plane position of column 0 on the sub-row, before the column term
    double a, c;
    bool hflip;
};

M7Frame m7_frame(const PpuState* ppu, i32 line, double sub_row) {
    const PpuRegs& r = ppu->regs;
    const i32 cx = sext13(r.m7x), cy = sext13(r.m7y);
    const i32 dx = clip10(sext13(r.m7hofs) - cx), dy = clip10(sext13(r.m7vofs) - cy);
    double y = line + sub_row;
    if (r.m7sel & 2) y = 255.0 - y;
    M7Frame f;
    // The scroll products are cut to multiples of 64 and the centre is shifted into the 8-bit
    // fraction, since m7_pixel reads X >> 8 as the plane pixel. The y term uses the fractional
    // line so that each sub-row lands between lines.
    f.x0 = static_cast<double>(((r.m7a * dx) & ~63) + ((r.m7b * dy) & ~63) + (cx << 8)) + r.m7b * y;
    f.y0 = static_cast<double>(((r.m7c * dx) & ~63) + ((r.m7d * dy) & ~63) + (cy << 8)) + r.m7d * y;
    f.a = r.m7a;
    f.c = r.m7c;
    f.hflip = (r.m7sel & 1) != 0;
    return f;
}

bool m7_coords(const M7Frame& f, double xf, i32* X, i32* Y) {
    const double u = f.hflip ? 255.0 - xf : xf;
    const double xx = std::floor(f.x0 + u * f.a), yy = std::floor(f.y0 + u * f.c);
    // The bounds test is written so that a NaN result also fails.
    if (!(xx >= INT32_MIN && xx <= INT32_MAX && yy >= INT32_MIN && yy <= INT32_MAX)) return false;
    *X = static_cast<i32>(xx);
    *Y = static_cast<i32>(yy);
    return true;
}

u32 m7_pixel(const PpuState* ppu, i32 X, i32 Y) {
    const PpuRegs& r = ppu->regs;
    const u16* vram = ppu_vram_src(ppu);
    // Bits 0x3FFFF cover the 1024-pixel plane in 8.8 units. Outside it, with M7SEL bit 7 set, bit
    // 6 repeats tile 0's pixel and otherwise gives transparent 0.
    if ((r.m7sel & 0x80) && (static_cast<u32>(X) > 0x3FFFF || static_cast<u32>(Y) > 0x3FFFF))
        return (r.m7sel & 0x40) ? vram[((Y >> 5) & 0x38) + ((X >> 8) & 7)] >> 8 : 0;
    // (Y >> 4) & 0x3F80 is the tile row times 128 and X >> 11 the tile column. The map entry's low
    // byte is the tile, whose pixel byte is the high byte at tile * 64 + row * 8 + column.
    const u32 tile = vram[((Y >> 4) & 0x3F80) | ((X >> 11) & 0x7F)] & 0xFF;
    return vram[(tile * 64 + ((Y >> 5) & 0x38) + ((X >> 8) & 7)) & 0x7FFF] >> 8;
}

// One screen of a sample: the plane's keys where BG1 is open, then the sprites.
void compose_samples(PpuState* ppu, i32 line, i32 screen, const u16* plane) {
    // The backdrop fills the prepared range. Nonzero plane keys then overwrite it directly inside
    // BG1's open spans, and the sprites merge by larger key.
    u16* buf = screen == 0 ? ppu->main_line : ppu->sub_line;
    i32 lo, hi;
    ppu_prepared_range(ppu, &lo, &hi);
    ppu_fill_line(buf, lo, hi, PPU_BACKDROP_KEY);
    if (ppu_layer_on(ppu, screen, 0)) {
        WinSpans spans;
        ppu_layer_spans(ppu, screen, 0, line, &spans);
        for (i32 s = 0; s < spans.count; ++s) {
            if (spans.inside >> s & 1) continue;
            for (i32 x = spans.edges[s]; x < spans.edges[s + 1]; ++x)
                if (plane[ppu_ix(x)] != 0) buf[ppu_ix(x)] = plane[ppu_ix(x)];
        }
    }
    if (ppu->obj_line_used && ppu_layer_on(ppu, screen, 4)) ppu_obj_line_merge(ppu, line, screen, 0);
}

// The line drawn again at s x s samples per pixel; false when the plane's coordinates leave the
// 32-bit range at either end of the line (the line is then enlarged as it is).
bool capture_mode7(PpuState* ppu, i32 line, u32 s, u32 first_row) {
    // The coordinates are affine in x, so if both line ends of every sub-row stay in the 32-bit
    // range, every sample between them does too. This check runs before any row is written.
    const i32 el = ppu->extra_left, er = ppu->extra_right, sm = ppu->side_max;
    for (u32 j = 0; j < s; ++j) {
        const M7Frame f = m7_frame(ppu, line, static_cast<double>(j) / s);
        i32 X, Y;
        if (!m7_coords(f, -el, &X, &Y) || !m7_coords(f, 256 + er, &X, &Y)) return false;
    }
    const i32 width = 256 + 2 * sm;
    u32 temp[256 + 2 * PPU_SIDE_MAX];
    // Columns outside -extra_left..255 + extra_right stay 0, which is transparent.
    u16 plane[PPU_LINE_WIDTH] = {};
    u8 pass = 0;
    const bool full = ppu_line_full_width(ppu, line, &pass);
    for (u32 j = 0; j < s; ++j) {
        const M7Frame f = m7_frame(ppu, line, static_cast<double>(j) / s);
        u32* out = capture_row(ppu, first_row + j);
        for (u32 k = 0; k < s; ++k) {
            for (i32 x = -el; x < 256 + er; ++x) {
                i32 X = 0, Y = 0;
                // The return value can be ignored here; the range was proven by the first loop.
                m7_coords(f, x + static_cast<double>(k) / s, &X, &Y);
                const u32 p = m7_pixel(ppu, X, Y);
                // Plane keys are 0x5000 plus the pixel; pixel 0 stays 0 so it reads as
                // transparent.
                plane[ppu_ix(x)] = p != 0 ? static_cast<u16>(0x5000 + p) : 0;
            }
            compose_samples(ppu, line, 0, plane);
            bool sub_drawn = false;
            if (ppu_sub_wanted(ppu->regs)) {
                i32 lo, hi;
                ppu_prepared_range(ppu, &lo, &hi);
                ppu_fill_line(ppu->sub_line, lo, hi, PPU_BACKDROP_KEY);
                if (ppu->regs.ts != 0) {
                    compose_samples(ppu, line, 1, plane);
                    sub_drawn = true;
                }
            }
            for (i32 i = 0; i < width; ++i) temp[i] = 0;
            ppu_output_line(ppu, line, sub_drawn, full, pass, temp);
            // Sample k of column i goes to out[i * s + k]; for example, at s = 2, column 3's
            // second sample lands at index 7.
            for (i32 i = 0; i < width; ++i) out[static_cast<u32>(i) * s + k] = temp[i];
        }
    }
    return true;
}

}  // namespace

void ppu_capture_line(PpuState* ppu, i32 line) {
    const u32 s = ppu->capture_scale;
    if (ppu->capture_pixels == nullptr || s == 0 || line < 1 || static_cast<u32>(line) > ppu->capture_height) return;
    const u32 width = ppu->capture_width;
    const u32 first_row = s * static_cast<u32>(line - 1);
    // Without output pixels, or with an output width that doesn't match the capture width, the
    // line's capture rows are cleared instead.
    if (ppu->out_pixels == nullptr || width != 256u + 2u * ppu->side_max || ppu->out_pitch < width * 4) {
        for (u32 j = 0; j < s; ++j) {
            u32* row = capture_row(ppu, first_row + j);
            for (u32 i = 0; i < width * s; ++i) row[i] = 0;
        }
        return;
    }
    // When resampling doesn't apply or the coordinates overflow, the finished output row is
    // enlarged as it is.
    if (mode7_resampled(ppu, line, s) && capture_mode7(ppu, line, s, first_row)) return;
    const u32* src = reinterpret_cast<const u32*>(reinterpret_cast<const u8*>(ppu->out_pixels) +
                                                  static_cast<u64>(ppu->out_pitch) * static_cast<u64>(line - 1));
    u32* row0 = capture_row(ppu, first_row);
    // Each output pixel is repeated s times across row 0, and rows 1..s-1 copy row 0.
    for (u32 i = 0; i < width; ++i)
        for (u32 k = 0; k < s; ++k) row0[i * s + k] = src[i];
    for (u32 j = 1; j < s; ++j) {
        u32* row = capture_row(ppu, first_row + j);
        for (u32 i = 0; i < width * s; ++i) row[i] = row0[i];
    }
}
