// The per-pixel renderer: for every column the front-most pixel of the main screen (and of the sub
// screen when colour math needs it) is found by walking the layers in priority order; then colour
// math and brightness. Used instead of the line renderer when the render flags ask for it.
#include "ppu/internal.h"

namespace {

// One entry of a layer order: layer 0-3 BG1-BG4 or 4 OBJ, and the priority it stands for (-1: any).
struct PxEntry {
    i8 layer;
    i8 prio;
};

// count entries are walked front to back; bpp gives the depth of BG1-BG4.
struct PxRow {
    u8 count;
    PxEntry e[12];
    u8 bpp[4];  // bits per pixel of BG1-BG4 (0: no such layer)
};

constexpr PxEntry O(i32 p) { return PxEntry{4, static_cast<i8>(p)}; }
constexpr PxEntry B(i32 n, i32 p) { return PxEntry{static_cast<i8>(n), static_cast<i8>(p)}; }

// Rows 0-7 follow the mode, 8 is mode 1 with bgmode bit 3, and 9 is mode 7 with setini bit 6. In
// mode 7 a nonzero bpp only marks the layer as present.
constexpr PxRow PX_ROWS[10] = {
    {12, {O(3), B(0, 1), B(1, 1), O(2), B(0, 0), B(1, 0), O(1), B(2, 1), B(3, 1), O(0), B(2, 0), B(3, 0)}, {2, 2, 2, 2}},
    {10, {O(3), B(0, 1), B(1, 1), O(2), B(0, 0), B(1, 0), O(1), B(2, 1), O(0), B(2, 0)}, {4, 4, 2, 0}},
    {8, {O(3), B(0, 1), O(2), B(1, 1), O(1), B(0, 0), O(0), B(1, 0)}, {4, 4, 0, 0}},
    {8, {O(3), B(0, 1), O(2), B(1, 1), O(1), B(0, 0), O(0), B(1, 0)}, {8, 4, 0, 0}},
    {8, {O(3), B(0, 1), O(2), B(1, 1), O(1), B(0, 0), O(0), B(1, 0)}, {8, 2, 0, 0}},
    {8, {O(3), B(0, 1), O(2), B(1, 1), O(1), B(0, 0), O(0), B(1, 0)}, {4, 2, 0, 0}},
    {6, {O(3), B(0, 1), O(2), O(1), B(0, 0), O(0)}, {4, 0, 0, 0}},
    {5, {O(3), O(2), O(1), B(0, -1), O(0)}, {8, 0, 0, 0}},
    {10, {B(2, 1), O(3), B(0, 1), B(1, 1), O(2), B(0, 0), B(1, 0), O(1), O(0), B(2, 0)}, {4, 4, 2, 0}},
    {7, {O(3), O(2), B(1, 1), O(1), B(0, -1), O(0), B(1, 0)}, {8, 7, 0, 0}},
};

i32 px_row_index(const PpuRegs& r) {
    const i32 mode = r.bgmode & 7;
    if (mode == 1 && (r.bgmode & 8)) return 8;
    if (mode == 7 && (r.setini & 0x40)) return 9;
    return mode;
}

// Sign-extends the low 13 bits: 0x1FFF gives -1 and 0x1000 gives -4096.
i32 sext13(u16 v) {
    return static_cast<i32>(static_cast<u32>(v & 0x1FFF) << 19) >> 19;
}

// A difference wrapped to a signed 10-bit value by its bit 13.
i32 wrap10(i32 d) {
    // With bit 13 set the upper bits become ones; otherwise 10 bits are kept. For example, 1500
    // gives 476 and -3 stays -3.
    return (d & 0x2000) ? (d | ~0x3FF) : (d & 0x3FF);
}

bool bg_mosaic_on(const PpuRegs& r, i32 n) {
    // Needs the layer's bit in the low nibble and a nonzero mosaic size.
    return (r.mosaic >> n & 1) && (r.mosaic >> 4) != 0;
}

// A found pixel: its CGRAM index (or a direct colour), its palette and bits per pixel.
struct PxHit {
    bool found;
    u32 value;  // pixel value
    u32 palette;
    i32 bpp;
    u32 cgram;  // CGRAM index
};

// The mode-7 plane at column x for BG1 (ext = false) or BG2 of EXTBG (ext = true, prio 0/1).
PxHit px_mode7(const PpuState* ppu, i32 x, bool ext, i32 prio) {
    const PpuRegs& r = ppu->regs;
    const u16* vram = ppu_vram_src(ppu);
    const i32 size = (r.mosaic >> 4) + 1;
    i32 xp = x;
    if ((r.mosaic & 1) && size > 1) xp = x - ppu_mod(x, size);
    if (r.m7sel & 1) xp = 255 - xp;
    // X and Y carry eight fraction bits, and the line's start values come from ppu_render_line_px.
    const i32 X = r.m7a * xp + ppu->px_m7_start_x;
    const i32 Y = r.m7c * xp + ppu->px_m7_start_y;
    u32 pixel;
    const bool outside = (X >> 8) < 0 || (X >> 8) > 1023 || (Y >> 8) < 0 || (Y >> 8) > 1023;
    // Outside the 1024-pixel plane with m7sel bit 7: bit 6 clear makes it transparent, and bit 6
    // set repeats tile 0's pixels.
    if (outside && (r.m7sel & 0x80)) {
        if (!(r.m7sel & 0x40)) return PxHit{};
        pixel = vram[((Y >> 8) & 7) * 8 + ((X >> 8) & 7)] >> 8;
    } else {
        // Map entries sit in the low byte of VRAM words and pixel data in the high byte.
        const u32 tile = vram[(((Y >> 11) & 127) << 7) | ((X >> 11) & 127)] & 0xFF;
        pixel = vram[(tile * 64 + static_cast<u32>(((Y >> 8) & 7) * 8 + ((X >> 8) & 7))) & 0x7FFF] >> 8;
    }
    if (ext) {
        // In EXTBG, bit 7 of the pixel is its priority and must match the entry's prio.
        if (static_cast<i32>(pixel >> 7) != prio) return PxHit{};
        pixel &= 0x7F;
    }
    if (pixel == 0) return PxHit{};
    return PxHit{true, pixel, 0, ext ? 7 : 8, pixel};
}

// A background layer of modes 0-6 at column x.
PxHit px_bg(const PpuState* ppu, i32 x, i32 line, i32 screen, i32 n, i32 prio, i32 bpp) {
    const PpuRegs& r = ppu->regs;
    const u16* vram = ppu_vram_src(ppu);
    const i32 mode = r.bgmode & 7;
    i32 column = x;

    // Split sets of the side columns.
    const i32 el = ppu->extra_left, er = ppu->extra_right;
    const u8 tw = screen == 0 ? r.tmw : r.tsw;
    // Applies only with side columns present and the layer not windowed on this screen. The first
    // split set covering the line wins.
    if ((el != 0 || er != 0) && !(tw >> n & 1)) {
        const PpuSideSplit* s = nullptr;
        for (i32 set = 0; set < 2 && s == nullptr; ++set) {
            const PpuSideSplit& c = ppu->side.split[set][n];
            if (c.first < c.end && line >= c.first && line < c.end) s = &c;
        }
        if (s != nullptr && 0 < s->left && s->left < s->right) {
            const i32 d = s->left, e = s->right;
            // With el 8 and d 40, x = 10 samples column 18, while x = 35 is transparent. Columns
            // from e + er on shift left by er.
            if (x < d - el) column = x + el;
            else if (x < d) return PxHit{};
            else if (x >= e && x < e + er) return PxHit{};
            else if (x >= e + er) column = x - er;
        }
    }

    const bool mosaic = bg_mosaic_on(r, n);
    const i32 size = (r.mosaic >> 4) + 1;
    i32 ln = line;
    if (mosaic) {
        // Mosaic snaps the line relative to mosaic_start_line and the column to a multiple of the
        // size.
        ln = line - ppu_mod(line - ppu->mosaic_start_line, size);
        column = column - ppu_mod(column, size);
    }
    const i32 hofs = r.bg_hofs[n] & 0x3FF, vofs = r.bg_vofs[n] & 0x3FF;
    i32 px = column + hofs;
    i32 line_part = ln;
    const bool hires = mode == 5 || mode == 6;
    if (hires) {
        // Hi-res doubles x, and the main screen takes the odd half-pixel unless mosaic is on.
        px = (screen == 0 && !mosaic) ? 2 * px + 1 : 2 * px;
        if (r.setini & 1) line_part = 2 * ln + (mosaic ? 0 : (ppu->interlace_field ^ 1));
    }
    i32 py = line_part + vofs;

    // Offset-per-tile.
    if (mode == 2 || mode == 4 || mode == 6) {
        // g is the on-screen tile column counted from the scroll. Only columns after the first
        // read BG3 entry g - 1. Bit 0x2000 << n marks whether the entry affects this layer.
        const i32 g = mode == 6 ? ((2 * hofs + 2 * column) >> 4) - ((hofs >> 3) & 0xFFF)
                                : ((px & ~7) - (hofs & 0xFFF8)) >> 3;
        if (g > 0) {
            const u16 bit = static_cast<u16>(0x2000 << n);
            const u16 h = ppu_px_opt_fetch(ppu, g - 1, 0);
            if (mode == 4) {
                if (h & bit) {
                    // Mode 4 has a single entry whose bit 15 picks a vertical or a horizontal
                    // offset.
                    if (h & 0x8000)
                        py = (h & 0x3FF) + line_part;
                    else
                        px = (h & 0x3F8) + 8 * g + (px & 7);
                }
            } else {
                const u16 v = ppu_px_opt_fetch(ppu, g - 1, 1);
                if (v & bit) py = (v & 0x3FF) + line_part;
                if (h & bit) px = mode == 6 ? 2 * ((h & 0x3F8) + 8 * g) + (px & 15) : (h & 0x3F8) + 8 * g + (px & 7);
            }
        }
    }

    const bool size_bit = (r.bgmode >> (4 + n) & 1) != 0;
    const bool wide = size_bit || hires, tall = size_bit;
    px = ppu_mod(px, wide ? (hires ? 2048 : 1024) : 1024);
    py = ppu_mod(py, 1024);
    const i32 tcol = px >> (wide ? 4 : 3), trow = py >> (tall ? 4 : 3);
    const u8 sc = r.bgsc[n];
    // Each 32x32 screen is 1024 words. sc bits 0 and 1 add the screens to the right and below.
    // With sc = 3, tcol 40 and trow 33, the address gains 1024 + 2048.
    u32 addr = (static_cast<u32>(sc & 0xFC) << 8) + static_cast<u32>(trow & 31) * 32 + static_cast<u32>(tcol & 31);
    if ((sc & 1) && (tcol & 32)) addr += 1024;
    if ((sc & 2) && (trow & 32)) addr += (sc & 1) ? 2048 : 1024;
    const u16 e = vram[addr & 0x7FFF];
    if (((e >> 13) & 1) != prio) return PxHit{};
    const bool hf = (e & 0x4000) != 0, vf = (e & 0x8000) != 0;
    u32 ch = e & 0x3FF;
    // Large tiles take the next name for their right or lower half, and the flip bits swap the
    // halves.
    if (wide) ch += static_cast<u32>(((px >> 3) & 1) ^ (hf ? 1 : 0));
    if (tall) ch += 16u * static_cast<u32>(((py >> 3) & 1) ^ (vf ? 1 : 0));
    ch &= 0x3FF;
    const u32 nba = r.bg12nba | static_cast<u32>(r.bg34nba) << 8;
    // Four bits per layer, each step being 4096 words.
    const u32 chr = ((nba >> (4 * n)) & 15) << 12;
    const i32 row = vf ? 7 - (py & 7) : (py & 7);
    // A name covers bpp * 4 words. Plane pairs lie 8 words apart, with the two planes of a pair in
    // the low and high bytes.
    const u32 base = chr + ch * static_cast<u32>(bpp * 4) + static_cast<u32>(row);
    const i32 bit = hf ? (px & 7) : 7 - (px & 7);
    u32 value = 0;
    for (i32 pair = 0; pair < bpp / 2; ++pair) {
        const u16 w = vram[(base + 8u * pair) & 0x7FFF];
        value |= static_cast<u32>((w >> bit) & 1) << (2 * pair);
        value |= static_cast<u32>((w >> (8 + bit)) & 1) << (2 * pair + 1);
    }
    if (value == 0) return PxHit{};
    const u32 palette = (e >> 10) & 7;
    const u32 per = bpp == 2 ? 4 : (bpp == 4 ? 16 : 256);
    // In mode 0 each BG has its own 32 entries. For BG3 with palette 2 and value 1 the index is 1
    // + 8 + 64 = 73.
    const u32 index = (value + palette * per + (mode == 0 ? 32u * static_cast<u32>(n) : 0)) & 0xFF;
    return PxHit{true, value, palette, bpp, index};
}

}  // namespace

