// The picture processor: registers, ports and memories, and the scanline renderer that turns them
// into 32-bit pixels (0x00RRGGBB), with sprites, overlay sprites, windows, colour math, brightness
// and the widescreen side columns.
//
// Geometry. Picture columns x run from -272 to 527; the console's 256 columns are x = 0..255 (the
// core), the rest are side columns of a widescreen picture. Every line buffer has 800 entries and
// holds x at index x + 272. Output row r (0-223) shows picture line r + 1; picture column x lands at
// output column side_max + x.
//
// Line keys. Every layer writes 16-bit keys into the line buffers: bits 8-15 rank the layers (the
// larger key wins a position), bits 8-11 also name the layer for colour math (0-3 BG1-BG4, 4 sprite
// of palettes 4-7, 5 backdrop, 6 sprite of palettes 0-3), bits 0-7 are the CGRAM index.
//
// One PpuState exists per machine (Machine::ppu, also `ppu_current`). The frame driver calls, each
// frame: ppu_begin_frame, ppu_set_side_max (and in widescreen ppu_set_side_extra,
// ppu_set_side_exclude, ppu_set_side_mirror), ppu_render_line for line 0 (the frame start) and lines
// 1-224, ppu_latch_overscan, ppu_end_frame. The picture processor never reaches into the machine:
// the machine hands it its frame count, line and writer in `ppu_clock` as it drives it. A PPU used
// without a machine (tests, tools) works: the counter latch then reads line 0, column 0, and the
// frame recorder is skipped.
#pragma once

#include "base/types.h"

struct SnapCursor;
struct PpuState;

constexpr i32 PPU_SIDE_MAX = 272;           // side columns on each side at most
constexpr i32 PPU_LINE_WIDTH = 800;         // entries of a line buffer: x = -272..527
constexpr i32 PPU_LINE_ORIGIN = PPU_SIDE_MAX;  // index of x = 0 in a line buffer
constexpr u16 PPU_BACKDROP_KEY = 0x0500;
constexpr i32 PPU_SPRITES_PER_LINE = 32;
constexpr i32 PPU_SLIVERS_PER_LINE = 34;
constexpr u32 PPU_STATE_BLOCK_SIZE = 66664;  // the picture processor's block of a machine state

// Render flags (the frame driver hands them to ppu_begin_frame; the host keeps host_ppu_flags).
constexpr u32 PPU_FLAG_LINE_RENDERER = 1;    // clear: the per-pixel renderer draws the lines
constexpr u32 PPU_FLAG_NO_SPRITE_LIMIT = 8;  // lifts the 32-sprite and 34-sliver line limits
constexpr u32 PPU_FLAGS_DEFAULT = 9;

// Layer bits of TM/TS, ppu_layer_mask and the side masks.
constexpr u8 PPU_LAYER_BG1 = 0x01;
constexpr u8 PPU_LAYER_BG2 = 0x02;
constexpr u8 PPU_LAYER_BG3 = 0x04;
constexpr u8 PPU_LAYER_BG4 = 0x08;
constexpr u8 PPU_LAYER_OBJ = 0x10;

// The register block: the stored form of $2100-$2133 and the register part of a machine state (the
// order is the stored format; note cgadsub before cgwsel and setini before the scroll words).
struct PpuRegs {
    u8 inidisp;     // $2100
    u8 obsel;       // $2101
    u8 oamaddl;     // $2102
    u8 oamaddh;     // $2103
    u8 bgmode;      // $2105
    u8 mosaic;      // $2106
    u8 bgsc[4];     // $2107-$210A
    u8 bg12nba;     // $210B
    u8 bg34nba;     // $210C
    u8 m7sel;       // $211A
    u8 setini;      // $2133
    u16 bg_hofs[4];  // $210D, $210F, $2111, $2113: 10 bits
    u16 bg_vofs[4];  // $210E, $2110, $2112, $2114: 10 bits
    i16 m7a, m7b, m7c, m7d;  // $211B-$211E
    u16 m7x, m7y;            // $211F, $2120: 13 bits
    u16 m7hofs, m7vofs;      // $210D, $210E: 13 bits
    u16 coldata;             // $2132 as BGR555
    u8 w12sel, w34sel, wobjsel;  // $2123-$2125
    u8 unused;                   // always 0
    u8 wh0, wh1, wh2, wh3;       // $2126-$2129
    u8 wbglog, wobjlog;          // $212A, $212B
    u8 tm, ts, tmw, tsw;         // $212C-$212F
    u8 cgadsub;                  // $2131
    u8 cgwsel;                   // $2130
};
static_assert(sizeof(PpuRegs) == 64);

