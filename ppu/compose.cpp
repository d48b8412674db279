// Line composition: the frame start, the main and sub screens built from the layers' keys, the
// sprite merge, and the output through the colour window, colour math and the brightness table.
#include <cstring>

#include "ppu/internal.h"
#include "ppu/plog.h"

namespace {

// The main-screen spans of a line, their placement and the layers that may show outside the extras.
struct LineFrame {
    bool full;       // written over -side_max .. 255 + side_max
    u8 pass_layers;  // layers shown outside the extras on a full-width line (bit 4 = sprites)
};

}  // namespace

static void ppu_frame_start(PpuState* ppu) {
    plog_set_stamp(ppu_clock.frame, 1);
    ppu_obj_track_step(ppu, 0);
    // The size is the high nibble of MOSAIC plus one, so 0x30 gives a width of 4.
    const u8 w = static_cast<u8>((ppu->regs.mosaic >> 4) + 1);
    if (w != ppu->lut_mosaic) ppu_lut_build_mosaic(ppu, w);
    ppu->interlace_field ^= 1;
    ppu->mosaic_start_line = 1;
    ppu->time_over = ppu->range_over = 0;
    // The output colours and the sprites' line lists follow writes through the ports at once; a
    // caller that writes CGRAM or OAM in place sees it from the next frame on.
    if (std::memcmp(ppu->cg_shadow, ppu->cgram, sizeof ppu->cgram) != 0) ppu->cg_rgb_valid = 0;
    ppu_obj_lists_check(ppu);
}

// With copy set, the sprite keys overwrite the open spans (modes 0-3 do this before any BG draws,
// so the BGs compare against them); otherwise the larger key is kept.
void ppu_obj_line_merge(PpuState* ppu, i32 line, i32 screen, i32 copy) {
    u16* dst = screen == 0 ? ppu->main_line : ppu->sub_line;
    const u8 tw = screen == 0 ? ppu->regs.tmw : ppu->regs.tsw;
    WinSpans spans;
    u8 pass = 0;
    // The sprites use the full side width only when the line is full-width, sprites are admitted
    // there and band mode bit 7 is set.
    const bool full = ppu_line_full_width(ppu, line, &pass) && (pass & PPU_LAYER_OBJ) &&
                      (ppu->obj_band_mode & 0x80);
    const i32 el = full ? ppu->side_max : ppu->extra_left;
    const i32 er = full ? ppu->side_max : ppu->extra_right;
    // The sprite window applies only when the screen's window-enable register has the sprite bit;
    // otherwise a single open span covers the whole drawn width.
    if (tw & PPU_LAYER_OBJ) {
        ppu_window_spans(&spans, ppu, 4, line, el, er);
    } else {
        spans.edges[0] = static_cast<i16>(-el);
        spans.edges[1] = static_cast<i16>(256 + er);
        spans.count = 1;
        spans.inside = 0;
    }
    const u16* src = ppu->obj_line;
    for (i32 s = 0; s < spans.count; ++s) {
        if (spans.inside >> s & 1) continue;
        const i32 a = ppu_ix(spans.edges[s]), b = ppu_ix(spans.edges[s + 1]);
        if (copy)
            std::memcpy(dst + a, src + a, static_cast<size_t>(b - a) * sizeof(u16));
        else
            ppu_max_keys(dst, src, a, b);
    }
}

// Keeps the larger key of `src` in `dst` over the prepared range.
static void ppu_merge_max(const PpuState* ppu, u16* dst, const u16* src) {
    i32 lo, hi;
    ppu_prepared_range(ppu, &lo, &hi);
    ppu_max_keys(dst, src, lo, hi);
}

using ScreenBgDraw = void (*)(PpuState*, u16*, i32, i32, i32, u16, u16, bool);

