// The title screen's OPTIONS entry.
#include "enhance/titleopt.h"

#include <cstdlib>
#include <cstring>

#include "enhance/enh.h"
#include "enhance/gspr.h"
#include "enhance/overlay.h"
#include "game/engine/wram_map.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "machine/wram.h"

TitleOptState titleopt_state = {};

// The title menu's tile map at VRAM $6000 (32 words a row) with its characters at $2000.
constexpr u32 MENU_MAP = 0x6000;
constexpr u32 MENU_CHARS = 0x2000;
constexpr u32 MENU_COLUMN = 8;
// Each entry is two tile rows tall, which gives the 16-pixel strips.
constexpr i32 MENU_ROWS[3] = {16, 18, 20};
// Compared with the low 10 bits only, so flip, palette and priority bits are ignored.
constexpr u16 MENU_TILES[3] = {0x101, 0x2EC, 0x10E};  // column 8 of each entry's row
constexpr i32 TITLE_ENTRY_COLOURS[3] = {125, 127, 41};
constexpr i32 LETTER_COLOUR_ENTRY = 121;
constexpr u32 PALETTE_ENTRY_41 = w_palette_buffer + 2 * 41;
constexpr u8 MODE_TITLE = 4, TITLE_MENU = 5;
// Either Start or A chooses OPTIONS.
constexpr u16 PRESS_CHOOSE = JOY_START | JOY_A;

// Which run of which strip supplies each letter; pixels of the given colour count as letter, other
// opaque pixels as outline.
struct TitleLetter {
    u8 strip;   // 0, 1, 2: menu row 16, 18, 20
    u8 run;
    u8 colour;  // the letter's own colour index
    u8 width;   // nominal width in pixels
};
// O P T I O N S.
constexpr TitleLetter TITLE_WORD_LETTERS[7] = {
    {0, 1, 9, 12}, {2, 4, 7, 12}, {0, 3, 9, 12}, {0, 4, 9, 6}, {0, 1, 9, 12}, {0, 2, 9, 14}, {1, 0, 9, 12},
};

static u16 vram_word(const PpuState* ppu, u32 address) {
    return ppu->vram[address & 0x7FFF];
}

static bool menu_entry_shown(const PpuState* ppu, i32 entry) {
    return (vram_word(ppu, MENU_MAP + 32u * MENU_ROWS[entry] + MENU_COLUMN) & 0x3FF) == MENU_TILES[entry];
}

bool titleopt_menu_shown(const PpuState* ppu) {
    return menu_entry_shown(ppu, 0) && menu_entry_shown(ppu, 1) && menu_entry_shown(ppu, 2);
}

void titleopt_decode_menu_row(const PpuState* ppu, i32 row, u8 strip[TITLEOPT_HEIGHT][TITLEOPT_WIDTH]) {
    for (i32 half = 0; half < 2; ++half) {
        for (i32 k = 0; k < 12; ++k) {
            // Columns 8..19 of the row and the row below. Bit 15 flips rows, bit 14 mirrors them;
            // the result is a 96 x 16 strip.
            const u16 w = vram_word(ppu, MENU_MAP + MENU_COLUMN + 32u * static_cast<u32>(row + half) + static_cast<u32>(k));
            const u32 chr = MENU_CHARS + 16u * (w & 0x3FF);
            for (i32 r = 0; r < 8; ++r) {
                const i32 sr = (w & 0x8000) != 0 ? 7 - r : r;
                gspr_planar_row(vram_word(ppu, chr + static_cast<u32>(sr)), vram_word(ppu, chr + 8u + static_cast<u32>(sr)),
                                (w & 0x4000) != 0, &strip[8 * half + r][8 * k]);
            }
        }
    }
}

i32 titleopt_find_letter_runs(const u8 strip[TITLEOPT_HEIGHT][TITLEOPT_WIDTH], i32 runs[TITLEOPT_RUNS_MAX][2]) {
    i32 count = 0, start = -1;
    // Runs one column past the width so a run touching the last column still closes; stops once 12
    // runs are found.
    for (i32 col = 0; col <= TITLEOPT_WIDTH && count < TITLEOPT_RUNS_MAX; ++col) {
        bool used = false;
        for (i32 r = 0; col < TITLEOPT_WIDTH && r < TITLEOPT_HEIGHT && !used; ++r) used = strip[r][col] != 0;
        if (used && start < 0) start = col;
        if (!used && start >= 0) {
            runs[count][0] = start;
            runs[count][1] = col;
            ++count;
            start = -1;
        }
    }
    return count;
}