// A window calculation: span i covers x = edges[i] .. edges[i + 1] - 1; bit i of `inside` set = span
// i lies inside the layer's combined window (masked).
struct WinSpans {
    i16 edges[8];
    u8 count;   // spans, 1..7
    u8 inside;
};

// A host-drawn sprite drawn into the sprite line between the OAM sprites (the PPU keeps the caller's
// array and reads it every line).
struct PpuOverlay {
    i32 x;           // left picture column (negative reaches into the left side area)
    i32 y;           // top output row
    u16 width;
    u16 height;
    u16 stride;      // pixels per row, at least width
    u8 priority;     // 0-3, as a sprite's
    u8 color_math;   // non-zero: takes part in colour math like sprite palettes 4-7
    i8 depth;        // OAM slot the overlay sits just behind, 0-127
    u32 order;       // non-zero tie-break among overlays; smaller is nearer
    const i16* pixels;  // BGR555, bit 15 set = opaque
};

// The sprite tracking state with the OAM port (ppu_track_get / ppu_track_set).
struct SpriteTrackSnapshot {
    u8 oam_port[4];  // OAM word address, high-table flag, flip-flop, latch
    i16 track_line;
    i16 track_x[128];
    u32 track_id[128];
    u8 track_seen[16];
    u8 track_moving[128];
};

// Widescreen per-layer policies (index = BG layer 0-3).
struct SideStretchSpan {
    i16 src_x0, src_x1, dst_x0, dst_x1;  // core [src_x0, src_x1) drawn over [dst_x0, dst_x1)
};
struct PpuLineRange {
    u8 first, end;  // lines [first, end); counts only when first < end
};
struct PpuSideSplit {
    u8 first, end;    // lines
    u16 left, right;  // split columns
};
struct PpuSideReflect {
    u8 first, end;  // lines
    u16 x0, x1;     // kept span of the layer plane
};
struct PpuSideStretch {
    u8 first, end, count;
    SideStretchSpan spans[8];
};
// The per-frame side settings that ppu_set_side_max clears.
struct PpuSidePolicy {
    PpuLineRange core[4];
    PpuLineRange wrap[4];
    PpuLineRange stretch_lines[4];
    PpuSideSplit split[2][4];
    i16 scroll_left[4], scroll_right[4];
    u16 inset_left[4], inset_right[4];
    PpuSideReflect reflect[2][4];
    PpuSideStretch stretch[6][4];
    u8 widen_layers;   // bits 0-5: BG1-BG4, OBJ, colour window
    u8 widen_windows;  // bit 0 window 1, bit 1 window 2
};

// Called after each screen of a line is drawn while side columns are drawn (set only by
// ppu_set_alt_source).
using PpuSideFillFn = void (*)(PpuState* ppu, i32 line, i32 screen, void* user);

// A layer export rectangle: picture columns [x0, x1), output rows [y0, y1).
struct LayerExportRect {
    i16 x0, x1, y0, y1;
    u8 flags;      // bit 0: the layer is removed from the picture inside the rectangle
    u8 obj_first;  // sprite range of the OBJ export
    u8 obj_count;
};

struct PpuState {
    PpuRegs regs;

    // Port state (not part of a machine state).
    u16 vram_addr;       // word address of the data ports, before remapping
    u8 vram_inc_high;    // 1: the address steps after the high byte
    u8 vram_remap;       // 0-3
    u8 vram_step;        // 1, 32 or 128
    u16 vram_latch;      // read prefetch
    u8 cgram_addr;
    u8 cgram_flip;
    u8 cgram_latch;
    u8 oam_addr;         // word address
    u8 oam_high;         // 1: the 32-byte high table
    u8 oam_flip;
    u8 oam_latch;
    u8 time_over, range_over;  // STAT77 bits 7 and 6
    u8 bgofs_latch;
    u8 bghofs_latch;
    u8 mosaic_start_line;
    u8 m7_latch;
    u8 interlace_field;
    u8 overscan_latch;
    u8 interlace_latch;
    u32 hv_latch;        // bits 0-15 horizontal, 16-31 vertical
    u8 ophct_flip, opvct_flip;
    u8 hv_latched;

    // Frame settings.
    u32* out_pixels;
    u32 out_pitch;       // bytes per output row
    u32 render_flags;