// A BG layer of the screen: through its export line while an export of it applies on the line;
// drawn once for both screens when it is shared (the sub screen then takes the main screen's line).
static void ppu_screen_bg(PpuState* ppu, u16* buf, i32 line, i32 screen, i32 layer, ScreenBgDraw draw, u16 hi,
                          u16 lo, bool mosaic) {
    // A shared layer is drawn once, by screen 0, into its cleared shared line. Both screens merge
    // that line by larger key, so screen 0 must be drawn before screen 1 on the same line, as
    // ppu_render_line does.
    if (ppu->shared_layers >> layer & 1) {
        u16* shared = ppu->shared_line[layer];
        if (screen == 0) {
            i32 a, b;
            ppu_prepared_range(ppu, &a, &b);
            ppu_fill_line(shared, a, b, 0);
            draw(ppu, shared, line, screen, layer, hi, lo, mosaic);
        }
        ppu_merge_max(ppu, buf, shared);
        return;
    }
    if (!ppu_export_applies(ppu, layer, line)) {
        if (ppu_layer_on(ppu, screen, layer)) draw(ppu, buf, line, screen, layer, hi, lo, mosaic);
        return;
    }
    // While an export applies, the layer draws into a cleared export line. Screen 0 publishes that
    // line, and the keys are merged into buf except inside the export rectangle when its flag bit
    // 0 is set.
    u16* ex = ppu->export_line[layer];
    ppu_fill_line(ex, 0, PPU_LINE_WIDTH, 0);
    draw(ppu, ex, line, screen, layer, hi, lo, mosaic);
    if (screen == 0) ppu_export_layer_line(ppu, layer, line);
    const LayerExportRect& r = ppu->export_rect[layer];
    for (i32 i = 0; i < PPU_LINE_WIDTH; ++i) {
        const i32 x = i - PPU_LINE_ORIGIN;
        if ((r.flags & 1) && x >= r.x0 && x < r.x1) continue;
        if (ex[i] > buf[i]) buf[i] = ex[i];
    }
}

// The BG layers that are drawn the same way on both screens of the line (same layer, same window
// choice, no export): drawn once on the main screen and merged into the sub screen.
static u8 ppu_shared_layers(const PpuState* ppu, i32 line, bool sub_will_draw) {
    const PpuRegs& r = ppu->regs;
    const i32 mode = r.bgmode & 7;
    // Modes 2 and 4-7 draw into their screen's own line, and so does BG3 under the band policy.
    if (!sub_will_draw || mode == 2 || mode >= 4 || ppu->obj_band_mode != 0) return 0;
    // A layer is shared when it is on in both TM and TS, allowed by ppu_layer_mask, and has equal
    // window-enable bits. For example, TM 0x13, TS 0x03, TMW 0x01 and TSW 0 give 0x03 & ~0x01 =
    // 0x02, which is BG2 only when the mask allows it.
    u8 both = static_cast<u8>(r.tm & r.ts & ppu_layer_mask & 0x0F & ~(r.tmw ^ r.tsw));
    for (i32 n = 0; n < 4; ++n)
        if (ppu_export_applies(ppu, n, line)) both = static_cast<u8>(both & ~(1u << n));
    return both;
}