void titleopt_build_word(const PpuState* ppu) {
    TitleOptState& s = titleopt_state;
    // Set before any check, so a failed build is not retried until titleopt_leave or
    // titleopt_reset clears it.
    s.word_tried = 1;
    i32 runs[3][TITLEOPT_RUNS_MAX][2] = {};
    i32 counts[3] = {};
    for (i32 i = 0; i < 3; ++i) {
        titleopt_decode_menu_row(ppu, MENU_ROWS[i], s.strips[i]);
        counts[i] = titleopt_find_letter_runs(s.strips[i], runs[i]);
    }
    // Letters use runs up to 4 of strips 0 and 2 and run 0 of strip 1, so those strips need at
    // least 5, 1 and 5 runs.
    if (counts[0] <= 4 || counts[1] == 0 || counts[2] <= 4) return;
    std::memset(s.mask, 0, sizeof s.mask);
    // Letters are packed from column 1 with one blank column between them. At nominal widths the
    // word ends at x = 1 + 80 + 7 = 88, kept as word_width.
    i32 x = 1;
    for (const TitleLetter& l : TITLE_WORD_LETTERS) {
        const i32 start = runs[l.strip][l.run][0], w = runs[l.strip][l.run][1] - start;
        // Any letter more than 1 pixel off its nominal width leaves the word not ready; for
        // example, I (6) accepts 5..7.
        if (std::abs(w - l.width) > 1) return;
        if (w > 0 && x <= TITLEOPT_WIDTH - 1) {
            for (i32 r = 0; r < TITLEOPT_HEIGHT; ++r) {
                for (i32 i = 0; i < w && x + i <= TITLEOPT_WIDTH - 1; ++i) {
                    const u8 c = s.strips[l.strip][r][start + i];
                    s.mask[r][x + i] = c == 0 ? 0 : c == l.colour ? 1 : 2;
                }
            }
        }
        x += w + 1;
    }
    s.word_width = x;
    s.word_ready = 1;
}

// Makes room under the third entry: rows 23..25 move down one row and row 23 takes the blank word
// of row 22's first column; done once per showing (after it row 23 is uniform).
static void titleopt_make_room(PpuState* ppu) {
    const u16 blank = vram_word(ppu, MENU_MAP + 32 * 22);
    bool uniform = true;
    // Row 23 already all blank means the room was made on an earlier frame.
    for (u32 i = 0; i < 32; ++i) uniform = uniform && vram_word(ppu, MENU_MAP + 32 * 23 + i) == blank;
    if (uniform) return;
    // Copies from the bottom (25 to 26 first) so no row is overwritten before it moves.
    for (u32 row = 25; row >= 23; --row)
        std::memmove(&ppu->vram[MENU_MAP + 32 * (row + 1)], &ppu->vram[MENU_MAP + 32 * row], 32 * sizeof(u16));
    for (u32 i = 0; i < 32; ++i) ppu->vram[MENU_MAP + 32 * 23 + i] = blank;
}

static void titleopt_leave() {
    TitleOptState& s = titleopt_state;
    s.overlay_shown = 0;
    s.word_ready = 0;
    s.word_tried = 0;
    s.on_options = 0;
}