    // Widescreen settings.
    u16 extra_left, extra_right, side_max;
    u8 extra_bottom;
    u8 side_exclude_mask;  // A: kept out of the side columns
    u8 side_mirror_mask;   // B: mirrored into them
    u8 side_wrap_mask;     // C: repeated into them
    u8 side_allow_mask;
    u8 bg3_side_line;
    u8 bg_snapshot_mode;
    PpuSidePolicy side;

    // Sprite tracking and sprite side policies.
    u8 track_on;
    i16 track_line;
    i16 track_x[128];
    u32 track_id[128];
    u8 track_seen[16];
    u8 track_moving[128];
    u8 obj_right_on;
    u8 obj_right_mask[16];
    u8 obj_clip_on;
    u8 obj_clip_mask[16];
    u8 obj_band_line;
    u8 obj_band_left_x, obj_band_right_x;
    u8 obj_range_a_first, obj_range_a_count;
    u8 obj_range_b_first, obj_range_b_count;
    u8 obj_band_mode;
    // The sprites in range of each line 1-224 in evaluation order, for the OAM image in obj_shadow_*.
    u8 obj_lists_valid;
    u16 obj_shadow_oam[256];
    u8 obj_shadow_hi[32];
    u8 obj_shadow_regs[3];  // OBSEL, SETINI bit 1, first sprite
    u8 obj_line_count[225];
    u8 obj_line_list[225][128];

    // Line buffers, index x + 272.
    u16 main_line[PPU_LINE_WIDTH];
    u16 sub_line[PPU_LINE_WIDTH];
    u16 obj_line[PPU_LINE_WIDTH];
    u16 overlay_color_line[PPU_LINE_WIDTH];
    u64 overlay_order_line[PPU_LINE_WIDTH];
    u8 obj_line_used;
    u16 scratch_line[PPU_LINE_WIDTH];  // a layer's core line before it is spread into the sides
    u16 shared_line[4][PPU_LINE_WIDTH];  // a BG layer drawn once for both screens of a line
    u8 shared_layers;                    // the layers of shared_line on the current line
    u16 export_line[5][PPU_LINE_WIDTH];

    // Tables: brightness, saturated and halved sums (0-126), mosaic start table (127-382).
    u8 color_lut[400];
    u8 lut_brightness;
    u8 lut_mosaic;
    i32 px_m7_start_x, px_m7_start_y;  // the per-pixel renderer's mode-7 line start
    // Output caches: CGRAM as output pixels at cg_rgb_brightness (rebuilt when CGRAM differs from
    // cg_shadow), and which key ranks take colour math for key_math_for (CGADSUB | mode-0 bit).
    u16 cg_shadow[256];
    u32 cg_rgb[256];
    u32 cg_split[256];  // CGRAM as blue | green << 8 | red << 16 (5 bits each)
    u8 cg_rgb_brightness;
    u8 cg_rgb_valid;
    u16 key_math_for;
    u32 key_math[256];  // all ones where the key's rank takes colour math, else 0
    // The window spans of each layer 0-5 as last worked out, for the inputs packed in win_key (0:
    // none yet); ppu_window_spans answers from here while they stay the same.
    mutable u64 win_key[6];
    mutable WinSpans win_spans[6];

    // Host attachments.
    const PpuOverlay* overlays;
    u32 overlay_count;
    u32* capture_pixels;
    u32 capture_pitch, capture_width, capture_height, capture_scale;
    u32* export_pixels[5];
    u32 export_pitch[5];
    u32 export_rows[5];  // rows the export buffer holds (at most 240)
    LayerExportRect export_rect[5];
    const u16* vram_override;  // read in place of vram by every drawer when set
    PpuSideFillFn alt_source;
    void* alt_source_arg;
    u8 snap_color[224][256];    // BG snapshot rows
    u8 snap_palette[224][256];

    // Memories.
    u16 cgram[256];
    u16 oam[256];
    u8 oam_hi[32];
    u16 vram[32768];
};

// Who writes the registers now (the bus's source codes; the register log keeps them).
constexpr u8 PPU_WRITER_CPU = 0;
constexpr u8 PPU_WRITER_DMA = 1;
constexpr u8 PPU_WRITER_HDMA = 2;
constexpr u8 PPU_WRITER_REPLAY = 3;  // the frame recorder's own replay