// These adapters fit the ScreenBgDraw signature and ignore the parameters their drawer doesn't
// take.
static void ppu_draw_full(PpuState* ppu, u16* buf, i32 line, i32 screen, i32 layer, u16 hi, u16 lo, bool) {
    ppu_bg_draw_line_full(ppu, buf, line, screen, layer, hi, lo);
}
static void ppu_draw_16px4(PpuState* ppu, u16* buf, i32 line, i32 screen, i32 layer, u16 hi, u16 lo,
                           bool mosaic) {
    ppu_bg_draw_line_16px(ppu, buf, line, screen, layer, hi, lo, 4, mosaic);
}
static void ppu_draw_opt(PpuState* ppu, u16* buf, i32 line, i32 screen, i32 layer, u16 hi, u16 lo, bool) {
    // The offset-per-tile drawer writes its screen's own line; an export line takes a copy route.
    u16* own = screen == 0 ? ppu->main_line : ppu->sub_line;
    if (buf == own) {
        ppu_bg_draw_line_opt(ppu, line, screen, layer, hi, lo);
        return;
    }
    // The own line is saved, loaded with buf's keys, drawn over and copied back to buf, then
    // restored. The drawer therefore compares against buf's existing keys and the own line is left
    // unchanged.
    u16 saved[PPU_LINE_WIDTH];
    for (i32 i = 0; i < PPU_LINE_WIDTH; ++i) saved[i] = own[i];
    for (i32 i = 0; i < PPU_LINE_WIDTH; ++i) own[i] = buf[i];
    ppu_bg_draw_line_opt(ppu, line, screen, layer, hi, lo);
    for (i32 i = 0; i < PPU_LINE_WIDTH; ++i) {
        buf[i] = own[i];
        own[i] = saved[i];
    }
}
static void ppu_draw_8bpp(PpuState* ppu, u16* buf, i32 line, i32 screen, i32, u16, u16, bool) {
    ppu_bg_draw_line_8bpp(ppu, buf, line, screen);
}

void ppu_draw_screen(PpuState* ppu, i32 line, i32 screen) {
    const PpuRegs& r = ppu->regs;
    u16* buf = screen == 0 ? ppu->main_line : ppu->sub_line;
    const i32 mode = r.bgmode & 7;
    const bool obj_on = ppu->obj_line_used && ppu_layer_on(ppu, screen, 4);
    auto mos = [&](i32 n) { return (r.mosaic >> 4) != 0 && (r.mosaic >> n & 1); };

    // Modes 4-7 go through the mode-7 drawer, and sprites are merged afterwards by larger key
    // rather than copied first.
    if (mode >= 4) {
        ppu_bg_draw_mode7(ppu, buf, line, screen);
        if (obj_on) ppu_obj_line_merge(ppu, line, screen, 0);
        return;
    }
    if (obj_on) ppu_obj_line_merge(ppu, line, screen, 1);
    switch (mode) {
        case 0:
            // Each layer has its own high and low key bases; the high byte orders them. For
            // example, BG3's high 0x3240 still ranks below BG2's low 0x7120.
            ppu_screen_bg(ppu, buf, line, screen, 0, ppu_bg_layer_line, 0xC000, 0x8000, mos(0));
            ppu_screen_bg(ppu, buf, line, screen, 1, ppu_bg_layer_line, 0xB120, 0x7120, mos(1));
            ppu_screen_bg(ppu, buf, line, screen, 2, ppu_bg_layer_line, 0x3240, 0x1240, mos(2));
            ppu_screen_bg(ppu, buf, line, screen, 3, ppu_bg_layer_line, 0x3160, 0x1160, mos(3));
            break;
        case 1:
            for (i32 n = 0; n < 2; ++n) {
                // The BG snapshot is taken only while drawing the main screen.
                if (screen == 0 && ppu->bg_snapshot_mode != 0) ppu_bg_snapshot_line(ppu, line, screen, n);
                ppu_screen_bg(ppu, buf, line, screen, n, ppu_bg_layer_line_deck, n == 0 ? 0xC000 : 0xB100,
                              n == 0 ? 0x8000 : 0x7100, mos(n));
            }
            // In mode 1, BGMODE bit 3 raises BG3's priority tiles to 0xF200, above every other
            // base used here.
            ppu_screen_bg(ppu, buf, line, screen, 2, ppu_bg_layer_line, (r.bgmode & 8) ? 0xF200 : 0x3200, 0x1200,
                          mos(2));
            break;
        case 2:
            ppu_screen_bg(ppu, buf, line, screen, 0, ppu_draw_opt, 0xC000, 0x8000, false);
            ppu_screen_bg(ppu, buf, line, screen, 1, ppu_draw_opt, 0xB100, 0x7100, false);
            break;
        default:  // mode 3
            ppu_screen_bg(ppu, buf, line, screen, 0, ppu_draw_8bpp, 0xC000, 0x8000, false);
            // In mode 3, BG2 uses the 16x16 4bpp drawer when BGMODE bit 5 is set, and the 8x8
            // drawer otherwise.
            ppu_screen_bg(ppu, buf, line, screen, 1, (r.bgmode & 0x20) ? ppu_draw_16px4 : ppu_draw_full, 0xB100,
                          0x7100, mos(1));
            break;
    }
}

