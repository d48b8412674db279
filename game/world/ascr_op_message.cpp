// Script instructions that open a message: in the message window (field mode 2), or as a script's
// message that closes itself (field mode 6). The actors stand still while either runs.
#include "game/flow/flow.h"
#include "game/flow/modes.h"
#include "game/flow/text.h"
#include "game/world/actor.h"

namespace {

constexpr u16 SITE_MESSAGE6_OPEN = 0xC5F0;

}  // namespace

void ascr_op_message(u8* wram, CpuRegs* cpu) {
    ascr_message_body(wram, cpu);
}

void ascr_op_message_alt(u8* wram, CpuRegs* cpu) {
    ascr_message_body(wram, cpu);
}

void ascr_op_message_mode6(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    cpu->x = ascr_take_word(wram, cpu);
    wram_wr8(wram, w_msg_window_pos, ascr_take_byte(wram, cpu));
    wram_wr16(wram, w_script_msg_timer, 0);
    wram_wr8(wram, w_mode, MODE_SCRIPT_MESSAGE);
    rc_call_long(wram, cpu, SITE_MESSAGE6_OPEN, TEXT_BANK, text_message_open);
    ascr_yield(wram, cpu);
}