// What the machine that drives the picture processor hands it as it goes: its frame count, the line
// it is drawing (225 after the last) and the horizontal counter, which the counter latch ($2137)
// reads and the register log and the tile-map cache stamp, and who writes the registers now
// (PPU_WRITER_). All zero without a machine (tests, tools): frame 0, line 0, column 0, the CPU.
struct PpuClock {
    u32 frame;
    u16 v_line;
    u16 h_count;
    u8 writer;
};
extern PpuClock ppu_clock;

// The machine's picture processor (the same record as Machine::ppu) and the machine's HDMAEN byte
// ($420C) that the frame recorder takes into its slots; handed once when the machine is made, null
// without a machine.
extern PpuState* ppu_current;
extern const u8* ppu_machine_hdmaen;
// ANDed with TM/TS by every renderer; all layers at start, set once from KORVAL_LAYER_MASK at the
// first frame.
constexpr u8 PPU_LAYER_MASK_START = 0xFF;
extern u8 ppu_layer_mask;

// Puts the unit's process-wide values (the clock, the layer mask, the register log and recorder,
// the tile-map cache) back to their start; what the machine handed once (ppu_current,
// ppu_machine_hdmaen) stays.
void ppu_reset_process_state();

// ---- State, registers and ports ----

// A zeroed record with sprite tracking armed; null when memory runs out. Call ppu_reset after it.
PpuState* ppu_create();
void ppu_free(PpuState* ppu);
// Zeroes everything but the host's frame settings, capture settings and export buffers.
void ppu_reset(PpuState* ppu);
void ppu_begin_frame(PpuState* ppu, u32* pixels, u32 pitch_bytes, u32 flags);
void ppu_latch_overscan(PpuState* ppu);
void ppu_end_frame(PpuState* ppu);
// reg is the low byte of the B-bus address ($00-$3F for $2100-$213F).
u8 ppu_read_reg(PpuState* ppu, u8 reg);
void ppu_write_reg(PpuState* ppu, u8 reg, u8 value);
// The VRAM word index that the data ports reach for a port address (remapping applied).
u16 ppu_vram_index(const PpuState* ppu, u16 addr);
// The PPU block of a machine state through the cursor: "PPU0", the size, the register block,
// CGRAM, OAM, the high table and VRAM.
void ppu_state_io(PpuState* ppu, SnapCursor* cur);
// The 64-byte register block alone, in its stored order.
void ppu_regs_io(PpuRegs& regs, SnapCursor* cur);

// ---- Line composition ----

// Line 0: the frame start. Lines 1-224: draws output row line - 1.
void ppu_render_line(PpuState* ppu, i32 line);
// Composes screen 0 (main, into main_line) or 1 (sub, into sub_line); the buffer holds the backdrop.
void ppu_draw_screen(PpuState* ppu, i32 line, i32 screen);
// Puts obj_line into the screen's buffer outside the sprite window: copy = 1 copies, 0 keeps the
// larger key.
void ppu_obj_line_merge(PpuState* ppu, i32 line, i32 screen, i32 copy);
// Layer 0-3 BG1-BG4, 4 sprites, 5 the colour window.
void ppu_window_spans(WinSpans* out, const PpuState* ppu, i32 layer, i32 line, i32 extra_left,
                      i32 extra_right);
// Splits the span that strictly contains x in two (both keep its inside bit).
void ppu_win_edge_insert(WinSpans* spans, i32 x);
// Rebuilds the brightness part of color_lut (entries 0-126) and the mosaic start table (127-382).
void ppu_lut_build_brightness(PpuState* ppu, u8 brightness);
void ppu_lut_build_mosaic(PpuState* ppu, u8 size_plus_one);

// ---- Background drawers (one layer of one line into `buf`, an 800-entry key line) ----

void ppu_bg_draw_line(PpuState* ppu, u16* buf, i32 line, i32 screen, i32 layer, u16 key_hi, u16 key_lo);
void ppu_bg_draw_line_mosaic(PpuState* ppu, u16* buf, i32 line, i32 screen, i32 layer, u16 key_hi,
                             u16 key_lo);
void ppu_bg_draw_line_full(PpuState* ppu, u16* buf, i32 line, i32 screen, i32 layer, u16 key_hi,
                           u16 key_lo);
void ppu_bg_draw_line_deck(PpuState* ppu, u16* buf, i32 line, i32 screen, i32 layer, u16 key_hi,
                           u16 key_lo);
void ppu_bg_draw_line_16px(PpuState* ppu, u16* buf, i32 line, i32 screen, i32 layer, u16 key_hi,
                           u16 key_lo, i32 bpp, bool mosaic);