// ---- Output ----

namespace {

// The output state shared by one line's spans: the brightness table, whether overlays apply and
// COLDATA cut to 15 bits.
struct OutCtx {
    const PpuState* ppu;
    const u8* t;          // color_lut
    bool overlays;
    u16 coldata;
};

// A sprite key whose overlay colour has bit 15 set takes that overlay's 15-bit colour; any other
// key takes the CGRAM entry named by its low byte.
inline u32 key_colour(const OutCtx& c, u16 key, i32 i) {
    if (c.overlays && ppu_key_is_sprite(key)) {
        const u16 oc = c.ppu->overlay_color_line[i];
        if (oc & 0x8000) return oc & 0x7FFF;
    }
    return c.ppu->cgram[key & 0xFF];
}

// Each 5-bit channel goes through the brightness table; bits 0-4 go to bits 16-23, and bits 10-14
// go to the low byte.
inline u32 plain_rgb(const u8* t, u32 col) {
    return static_cast<u32>(t[col & 31]) << 16 | static_cast<u32>(t[(col >> 5) & 31]) << 8 | t[(col >> 10) & 31];
}

// The output pixel of a key without colour math.
inline u32 key_rgb(const OutCtx& c, u16 key, i32 i) {
    if (c.overlays && ppu_key_is_sprite(key)) {
        const u16 oc = c.ppu->overlay_color_line[i];
        if (oc & 0x8000) return plain_rgb(c.t, oc);
    }
    return c.ppu->cg_rgb[key & 0xFF];
}

}  // namespace

// Brings the output caches up to date with CGRAM (rebuilt when a CGRAM write or the frame start
// marked it stale), the brightness, CGADSUB and the mode.
static void ppu_output_caches(PpuState* ppu) {
    // The caches rebuild when a CGRAM change marked them stale or the brightness changed. cg_split
    // keeps one channel per byte, with bits 10-14 in byte 0, matching the COLDATA packing in
    // ppu_output_span.
    if (!ppu->cg_rgb_valid || ppu->cg_rgb_brightness != ppu->lut_brightness) {
        std::memcpy(ppu->cg_shadow, ppu->cgram, sizeof ppu->cgram);
        for (i32 i = 0; i < 256; ++i) {
            const u32 c = ppu->cgram[i];
            ppu->cg_rgb[i] = plain_rgb(ppu->color_lut, c);
            ppu->cg_split[i] = ((c >> 10) & 31) | ((c >> 5) & 31) << 8 | (c & 31) << 16;
        }
        ppu->cg_rgb_brightness = ppu->lut_brightness;
        ppu->cg_rgb_valid = 1;
    }
    const bool mode0 = (ppu->regs.bgmode & 7) == 0;
    // The key-math table is recomputed only when the mode-0 flag or CGADSUB's six layer bits
    // change. Bit 15 is always set in want. A high byte maps to all ones when its layer is 0..5
    // and enabled for math.
    const u16 want = static_cast<u16>(0x8000 | (mode0 ? 0x100 : 0) | (ppu->regs.cgadsub & 0x3F));
    if (ppu->key_math_for != want) {
        for (i32 hi = 0; hi < 256; ++hi) {
            const i32 layer = ppu_key_layer(static_cast<u16>(hi << 8), mode0);
            ppu->key_math[hi] = layer <= 5 && (ppu->regs.cgadsub >> layer & 1) ? ~0u : 0;
        }
        ppu->key_math_for = want;
    }
}

