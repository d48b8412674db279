// Starting an interaction, and the interaction handlers of map spots: taking lumber from the stock
// and the three that play a tile sequence.
#include "game/world/interact_map.h"

#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/engine/wram_map.h"
#include "game/farm/stock.h"
#include "game/farm/tool.h"
#include "game/world/interact.h"
#include "game/world/tile_seq.h"
#include "machine/rc.h"

namespace {

// Starts interactions and holds four map-spot handlers. interact_start and interact_begin fill the
// InteractionState record and set w_player_flags bit 6, so the player's update calls the handler
// from then on. The lumber and the two plain sequence handlers finish in a single call. Handler 3
// uses two steps: step 0 sets up the sound, the story flag and sequence 68, and step 1 counts 32
// calls before it ends.
constexpr u8 PLAYER_ACTION_HOLD = 4;
// In 16 bits, 0xFFFE is minus 2 and goes to item_add_lumber in A; a result of 1 in A counts as the
// stock refusing it.
constexpr u16 LUMBER_TAKEN = 0xFFFE;       // minus 2
constexpr u16 LUMBER_REFUSED = 1;
constexpr u8 SEQ68_EFFECT = 25, SEQ68_EFFECT_PARAM = 6;
constexpr u8 SEQ68_FRAMES = 32;
constexpr u16 EVENT0_SEQ68_PLAYED = 0x0010;  // w_event_flags word 0 bit 4
constexpr u16 SITE_LUMBER_ADD = 0xE1A4, SITE_SEQ68_PREPARE = 0xE1F6, SITE_SEQ68_PLAY = 0xE1FA;
constexpr u16 SITE_SEQ68_START = 0xE20B, SITE_SEQ68_TOOL_SOUND = 0xE236;
constexpr u16 SITE_SEQ17_START = 0xE249, SITE_SEQ18_START = 0xE257;

void interact_seq_start(u8* wram, CpuRegs* cpu, u16 site, u16 sequence) {
    cpu->a = sequence;
    rc_call_long(wram, cpu, site, TILE_SEQ_BANK, tile_seq_start);
}

}  // namespace

// All three InteractionState bytes are set before bit 6, and w_player_action 0 drops whatever the
// player was doing.
void interact_begin(u8* wram, CpuRegs* cpu, u8 number) {
    wram_wr8(wram, w_interaction, number);
    wram_wr8(wram, w_interaction_step, 0);
    wram_wr8(wram, w_interaction_sub, 0);
    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) | INTERACT_RUNNING));
    dp_wr16(wram, cpu, w_player_action, 0);
}

// Only A's low byte is used, so A = 0x0110 starts interaction 16.
void interact_start(u8* wram, CpuRegs* cpu) {
    interact_begin(wram, cpu, static_cast<u8>(cpu->a));
}

void interact_take_lumber(u8* wram, CpuRegs* cpu) {
    cpu->a = LUMBER_TAKEN;
    rc_call_long(wram, cpu, SITE_LUMBER_ADD, STOCK_BANK, item_add_lumber);
    // Lumber goes into the hands only when the stock took the 2. The interaction ends in both
    // cases.
    if (cpu->a != LUMBER_REFUSED) {
        wram_wr8(wram, w_item_carried, INTERACT_ITEM_LUMBER);
        dp_wr16(wram, cpu, w_player_action, PLAYER_ACTION_HOLD);
    }
    interact_end(wram, cpu);
}

void interact_play_seq68(u8* wram, CpuRegs* cpu) {
    // Every step other than 1 runs the setup. It starts at step 0, and interact_next_step then
    // moves it to 1.
    if (wram_rd8(wram, w_interaction_step) != 1) {
        wram_wr8(wram, w_sfx_request, SEQ68_EFFECT);
        wram_wr8(wram, w_sfx_request + 1, SEQ68_EFFECT_PARAM);
        // The block count is the current music track's entry in SND_TRACK_SLOTS plus 1.
        const u8 slots = rc_read8(wram, SND_TRACK_SLOTS + wram_rd8(wram, w_music_slot_track));
        wram_wr8(wram, w_snd_block_count, static_cast<u8>(slots + 1));
        rc_call_long(wram, cpu, SITE_SEQ68_PREPARE, SND_BANK, snd_effect_prepare);
        rc_call_long(wram, cpu, SITE_SEQ68_PLAY, SND_BANK, snd_effect_play);
        interact_set_story_flag(wram, cpu, EVENT0_SEQ68_PLAYED);
        interact_seq_start(wram, cpu, SITE_SEQ68_START, 68);
        interact_next_step(wram, cpu);
        return;
    }
    // w_interaction_sub is 0 from interact_begin, so this returns true on the 32nd call at step 1.
    if (!interact_count_to(wram, cpu, SEQ68_FRAMES)) return;
    interact_end(wram, cpu);
    wram_wr8(wram, w_tool_sounds, 0);
    rc_call_long(wram, cpu, SITE_SEQ68_TOOL_SOUND, TOOL_BANK, tool_sound_update);
}

// Handlers 5 and 6 end in the same call that starts their sequence, and nothing waits for it.
void interact_play_seq17(u8* wram, CpuRegs* cpu) {
    interact_seq_start(wram, cpu, SITE_SEQ17_START, 17);
    interact_end(wram, cpu);
}

void interact_play_seq18(u8* wram, CpuRegs* cpu) {
    interact_seq_start(wram, cpu, SITE_SEQ18_START, 18);
    interact_end(wram, cpu);
}