// Mode 2 offset-per-tile; draws into the screen's own buffer.
void ppu_bg_draw_line_opt(PpuState* ppu, i32 line, i32 screen, i32 layer, u16 key_hi, u16 key_lo);
// Mode 3 BG1 (8 bits per pixel) and the mode-7 plane (modes 4-7).
void ppu_bg_draw_line_8bpp(PpuState* ppu, u16* buf, i32 line, i32 screen);
void ppu_bg_draw_mode7(PpuState* ppu, u16* buf, i32 line, i32 screen);
// The 2-bit layers (mode 0, mode 1 BG3) and the 4-bit layers of mode 1.
void ppu_bg_layer_line(PpuState* ppu, u16* buf, i32 line, i32 screen, i32 layer, u16 key_hi, u16 key_lo,
                       bool mosaic);
void ppu_bg_layer_line_deck(PpuState* ppu, u16* buf, i32 line, i32 screen, i32 layer, u16 key_hi,
                            u16 key_lo, bool mosaic);

// ---- Sprites and overlay sprites ----

// The sprite half of a line: tracking, then obj_line (and the overlay lines) for line 1-224.
void ppu_obj_track_step(PpuState* ppu, i32 line);
void ppu_obj_render_line(PpuState* ppu, i32 line);
// Stores the list (not copied; it must stay valid until the next call). Null stores count 0.
void ppu_set_overlays(PpuState* ppu, const PpuOverlay* list, u32 count);
// Draws the overlays covering output row `row` into lines spanning x_min .. x_min + n - 1 (the
// buffers point at x_min); true when a pixel was drawn.
bool ppu_draw_overlays(const PpuOverlay* list, u32 count, i32 row, i32 x_min, i32 n, i32 first,
                       u16* obj_line, u16* color_line, u64* order_line);
void ppu_track_reset(PpuState* ppu);
void ppu_track_get(const PpuState* ppu, SpriteTrackSnapshot* out);
void ppu_track_set(PpuState* ppu, const SpriteTrackSnapshot* in);
// 16-byte sprite sets (sprite s at byte s/8, bit s%8); null turns the policy off.
void ppu_set_obj_side_mask(PpuState* ppu, const u8* mask);
void ppu_set_obj_right_mask(PpuState* ppu, const u8* mask);
void ppu_set_obj_band(PpuState* ppu, i32 line, i32 left_x, i32 right_x);
void ppu_set_obj_band_full(PpuState* ppu, bool on);
void ppu_set_obj_band_line(PpuState* ppu, i32 line, i32 left_x, i32 right_x);
void ppu_set_obj_range_a_head(PpuState* ppu, i32 n);
void ppu_set_obj_range_a(PpuState* ppu, i32 first, i32 n);
void ppu_set_obj_range_b(PpuState* ppu, i32 first, i32 n);

// ---- Widescreen side columns ----

// Frame width: side_max = min(n, 272), extras = side_max; clears the per-frame side settings.
void ppu_set_side_max(PpuState* ppu, i32 n);
// The same with both extras 0.
void ppu_reset_side(PpuState* ppu, i32 n);
void ppu_set_side_extra(PpuState* ppu, i32 left, i32 right, i32 bottom);
void ppu_set_side_exclude(PpuState* ppu, u8 mask);  // mask A
void ppu_set_side_mirror(PpuState* ppu, u8 mask);   // mask B
void ppu_set_side_wrap(PpuState* ppu, u8 mask);     // mask C
void ppu_set_side_allow(PpuState* ppu, u8 mask);
void ppu_set_bg3_side_line(PpuState* ppu, i32 line);
void ppu_set_side_core_lines(PpuState* ppu, i32 layer, i32 first, i32 end);
void ppu_set_side_wrap_lines(PpuState* ppu, i32 layer, i32 first, i32 end);
void ppu_set_side_stretch_lines(PpuState* ppu, i32 layer, i32 first, i32 end);
void ppu_set_side_split(PpuState* ppu, i32 layer, i32 first, i32 end, i32 left, i32 right);
void ppu_set_side_split_set(PpuState* ppu, i32 set, i32 layer, i32 first, i32 end, i32 left, i32 right);
void ppu_set_side_scroll(PpuState* ppu, i32 layer, i32 left, i32 right);
void ppu_set_side_fill_insets(PpuState* ppu, i32 layer, i32 left, i32 right);
void ppu_set_side_reflect(PpuState* ppu, i32 layer, i32 first, i32 end, i32 x0, i32 x1);
void ppu_set_side_reflect_set(PpuState* ppu, i32 set, i32 layer, i32 first, i32 end, i32 x0, i32 x1);
void ppu_set_side_stretch(PpuState* ppu, i32 layer, i32 first, i32 end, const SideStretchSpan* spans,
                          i32 count);
