// Field mode 6: a message opened by an actor script, which closes by itself.
#include "game/engine/wram_map.h"
#include "game/flow/modes.h"
#include "game/flow/text.h"
#include "machine/bus.h"

void mode_script_message(u8* wram, CpuRegs* cpu) {
    if (!(wram_rd8(wram, w_msg_flags) & TEXT_ENDED)) return;
    const u16 frames = static_cast<u16>(wram_rd16(wram, w_script_msg_timer) + 1);
    wram_wr16(wram, w_script_msg_timer, frames);
    if (frames != MODE_SCRIPT_MESSAGE_FRAMES) return;
    wram_wr16(wram, w_script_msg_timer, 0);
    text_message_end(wram, cpu);
    wram_wr8(wram, w_mode, MODE_FIELD);
    wram_wr16(wram, w_joy1_pressed, static_cast<u16>(wram_rd16(wram, w_joy1_pressed) & ~JOY_A));
}
