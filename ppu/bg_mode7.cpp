// The mode-7 plane (BG modes 4-7 draw BG1 as the rotated and scaled 1024x1024 plane).
#include "ppu/internal.h"

namespace {

// A 13-bit register value as a signed number.
i32 sext13(u16 v) {
    // Moving the 13 bits to the top and shifting back arithmetically copies bit 12 into the sign:
    // $1FFF gives -1, $1000 gives -4096.
    return static_cast<i32>(static_cast<u32>(v & 0x1FFF) << 19) >> 19;
}

// A scroll-minus-centre difference clipped to 10 bits, signed by its bit 13.
i32 clip10(i32 d) {
    // With bit 13 set the low 10 bits are kept and all higher bits set, e.g. $2005 gives -1019.
    return (d & 0x2000) ? (d | ~0x3FF) : (d & 0x3FF);
}

}  // namespace

void ppu_bg_draw_mode7(PpuState* ppu, u16* buf, i32 line, i32 screen) {
    if (!ppu_layer_on(ppu, screen, 0)) return;
    const PpuRegs& r = ppu->regs;
    const u16* vram = ppu_vram_src(ppu);
    WinSpans spans;
    ppu_layer_spans(ppu, screen, 0, line, &spans);

    const i32 cx = sext13(r.m7x), cy = sext13(r.m7y);
    const i32 dx = clip10(sext13(r.m7hofs) - cx), dy = clip10(sext13(r.m7vofs) - cy);
    const bool mosaic = (r.mosaic & 1) != 0;
    i32 y = mosaic ? ppu_mosaic_start(ppu, line) : line;
    // The vertical flip mirrors the line before it enters the matrix.
    if (r.m7sel & 2) y = 255 - y;
    const i32 a = r.m7a, b = r.m7b, c = r.m7c, d = r.m7d;
    // Each product is rounded down to a multiple of 64 before summing; positions carry 8
    // fractional bits, hence the centre shifted by 8.
    const i32 x0_base = ((a * dx) & ~63) + ((b * dy) & ~63) + ((b * y) & ~63) + (cx << 8);
    const i32 y0_base = ((c * dx) & ~63) + ((d * dy) & ~63) + ((d * y) & ~63) + (cy << 8);
    const bool hflip = (r.m7sel & 1) != 0;
    const bool outside_clip = (r.m7sel & 0x80) != 0;
    const bool outside_tile0 = (r.m7sel & 0x40) != 0;
    const i32 w = mosaic ? ppu_mosaic_width(ppu) : 1;

    for (i32 s = 0; s < spans.count; ++s) {
        // Spans whose bit is set in inside are left undrawn.
        if (spans.inside >> s & 1) continue;
        const i32 xs = spans.edges[s], xe = spans.edges[s + 1];
        i32 X, Y, step_x, step_y;
        if (hflip) {
            X = x0_base + (255 - xs) * a;
            Y = y0_base + (255 - xs) * c;
            step_x = -a;
            step_y = -c;
        } else {
            X = x0_base + xs * a;
            Y = y0_base + xs * c;
            step_x = a;
            step_y = c;
        }
        i32 len = 1;
        if (mosaic) {
            const i32 mc = xs < 0 ? 0 : (xs > 255 ? 255 : xs);
            // If ppu_mosaic_start gives 8 for xs 10 and w is 4, the first block is 4 + 8 - 10 = 2
            // pixels.
            len = w + ppu_mosaic_start(ppu, mc) - xs;
            if (len < 1) len = w;
        }
        for (i32 x = xs; x < xe;) {
            u32 pixel;
            // The unsigned cast makes negative positions fail too, so anything outside 0..$3FFFF,
            // the 1024x1024 plane, counts as outside.
            if (outside_clip && (static_cast<u32>(X) > 0x3FFFF || static_cast<u32>(Y) > 0x3FFFF)) {
                pixel = outside_tile0 ? vram[((Y >> 5) & 0x38) + ((X >> 8) & 7)] >> 8 : 0;
            } else {
                const u32 tile = vram[((Y >> 4) & 0x3F80) | ((X >> 11) & 0x7F)] & 0xFF;
                pixel = vram[(tile * 64 + ((Y >> 5) & 0x38) + ((X >> 8) & 7)) & 0x7FFF] >> 8;
            }
            i32 end = x + len;
            if (end > xe) end = xe;
            if (pixel != 0)
                for (i32 k = x; k < end; ++k) buf[ppu_ix(k)] = static_cast<u16>(0x5000 + pixel);
            // The position jumps a whole block at once, so a mosaic block shows only its first
            // pixel's sample.
            X += step_x * (end - x);
            Y += step_y * (end - x);
            x = end;
            len = w;
        }
    }
}