bool ppu_px_window(const PpuState* ppu, i32 layer, i32 x) {
    const PpuRegs& r = ppu->regs;
    // Each layer has a nibble: bit 1 enables window 1 and bit 0 inverts it, bit 3 enables window 2
    // and bit 2 inverts it. Layers 0-3 are BG, 4 is OBJ and 5 is the colour window.
    const u32 sel = r.w12sel | r.w34sel << 8 | static_cast<u32>(r.wobjsel) << 16;
    const u32 nib = (sel >> (4 * layer)) & 15;
    const bool e1 = nib & 2, e2 = nib & 8;
    if (!e1 && !e2) return false;
    const bool w1 = (x >= r.wh0 && x <= r.wh1) != ((nib & 1) != 0);
    const bool w2 = (x >= r.wh2 && x <= r.wh3) != ((nib & 4) != 0);
    if (e1 && !e2) return w1;
    if (e2 && !e1) return w2;
    // Two logic bits per layer decide how the windows combine when both are enabled.
    switch (((r.wbglog | r.wobjlog << 8) >> (2 * layer)) & 3) {
        case 0: return w1 || w2;
        case 1: return w1 && w2;
        case 2: return w1 != w2;
        default: return w1 == w2;
    }
}

u16 ppu_px_opt_fetch(const PpuState* ppu, i32 column, i32 row) {
    // Row 1 reads the BG3 entry one tile line below row 0.
    return ppu_bg3_map_entry(ppu, (ppu->regs.bg_hofs[2] & 0x3FF) + 8 * column, (ppu->regs.bg_vofs[2] & 0x3FF) + 8 * row);
}

