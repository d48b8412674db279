// Opening messages.
#include "game/flow/flow.h"

#include "game/engine/wram_map.h"

// Keeps the message number; the window itself is not drawn yet.
void text_message_open(u8* wram, CpuRegs* cpu) {
    wram_wr16(wram, w_msg_id, cpu->x);
}