// Colour math over [x0, x1) with overlay colours: the main pixel and its operand (the sub screen
// pixel or COLDATA) through the sum or difference table (plain from 0, halved from 63).
template <bool SUBTRACT>
static void ppu_output_math_overlays(const OutCtx& c, u32* out, i32 x0, i32 x1, u32 keep_mask, u32 base,
                                     bool use_sub) {
    const PpuState* ppu = c.ppu;
    const u8* t = c.t;
    for (i32 x = x0; x < x1; ++x, ++out) {
        const i32 i = ppu_ix(x);
        const u16 key = ppu->main_line[i];
        // A key whose layer takes no math is written plain, or black when the clip-to-black window
        // drops it.
        if (!ppu->key_math[key >> 8]) {
            *out = keep_mask ? key_rgb(c, key, i) : 0;
            continue;
        }
        // With keep off, the main colour is masked to 0, so the result comes only from the
        // operand.
        const u32 col = key_colour(c, key, i) & keep_mask;
        u32 op = c.coldata;
        u32 b = base;
        if (use_sub) {
            const u16 sk = ppu->sub_line[i];
            // A sub pixel with low byte 0 leaves COLDATA as the operand and drops the halving.
            if ((sk & 0xFF) == 0)
                b = 0;
            else
                op = key_colour(c, sk, i);
        }
        const i32 ar = static_cast<i32>(col & 31), ag = static_cast<i32>((col >> 5) & 31), ab = static_cast<i32>((col >> 10) & 31);
        const i32 orr = static_cast<i32>(op & 31), og = static_cast<i32>((op >> 5) & 31), ob = static_cast<i32>((op >> 10) & 31);
        i32 ir, ig, ib;
        if (SUBTRACT) {
            ir = ar >= orr ? ar - orr : 0;
            ig = ag >= og ? ag - og : 0;
            ib = ab >= ob ? ab - ob : 0;
        } else {
            ir = ar + orr;
            ig = ag + og;
            ib = ab + ob;
        }
        *out = static_cast<u32>(t[b + ir]) << 16 | static_cast<u32>(t[b + ig]) << 8 | t[b + ib];
    }
}

