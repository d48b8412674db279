// The input handlers of the diary-selection screens (title states 7 and 8, bank $84).
#include "game/engine/wram_map.h"
#include "game/flow/diary.h"
#include "game/flow/modes.h"
#include "game/flow/title.h"
#include "machine/bus.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_HEADER = 0xB0E4;

// The keys both screens share, first match only; true when one of them was pressed. A is left to
// the caller.
bool select_keys(u8* wram, CpuRegs* cpu, u16 pressed) {
    if (pressed & (JOY_DOWN | JOY_UP)) {
        wram_wr8(wram, w_diary_slot, static_cast<u8>(wram_rd8(wram, w_diary_slot) ^ 1));
        dp_wr8(wram, cpu, w_title_redraw, 1);
        mode_sfx(wram, cpu, MODE_SFX_MOVE);
        return true;
    }
    if (pressed & JOY_B) {
        dp_wr8(wram, cpu, w_fade_to, TITLE_SELECT_BACK);
        mode_sfx(wram, cpu, MODE_SFX_MOVE);
        return true;
    }
    return false;
}

void select_take(u8* wram, CpuRegs* cpu) {
    dp_wr8(wram, cpu, w_fade_to, TITLE_SELECT_TAKEN);
    mode_sfx(wram, cpu, MODE_SFX_CONFIRM);
}

}  // namespace

void mode_new_game_select(u8* wram, CpuRegs* cpu) {
    const u16 pressed = wram_rd16(wram, w_joy1_pressed);
    if (select_keys(wram, cpu, pressed)) return;
    if (pressed & JOY_A) select_take(wram, cpu);
}

void mode_continue_select(u8* wram, CpuRegs* cpu) {
    const u16 pressed = wram_rd16(wram, w_joy1_pressed);
    if (select_keys(wram, cpu, pressed)) return;
    if ((pressed & JOY_A) == 0) return;
    cpu->a = wram_rd8(wram, w_diary_slot);
    rc_call_long(wram, cpu, SITE_HEADER, DIARY_BANK, diary_header_read);
    if (cpu->x == 0) {
        mode_sfx(wram, cpu, MODE_SFX_REFUSE);
        return;
    }
    select_take(wram, cpu);
}
