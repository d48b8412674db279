// The name-entry screen's keys (field mode 5, bank $84): the cursor over the grid, A and B.
#include "game/engine/eng_regs.h"
#include "game/engine/wram_map.h"
#include "game/flow/diary.h"
#include "game/flow/flow.h"
#include "game/flow/menu.h"
#include "game/flow/modes.h"
#include "game/flow/text.h"
#include "machine/bus.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_STEP_DOWN = 0xA0C4, SITE_STEP_UP = 0xA0D3, SITE_STEP_RIGHT = 0xA0E2;
constexpr u16 SITE_STEP_LEFT = 0xA0F1, SITE_STEP_KIND = 0xA104, SITE_STEP_GLYPH = 0xA15B;
constexpr u16 SITE_LETTER = 0xA16C, SITE_PLACEHOLDER = 0xA1A3;

// Asks menu_cursor_step for byte k + 2 of the cell under the cursor (page w_name_page, cell
// w_name_cursor) and returns it. The MENU_STEP_* value chooses which byte is read: a neighbouring
// cell, the kind or the glyph.
u8 cursor_step(u8* wram, CpuRegs* cpu, u8 k, u16 site) {
    cpu->a = k;
    rc_call_long(wram, cpu, site, MENU_BANK, menu_cursor_step);
    return static_cast<u8>(cpu->a);
}

// The cursor to the cell byte k of the current cell names.
void cursor_move(u8* wram, CpuRegs* cpu, u8 k, u16 site) {
    // The byte read becomes the new cell number, so every wrap or dead end lives in the grid
    // tables. The move sound plays even when the byte names the same cell.
    wram_wr16(wram, w_name_cursor, cursor_step(wram, cpu, k, site));
    mode_sfx(wram, cpu, MODE_SFX_MOVE);
}

void letter_draw(u8* wram, CpuRegs* cpu, u8 glyph, u16 site) {
    cpu->a = glyph;
    rc_call_long(wram, cpu, site, MENU_BANK, menu_letter_draw);
}

}  // namespace

// The keys are checked in this order and only the first match runs each frame. The directions test
// the repeat word, so a held key keeps stepping, while B and A need a new press. Down wins over Up
// when both are held.
const std::array<MenuKey, 6> MENU_KEY_TABLE = {{
    {w_joy1_repeat, JOY_DOWN, menu_cursor_down},
    {w_joy1_repeat, JOY_UP, menu_cursor_up},
    {w_joy1_repeat, JOY_RIGHT, menu_cursor_right},
    {w_joy1_repeat, JOY_LEFT, menu_cursor_left},
    {w_joy1_pressed, JOY_B, menu_back},
    {w_joy1_pressed, JOY_A, menu_choose},
}};

void menu_input(u8* wram, CpuRegs* cpu) {
    for (const MenuKey& key : MENU_KEY_TABLE) {
        if (wram_rd16(wram, key.word) & key.mask) {
            key.handler(wram, cpu);
            return;
        }
    }
}

void menu_cursor_down(u8* wram, CpuRegs* cpu) {
    cursor_move(wram, cpu, MENU_STEP_DOWN, SITE_STEP_DOWN);
}
void menu_cursor_up(u8* wram, CpuRegs* cpu) {
    cursor_move(wram, cpu, MENU_STEP_UP, SITE_STEP_UP);
}
void menu_cursor_right(u8* wram, CpuRegs* cpu) {
    cursor_move(wram, cpu, MENU_STEP_RIGHT, SITE_STEP_RIGHT);
}
void menu_cursor_left(u8* wram, CpuRegs* cpu) {
    cursor_move(wram, cpu, MENU_STEP_LEFT, SITE_STEP_LEFT);
}

void menu_choose(u8* wram, CpuRegs* cpu) {
    const u8 kind = cursor_step(wram, cpu, MENU_STEP_KIND, SITE_STEP_KIND);
    // Page kinds map to pages 0-2 by their distance from NAME_KIND_PAGE_0, so kind
    // NAME_KIND_PAGE_0 + 2 shows page 2.
    if (kind >= NAME_KIND_PAGE_0 && kind <= NAME_KIND_PAGE_2) {
        // A page switch, also to the page that is showing: its picture, cell 0.
        const u8 page = static_cast<u8>(kind - NAME_KIND_PAGE_0);
        wram_wr16(wram, w_bg1_scroll_x, MENU_PAGE_TABLE[page].x);
        wram_wr16(wram, w_bg1_scroll_y, MENU_PAGE_TABLE[page].y);
        wram_wr8(wram, w_name_page, page);
        // Cell numbers belong to one page, so the cursor starts over at cell 0.
        wram_wr16(wram, w_name_cursor, 0);
        mode_sfx(wram, cpu, MODE_SFX_CONFIRM);
        return;
    }
    const u8 pos = wram_rd8(wram, w_name_pos);
    if (kind == NAME_KIND_END) {
        if (pos == 0) {
            mode_sfx(wram, cpu, MODE_SFX_REFUSE);
            return;
        }
        // menu_frame sees this page value after mode_dispatch returns and goes on to the exit of
        // w_name_target.
        wram_wr8(wram, w_name_page, NAME_PAGE_DONE);
        mode_sfx(wram, cpu, MODE_SFX_CONFIRM);
        return;
    }
    // With all NAME_LETTERS taken, a letter is ignored, yet the confirm sound still plays.
    if (pos != NAME_LETTERS) {
        const u8 glyph = cursor_step(wram, cpu, MENU_STEP_GLYPH, SITE_STEP_GLYPH);
        wram_wr8(wram, w_name_entry + pos, glyph);
        // The letter is drawn before w_name_pos moves on, because menu_letter_draw places the
        // glyph by w_name_pos.
        letter_draw(wram, cpu, glyph, SITE_LETTER);
        wram_wr8(wram, w_name_pos, static_cast<u8>(pos + 1));
    }
    mode_sfx(wram, cpu, MODE_SFX_CONFIRM);
}

void menu_back(u8* wram, CpuRegs* cpu) {
    const u8 pos = wram_rd8(wram, w_name_pos);
    if (pos != 0) {
        // The blinking position shows the letter cell again; the removed letter stays on screen
        // until the blink draws its position in the next frame.
        if (pos != NAME_LETTERS) letter_draw(wram, cpu, GLYPH_LETTER_CELL, SITE_PLACEHOLDER);
        // Slot pos - 1 holds the last letter typed. With pos 3, slot 2 turns blank and typing
        // resumes there.
        wram_wr8(wram, w_name_entry + pos - 1, DIARY_GLYPH_BLANK);
        wram_wr8(wram, w_name_pos, static_cast<u8>(pos - 1));
    }
    // The refuse sound plays on every B, whether a letter was removed or not.
    mode_sfx(wram, cpu, MODE_SFX_REFUSE);
}