// Writes picture columns [x0, x1) of the line (one colour-window span) to `out`, which points at
// the output pixel of column x0.
static void ppu_output_span(const OutCtx& c, u32* out, i32 x0, i32 x1, bool keep, bool allow, bool sub_drawn,
                            u8 pass_layers, i32 vis0, i32 vis1) {
    const PpuState* ppu = c.ppu;
    const PpuRegs& r = ppu->regs;
    const bool use_sub = (r.cgwsel & 2) != 0;
    const bool half = (r.cgadsub & 0x40) != 0;
    const bool subtract = (r.cgadsub & 0x80) != 0;
    // Math that cannot change a pixel takes the plain path.
    const bool math_idle = !sub_drawn && c.coldata == 0 && !half;
    const bool math = allow && (r.cgadsub & 0x3F) != 0 && !math_idle;
    const bool mode0 = (r.bgmode & 7) == 0;

    // Columns in the side areas are checked one at a time. Each admitted column recurses as a
    // 1-column span whose visible bounds equal the span, so the recursion doesn't re-enter here.
    // Layer 6 maps to the sprite bit, and any other layer above 4 has no bit and shows black.
    if ((x0 < vis0 || x1 > vis1)) {
        // A full-width line: columns outside the extras show only the layers admitted there.
        for (i32 x = x0; x < x1; ++x) {
            const i32 a = x, b = x + 1;
            const u16 key = ppu->main_line[ppu_ix(x)];
            if (x < vis0 || x >= vis1) {
                const i32 layer = ppu_key_layer(key, mode0);
                const u8 bit = layer == 6 ? PPU_LAYER_OBJ : (layer < 5 ? static_cast<u8>(1u << layer) : 0);
                if (!(pass_layers & bit)) {
                    out[x - x0] = 0;
                    continue;
                }
            }
            ppu_output_span(c, out + (x - x0), a, b, keep, allow, sub_drawn, 0, a, b);
        }
        return;
    }
    // When the column is neither kept nor changed by math, it is black.
    if (!keep && !math) {
        for (i32 x = x0; x < x1; ++x) *out++ = 0;
        return;
    }
    if (!math) {
        if (c.overlays) {
            for (i32 x = x0; x < x1; ++x) *out++ = key_rgb(c, ppu->main_line[ppu_ix(x)], ppu_ix(x));
        } else {
            ppu_colour_kernel()(ppu->main_line + ppu_ix(x0), ppu->cg_rgb, out, x1 - x0);
        }
        return;
    }
    if (c.overlays) {
        const u32 keep_mask = keep ? 0x7FFF : 0;
        const u32 base = half ? 63 : 0;
        if (subtract)
            ppu_output_math_overlays<true>(c, out, x0, x1, keep_mask, base, use_sub);
        else
            ppu_output_math_overlays<false>(c, out, x0, x1, keep_mask, base, use_sub);
        return;
    }
    const u32 cd = c.coldata;
    // COLDATA is repacked in the cg_split layout, and the keep mask 0x1F1F1F becomes 0 when main
    // colours are clipped to black.
    const PpuMathRun run{ppu->main_line + ppu_ix(x0),
                         use_sub ? ppu->sub_line + ppu_ix(x0) : nullptr,
                         ppu->cg_split,
                         ppu->cg_rgb,
                         ppu->key_math,
                         c.t,
                         ((cd >> 10) & 31) | ((cd >> 5) & 31) << 8 | (cd & 31) << 16,
                         keep ? 0x1F1F1Fu : 0u,
                         ppu->lut_brightness,
                         half,
                         subtract};
    ppu_math_kernel()(run, out, x1 - x0);
}

void ppu_output_line(PpuState* ppu, i32 line, bool sub_drawn, bool full, u8 pass_layers, u32* row) {
    const i32 el = ppu->extra_left, er = ppu->extra_right, sm = ppu->side_max;
    WinSpans spans;
    // On a full-width line with band bit 7, the colour window spans are built over side_max on
    // both sides. Otherwise they are built over the extras, and the outer edges are stretched to
    // ±side_max.
    if (full) {
        if (ppu->obj_band_mode & 0x80) {
            ppu_window_spans(&spans, ppu, 5, line, sm, sm);
        } else {
            ppu_window_spans(&spans, ppu, 5, line, el, er);
            spans.edges[0] = static_cast<i16>(-sm);
            spans.edges[1] = static_cast<i16>(256 + sm);
        }
    } else {
        ppu_window_spans(&spans, ppu, 5, line, el, er);
    }
    // Per region value, with w set inside the window, the test gives: 0 true everywhere, 1 true
    // inside, 2 true outside, 3 never true.
    static constexpr u8 AND[4] = {0x00, 0xFF, 0xFF, 0x00};
    static constexpr u8 XOR[4] = {0xFF, 0x00, 0xFF, 0x00};
    const u32 keep_region = ppu->regs.cgwsel >> 6;
    const u32 math_region = (ppu->regs.cgwsel >> 4) & 3;
    ppu_output_caches(ppu);
    const OutCtx c{ppu, ppu->color_lut, ppu->overlay_count != 0 && ppu->overlays != nullptr,
                   static_cast<u16>(ppu->regs.coldata & 0x7FFF)};
    // A full-width row starts at column -side_max. Otherwise column -extra_left goes to side_max -
    // extra_left; for example, with side_max 8 and extra_left 4, column -4 lands at row[4].
    const i32 origin = full ? 0 : sm - el;
    const i32 first = spans.edges[0];
    for (i32 s = 0; s < spans.count; ++s) {
        const u8 w = (spans.inside >> s & 1) ? 0xFF : 0x00;
        const bool keep = ((w & AND[keep_region]) ^ XOR[keep_region]) != 0;
        const bool allow = ((w & AND[math_region]) ^ XOR[math_region]) != 0;
        const i32 x0 = spans.edges[s], x1 = spans.edges[s + 1];
        ppu_output_span(c, row + origin + (x0 - first), x0, x1, keep, allow, sub_drawn, pass_layers, -el, 256 + er);
    }
}