void ppu_set_side_stretch_slot(PpuState* ppu, i32 slot, i32 layer, i32 first, i32 end,
                               const SideStretchSpan* spans, i32 count);
bool ppu_set_side_stretch_anchored(PpuState* ppu, i32 slot, i32 layer, i32 first, i32 end, i32 l0, i32 l1,
                                   i32 r0, i32 r1);
void ppu_set_side_window_widen(PpuState* ppu, u8 layers, u8 windows);
// The layer's drawable span for the line, as one span with inside 0.
void ppu_layer_span(WinSpans* out, const PpuState* ppu, i32 layer, i32 line);
// True when the BG layer stays in the core on this line.
bool ppu_layer_core_only(const PpuState* ppu, i32 layer, i32 line);
// Rewrites a single-span list into the five-span split form; returns 1 when it did.
i32 ppu_layer_side_range(const PpuState* ppu, i32 layer, i32 line, WinSpans* spans, i16* offsets);
// Applies the side scroll offsets; returns the span count, 0 when nothing applies.
i32 ppu_win_edges_side(const PpuState* ppu, i32 layer, WinSpans* spans, i16* offsets);
// Spreading a layer's core line `src` into its line `dst` (800-entry key lines; larger key wins).
void ppu_side_fill_edge(const PpuState* ppu, u16* dst, const u16* src, bool wrap, bool use_side_max);
void ppu_side_fill_reflect(const PpuState* ppu, u16* dst, const u16* src, i32 x0, i32 x1, i32 hofs);
void ppu_side_fill_stretch(const PpuState* ppu, u16* dst, const u16* src, const SideStretchSpan* spans,
                           i32 count);
void ppu_side_fill_full_stretch(const PpuState* ppu, u16* dst, const u16* src);
// The full-width rule of a line: true when the line is written over -side_max .. 255 + side_max;
// `layers` gets the layer bits that may show outside the extras.
bool ppu_line_full_width(const PpuState* ppu, i32 line, u8* layers);
i32 ppu_set_bg_snapshot_mode(PpuState* ppu, i32 m);
u8* ppu_bg_snapshot_color_rows(PpuState* ppu);
u8* ppu_bg_snapshot_palette_rows(PpuState* ppu);
void ppu_bg_snapshot_line(PpuState* ppu, i32 line, i32 screen, i32 layer);
void ppu_set_alt_source(PpuState* ppu, PpuSideFillFn callback, void* user);
// KORVAL_WS_EXTRA read once: -1 unset or empty, else its decimal value capped at 272.
i32 ppu_ws_extra_env();

// ---- Per-pixel renderer ----

void ppu_render_line_px(PpuState* ppu, i32 line);
// The front-most pixel of a screen at column x: its layer code (0-3 BG, 4 / 6 sprite, 5 backdrop)
// and its colour as three 5-bit channels.
i32 ppu_px_fetch(PpuState* ppu, i32 x, i32 line, i32 screen, i32* red, i32* green, i32* blue);
bool ppu_px_window(const PpuState* ppu, i32 layer, i32 x);
u16 ppu_px_opt_fetch(const PpuState* ppu, i32 column, i32 row);

// ---- Capture and layer exports ----

i32 ppu_set_capture(PpuState* ppu, u32* buffer, u64 size, u32 pitch, u32 width, u32 height, u32 scale);
// An export buffer of `size` bytes with rows of `pitch` bytes (256 to 800 pixels); rows beyond
// `size` are never written.
i32 ppu_set_export_buffer(PpuState* ppu, i32 layer, u32* buffer, u32 pitch, u64 size);
bool ppu_set_export_rect(PpuState* ppu, i32 layer, i32 x, i32 y, i32 w, i32 h, u8 flags);
i32 ppu_set_export_obj_range(PpuState* ppu, i32 first, i32 count);
void ppu_clear_export_rects(PpuState* ppu);
void ppu_clear_exports(PpuState* ppu);
// True when the layer's export is set and its rectangle applies to the line.
bool ppu_export_applies(const PpuState* ppu, i32 layer, i32 line);
void ppu_export_clear_rows(PpuState* ppu, i32 line);
void ppu_export_layer_line(PpuState* ppu, i32 layer, i32 line);
void ppu_capture_line(PpuState* ppu, i32 line);
