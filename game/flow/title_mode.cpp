// The front end's field-mode handler: the input routine of the title state.
#include "game/engine/wram_map.h"
#include "game/flow/flow.h"
#include "game/flow/title.h"

const std::array<TitleModeRow, 6> MODE_TITLE_TABLE = {{
    {1, mode_title_intro},
    {2, mode_title_skip},
    {3, mode_title_skip},
    {5, mode_title_menu},
    {TITLE_STATE_NEW_GAME, mode_new_game_select},
    {TITLE_STATE_CONTINUE, mode_continue_select},
}};

void mode_title_dispatch(u8* wram, CpuRegs* cpu) {
    const u8 state = dp_rd8(wram, cpu, w_title_state);
    for (const TitleModeRow& row : MODE_TITLE_TABLE)
        if (row.state == state) {
            row.handler(wram, cpu);
            return;
        }
}