i32 ppu_px_fetch(PpuState* ppu, i32 x, i32 line, i32 screen, i32* red, i32* green, i32* blue) {
    const PpuRegs& r = ppu->regs;
    const PxRow& row = PX_ROWS[px_row_index(r)];
    // Disabled layers are filtered through tm or ts and ppu_layer_mask.
    const u8 on = (screen == 0 ? r.tm : r.ts) & ppu_layer_mask;
    const u8 tw = screen == 0 ? r.tmw : r.tsw;
    const bool mode7 = (r.bgmode & 7) == 7;
    for (i32 k = 0; k < row.count; ++k) {
        const PxEntry en = row.e[k];
        if (!(on >> en.layer & 1)) continue;
        if ((tw >> en.layer & 1) && ppu_px_window(ppu, en.layer, x)) continue;
        if (en.layer == 4) {
            const i32 i = ppu_ix(x);
            const u16 key = ppu->obj_line[i];
            // The key's top four bits must equal 4 * prio + 2, the value written by the sprite
            // renderer.
            if ((key >> 12) != static_cast<u32>(4 * en.prio + 2)) continue;
            u32 c = ppu->cgram[key & 0xFF];
            // A column written by an overlay with bit 15 set shows the overlay colour instead of
            // CGRAM.
            if (ppu->overlays != nullptr && ppu->overlay_count != 0 && ppu_key_is_sprite(key) &&
                (ppu->overlay_color_line[i] & 0x8000))
                c = ppu->overlay_color_line[i] & 0x7FFF;
            *red = c & 31;
            *green = (c >> 5) & 31;
            *blue = (c >> 10) & 31;
            // Returns 6 for palettes 0-3 and 4 for palettes 4-7. Code 6 never passes the colour
            // math test, which requires a code of at most 5.
            return (key & 0xFF) < 192 ? 6 : 4;
        }
        const i32 bpp = row.bpp[en.layer];
        if (bpp == 0) continue;
        const PxHit h = mode7 ? px_mode7(ppu, x, en.layer == 1, en.prio) : px_bg(ppu, x, line, screen, en.layer, en.prio, bpp);
        if (!h.found) continue;
        // Direct colour maps value bits into channels with the palette bits below them. Value 0xFF
        // with palette 0 gives red 28, green 28 and blue 24.
        if ((r.cgwsel & 1) && h.bpp == 8) {
            const u32 v = h.value, p = mode7 ? 0 : h.palette;
            *red = static_cast<i32>(((v & 7) << 2) | ((p & 1) << 1));
            *green = static_cast<i32>((((v >> 3) & 7) << 2) | (p & 2));
            *blue = static_cast<i32>((((v >> 6) & 3) << 3) | (p & 4));
        } else {
            const u32 c = ppu->cgram[h.cgram];
            *red = c & 31;
            *green = (c >> 5) & 31;
            *blue = (c >> 10) & 31;
        }
        return en.layer;
    }
    const u32 c = ppu->cgram[0];
    *red = c & 31;
    *green = (c >> 5) & 31;
    *blue = (c >> 10) & 31;
    // 5 stands for the backdrop, read from CGRAM entry 0.
    return 5;
}

