// The field-mode dispatcher, its handler table and the windows' sound effects.
#include "game/flow/modes.h"

#include "game/engine/eng_regs.h"
#include "game/engine/snd_request.h"
#include "game/engine/wram_map.h"
#include "game/farm/farm.h"
#include "game/flow/flow.h"

namespace {

constexpr u8 SFX_PARAMETER = 6;

}  // namespace

// Indexed by w_mode - 1: mode 1 is free play, mode 5 the name entry and mode 6 the script
// messages.
const std::array<RcRoutine, 6> MODE_HANDLER_TABLE = {
    player_free_play_update, mode_message, mode_list_window,
    mode_title_dispatch,     menu_input,   mode_script_message,
};

void mode_dispatch(u8* wram, CpuRegs* cpu) {
    const u8 mode = wram_rd8(wram, w_mode);
    eng_set_a8(cpu, mode);
    // Mode 0, or any mode past the table, runs no handler, and a still holds the mode.
    if (mode == 0 || mode > MODE_HANDLER_TABLE.size()) return;
    MODE_HANDLER_TABLE[mode - 1](wram, cpu);
}

// The effect goes in the first request byte, then snd_effect_play takes the request.
void mode_sfx_play(u8* wram, CpuRegs* cpu) {
    wram_wr8(wram, w_sfx_request, static_cast<u8>(cpu->a));
    wram_wr8(wram, w_sfx_request + 1, SFX_PARAMETER);
    snd_effect_play(wram, cpu);
}
