// The diary panels of the selection screens: one slot's name, year, day and season.
#include "enhance/link.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "game/farm/weather.h"
#include "game/flow/diary.h"
#include "game/flow/front_draw.h"
#include "game/flow/scene.h"
#include "game/flow/text.h"
#include "machine/rc.h"

namespace {

constexpr u16 GLYPH_STEP = 8;  // VRAM words from one glyph place to the next
constexpr u16 SEASON_NAME_GLYPHS = 6;
constexpr u16 SITE_HEADER = 0xF0A4, SITE_EMPTY = 0xF0B2, SITE_GLYPH = 0xF0E1, SITE_FLUSH = 0xF0E5;
constexpr u16 SITE_PRINT = 0xF11A, SITE_DIGIT = 0xF15C, SITE_SEASON = 0xF16D;

void panel_cursor_set(u8* wram, u16 vram) {
    wram_wr16(wram, w_text_cursor, vram);
}

// One glyph at the cursor, sent at once; the cursor stays.
void panel_glyph(u8* wram, CpuRegs* cpu, u16 glyph) {
    cpu->a = glyph;
    rc_call_long(wram, cpu, SITE_GLYPH, TEXT_BANK, text_glyph_draw);
    rc_call_long(wram, cpu, SITE_FLUSH, VDMA_BANK, vdma_flush);
}

// The number is stored in all 24 bits of w_text_number, with the upper 16 bits zero.
void panel_number_set(u8* wram, u8 value) {
    wram_wr24(wram, w_text_number, value);
}

// The year counted from 1 (its units digit only) and the two letters of its ordinal suffix.
void panel_year(u8* wram, CpuRegs* cpu, u16 place) {
    const u8 year = wram_rd8(wram, w_year);
    panel_cursor_set(wram, place);
    panel_number_set(wram, static_cast<u8>(year + 1));
    cpu->a = 0;
    rc_call_short(wram, cpu, SITE_PRINT, vdma_text_print_now);
    vdma_text_y_step(wram, cpu);
    const u16 index = static_cast<u16>(4 * year);
    u16 first = rc_read16(wram, FRONT_YEAR_SUFFIX + index);
    u16 second = rc_read16(wram, FRONT_YEAR_SUFFIX + index + 2);
    if (enh_link.year_suffix_fn != nullptr) {
        first = enh_link.year_suffix_fn(index, first);
        second = enh_link.year_suffix_fn(static_cast<u16>(index + 2), second);
    }
    panel_glyph(wram, cpu, first);
    vdma_text_y_step(wram, cpu);
    panel_glyph(wram, cpu, second);
}

// The day in two cells: the tens (blank below 10), then the units.
void panel_day(u8* wram, CpuRegs* cpu, u16 place) {
    panel_cursor_set(wram, place);
    panel_number_set(wram, wram_rd8(wram, w_day));
    cpu->a = 1;
    rc_call_short(wram, cpu, SITE_PRINT, vdma_text_print_now);
    panel_cursor_set(wram, static_cast<u16>(place + GLYPH_STEP));
    wram_wr8(wram, w_text_count, 0);
    rc_call_long(wram, cpu, SITE_DIGIT, TEXT_BANK, text_digit_print);
    rc_call_long(wram, cpu, SITE_FLUSH, VDMA_BANK, vdma_flush);
}

}  // namespace

// The slot and the variant are kept in locals and written back to a and y before
// scene_gfx_set_load, because the header read sets x and receives the slot through a.
void scene_diary_panels_draw(u8* wram, CpuRegs* cpu) {
    const u16 slot = cpu->a & 0xFF;
    const u16 variant = cpu->y;
    cpu->a = slot;
    rc_call_long(wram, cpu, SITE_HEADER, DIARY_BANK, diary_header_read);
    // x is 0 when the slot is empty or was never prepared. Such a slot gets the empty-panel
    // graphics in place of text.
    if (cpu->x == 0) {
        cpu->a = slot;
        cpu->y = variant;
        rc_call_long(wram, cpu, SITE_EMPTY, SCENE_BANK, scene_gfx_set_load);
        return;
    }

    // Each slot has 8 bytes of VRAM places: name, year, day and season, in that order. Slot 1's
    // places start 8 bytes after slot 0's.
    const u32 places = FRONT_PANEL_PLACES + 8u * slot;
    panel_cursor_set(wram, rc_read16(wram, places));
    for (u32 i = 0; i < 4; ++i) {
        panel_glyph(wram, cpu, wram_rd8(wram, w_player_name + i));
        vdma_text_y_step(wram, cpu);
    }
    panel_year(wram, cpu, rc_read16(wram, places + 2));
    panel_day(wram, cpu, rc_read16(wram, places + 4));

    // season_load_params fills w_date_words. The six season glyphs are then read through the
    // current data bank, one step apart.
    rc_call_long(wram, cpu, SITE_SEASON, FRONT_BANK, season_load_params);
    panel_cursor_set(wram, rc_read16(wram, places + 6));
    for (u16 i = 0; i < SEASON_NAME_GLYPHS; ++i) {
        if (i != 0) vdma_text_y_step(wram, cpu);
        panel_glyph(wram, cpu, rc_read16(wram, (static_cast<u32>(cpu->db) << 16) | ((w_date_words + 2 * i) & 0xFFFF)));
    }
}