void ppu_render_line_px(PpuState* ppu, i32 line) {
    if (ppu->out_pixels == nullptr || line < 1 || line > 224) return;
    const PpuRegs& r = ppu->regs;
    const i32 mode = r.bgmode & 7;
    if (mode == 7) {
        const i32 cx = sext13(r.m7x), cy = sext13(r.m7y);
        const i32 h = wrap10(sext13(r.m7hofs) - cx), v = wrap10(sext13(r.m7vofs) - cy);
        const i32 size = (r.mosaic >> 4) + 1;
        i32 y = line;
        if ((r.mosaic & 1) && size > 1) y = line - ppu_mod(line - ppu->mosaic_start_line, size);
        if (r.m7sel & 2) y ^= 255;
        // The mode-7 start is computed once per line. Each product is rounded down to a multiple
        // of 64 before summing.
        ppu->px_m7_start_x = ((h * r.m7a) & ~63) + ((y * r.m7b) & ~63) + ((v * r.m7b) & ~63) + 256 * cx;
        ppu->px_m7_start_y = ((y * r.m7d) & ~63) + ((h * r.m7c) & ~63) + ((v * r.m7d) & ~63) + 256 * cy;
    }
    u32* row = reinterpret_cast<u32*>(reinterpret_cast<u8*>(ppu->out_pixels) +
                                      static_cast<u64>(ppu->out_pitch) * static_cast<u64>(line - 1));
    const i32 el = ppu->extra_left, er = ppu->extra_right;
    const u32 brightness = r.inidisp & 15;
    const bool blank = (r.inidisp & 0x80) != 0;
    for (i32 x = -el; x < 256 + er; ++x) {
        u32& out = row[ppu->side_max + x];
        if (blank) {
            out = 0;
            continue;
        }
        i32 mr, mg, mb;
        const i32 code = ppu_px_fetch(ppu, x, line, 0, &mr, &mg, &mb);
        const bool w = ppu_px_window(ppu, 5, x);
        bool clip = false;
        // cgwsel bits 6-7 force the main colour to black: 1 outside the window, 2 inside it, 3
        // everywhere.
        switch (r.cgwsel >> 6) {
            case 1: clip = !w; break;
            case 2: clip = w; break;
            case 3: clip = true; break;
            default: break;
        }
        if (clip) mr = mg = mb = 0;
        bool allow = false;
        // cgwsel bits 4-5 allow colour math: 0 always, 1 inside the window, 2 outside it, 3 never.
        switch ((r.cgwsel >> 4) & 3) {
            case 0: allow = true; break;
            case 1: allow = w; break;
            case 2: allow = !w; break;
            default: break;
        }
        const bool math = code <= 5 && (r.cgadsub >> code & 1) && allow;
        i32 sr = 0, sg = 0, sb = 0, scode = 5;
        // The sub screen is fetched for sub-screen math, setini bit 3 or the hi-res modes, but its
        // colour is used only in math.
        if ((math && (r.cgwsel & 2)) || (r.setini & 8) || mode == 5 || mode == 6)
            scode = ppu_px_fetch(ppu, x, line, 1, &sr, &sg, &sb);
        if (math) {
            // A backdrop on the sub screen falls back to the fixed colour and, in that case, is
            // not halved.
            const bool fixed = !(r.cgwsel & 2) || scode == 5;
            i32 orr = sr, og = sg, ob = sb;
            if (fixed) {
                orr = r.coldata & 31;
                og = (r.coldata >> 5) & 31;
                ob = (r.coldata >> 10) & 31;
            }
            const bool half = (r.cgadsub & 0x40) && !((r.cgwsel & 2) && scode == 5);
            const bool sub = (r.cgadsub & 0x80) != 0;
            i32 c[3] = {mr, mg, mb};
            const i32 o[3] = {orr, og, ob};
            for (i32 k = 0; k < 3; ++k) {
                i32 v = sub ? c[k] - o[k] : c[k] + o[k];
                if (half) v >>= 1;
                // Each channel is clamped to 0-31. 20 + 20 gives 20 when halved and 31 otherwise.
                c[k] = v < 0 ? 0 : (v > 31 ? 31 : v);
            }
            mr = c[0];
            mg = c[1];
            mb = c[2];
        }
        // c << 3 | c >> 2 widens 31 to 255. Brightness 0 gives black and 15 full scale.
        auto chan = [&](i32 c) { return ((static_cast<u32>(c) << 3) | (static_cast<u32>(c) >> 2)) * brightness / 15; };
        out = chan(mr) << 16 | chan(mg) << 8 | chan(mb);
    }
}