void ppu_render_line(PpuState* ppu, i32 line) {
    if (line == 0) {
        ppu_frame_start(ppu);
        return;
    }
    if (line < 0 || line > 224) return;
    const PpuRegs& r = ppu->regs;
    plog_set_stamp(ppu_clock.frame, line + 1);
    ppu_obj_track_step(ppu, line);
    // The brightness table is rebuilt only when INIDISP's low nibble changes.
    if ((r.inidisp & 15) != ppu->lut_brightness) ppu_lut_build_brightness(ppu, r.inidisp & 15);
    ppu_obj_render_line(ppu, line);

    if (!(ppu->render_flags & PPU_FLAG_LINE_RENDERER)) {
        ppu_render_line_px(ppu, line);
    } else {
        ppu_export_clear_rows(ppu, line);
        // During forced blank the output row is cleared and no screen is drawn.
        if (r.inidisp & 0x80) {
            if (ppu->out_pixels != nullptr) {
                u32* row = reinterpret_cast<u32*>(reinterpret_cast<u8*>(ppu->out_pixels) +
                                                  static_cast<u64>(ppu->out_pitch) * static_cast<u64>(line - 1));
                const i32 width = 256 + 2 * ppu->side_max;
                for (i32 x = 0; x < width; ++x) row[x] = 0;
            }
        } else {
            i32 lo, hi;
            ppu_prepared_range(ppu, &lo, &hi);
            const bool sides = ppu->alt_source != nullptr && (ppu->extra_left != 0 || ppu->extra_right != 0);
            const bool sub_wanted = ppu_sub_wanted(r);
            // Sharing is off while the alternate source draws sides or a BG snapshot is taken. It
            // is reset to 0 after both screens so that no other drawer sees it.
            ppu->shared_layers = (sides || ppu->bg_snapshot_mode != 0) ? 0 : ppu_shared_layers(ppu, line, sub_wanted && r.ts != 0);
            ppu_fill_line(ppu->main_line, lo, hi, PPU_BACKDROP_KEY);
            ppu_draw_screen(ppu, line, 0);
            if (sides) ppu->alt_source(ppu, line, 0, ppu->alt_source_arg);

            bool sub_drawn = false;
            if (sub_wanted) {
                ppu_fill_line(ppu->sub_line, lo, hi, PPU_BACKDROP_KEY);
                if (r.ts != 0) {
                    ppu_draw_screen(ppu, line, 1);
                    if (sides) ppu->alt_source(ppu, line, 1, ppu->alt_source_arg);
                    sub_drawn = true;
                }
            }
            ppu->shared_layers = 0;
            u8 pass = 0;
            // pass receives the layers allowed outside the extras; full and pass feed the
            // side-area test in ppu_output_span.
            const bool full = ppu_line_full_width(ppu, line, &pass);
            if (ppu->out_pixels != nullptr)
                ppu_output_line(ppu, line, sub_drawn, full, pass,
                                reinterpret_cast<u32*>(reinterpret_cast<u8*>(ppu->out_pixels) +
                                                       static_cast<u64>(ppu->out_pitch) * static_cast<u64>(line - 1)));
            // The sprite export runs after the output row is written.
            if (ppu_export_applies(ppu, 4, line)) ppu_export_layer_line(ppu, 4, line);
        }
    }
    // The capture runs last, so it reads the row this call has just written.
    if (ppu->capture_pixels != nullptr) ppu_capture_line(ppu, line);
}