void titleopt_frame(u8* wram, PpuState* ppu) {
    TitleOptState& s = titleopt_state;
    if (!enh_settings->TitleOptions || !titleopt_menu_shown(ppu)) {
        titleopt_leave();
        return;
    }
    if (!s.word_tried) titleopt_build_word(ppu);
    if (!s.word_ready) {
        s.overlay_shown = 0;
        return;
    }
    titleopt_make_room(ppu);
    const u8 cursor = wram_rd8(wram, w_title_cursor);
    // g is the colour of the entry under the cursor, h that of the next one; when they differ, g
    // is the highlight and is kept.
    const u16 g = ppu->cgram[TITLE_ENTRY_COLOURS[cursor % 3]];
    const u16 h = ppu->cgram[TITLE_ENTRY_COLOURS[(cursor + 1) % 3]];
    if (g != h) s.saved_colour = g;
    u16 outline = h;
    // With OPTIONS selected, the game's cursor sits on the third entry, so palette entry 41 gets
    // the plain colour in both the work-RAM buffer and CGRAM, and the outline takes the saved
    // highlight.
    if (s.on_options && wram_rd8(wram, w_mode) == MODE_TITLE && wram_rd8(wram, w_title_state) == TITLE_MENU) {
        // The third entry, which holds the game's cursor, loses its highlight to OPTIONS.
        wram_wr16(wram, PALETTE_ENTRY_41, h);
        ppu->cgram[41] = h;
        outline = s.saved_colour != 0 ? s.saved_colour : g;
    }
    // Mask 1 takes CGRAM 121, mask 2 the outline colour, both with bit 15 set as opaque.
    const u16 letter = static_cast<u16>(ppu->cgram[LETTER_COLOUR_ENTRY] | 0x8000);
    for (i32 r = 0; r < TITLEOPT_HEIGHT; ++r)
        for (i32 c = 0; c < TITLEOPT_WIDTH; ++c)
            s.pixels[r][c] = s.mask[r][c] == 0 ? 0 : s.mask[r][c] == 1 ? letter : static_cast<u16>(outline | 0x8000);
    s.sprite = PpuOverlay{64, 176, TITLEOPT_WIDTH, TITLEOPT_HEIGHT, TITLEOPT_WIDTH, 3, 0, 0, 1,
                          reinterpret_cast<const i16*>(&s.pixels[0][0])};
    s.overlay_shown = overlay_add(s.sprite) ? 1 : 0;
}

u16 titleopt_filter_joypad(u16 pad, u8* chosen) {
    TitleOptState& s = titleopt_state;
    *chosen = 0;
    // Held-back bits drop out once released, so a new press reaches the game again.
    s.swallowed &= pad;
    const u16 p = s.prev_pad;
    s.prev_pad = pad;
    // Computed before any check, so held-back buttons stay hidden on every return path.
    const u16 result = static_cast<u16>(pad & ~s.swallowed);
    const PpuState* ppu = mach_current != nullptr ? mach_current->ppu : nullptr;
    if (ppu == nullptr) return result;
    u8* wram = mach_wram;
    // Outside the title menu the pad passes through; the selection is cleared only when the menu
    // is gone.
    if (!enh_settings->TitleOptions || !s.word_ready || wram_rd8(wram, w_mode) != MODE_TITLE ||
        wram_rd8(wram, w_title_state) != TITLE_MENU) {
        if (!titleopt_menu_shown(ppu)) s.on_options = 0;
        return result;
    }
    if (!menu_entry_shown(ppu, 0) || !menu_entry_shown(ppu, 1) || !menu_entry_shown(ppu, 2)) {
        s.on_options = 0;
        return result;
    }
    const u16 pressed = static_cast<u16>(pad & ~p);
    const u8 cursor = wram_rd8(wram, w_title_cursor);
    if (s.on_options) {
        if ((pressed & PRESS_CHOOSE) != 0) {
            // Start or A is held back from the game until released, and `chosen` reports the
            // choice.
            s.swallowed = static_cast<u16>(pad & (s.swallowed | PRESS_CHOOSE));
            *chosen = 1;
            return static_cast<u16>(pad & ~s.swallowed);
        }
        // The press itself reaches the game, whose cursor then moves one entry on.
        if ((pressed & JOY_UP) != 0) {
            wram_wr8(wram, w_title_cursor, 0);
            s.on_options = 0;
        } else if ((pressed & JOY_DOWN) != 0) {
            wram_wr8(wram, w_title_cursor, 2);
            s.on_options = 0;
        }
    } else if ((pressed & JOY_DOWN) != 0 && cursor == 2) {
        wram_wr8(wram, w_title_cursor, 1);
        s.on_options = 1;
    } else if ((pressed & JOY_UP) != 0 && cursor == 0) {
        s.on_options = 1;
    }
    return result;
}

// Unlike titleopt_globals_reset, keeps saved_colour, the mask and the strips.
void titleopt_reset() {
    TitleOptState& s = titleopt_state;
    s.on_options = 0;
    s.prev_pad = 0;
    s.swallowed = 0;
    s.word_ready = 0;
    s.word_tried = 0;
    s.overlay_shown = 0;
}

void titleopt_globals_reset() {
    titleopt_state = TitleOptState{};
}
