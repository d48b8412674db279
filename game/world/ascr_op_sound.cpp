// Script instructions of music and sound: the track asked for, stopping a changed track, and a
// sound effect that holds the game while it plays.
#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/farm/tool.h"
#include "game/world/actor.h"

namespace {

constexpr u16 SITE_MUSIC_STOP = 0xBF1C, SITE_EFFECT = 0xC3A0, SITE_TOOL_SOUNDS = 0xC3A8;

}  // namespace

void ascr_op_music(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    wram_wr8(wram, w_music_request, ascr_take_byte(wram, cpu));
    ascr_skip1(wram, cpu);
}

void ascr_op_music_apply(u8* wram, CpuRegs* cpu) {
    ascr_skip2(wram, cpu);
    rc_call_long(wram, cpu, SITE_MUSIC_STOP, SND_BANK, snd_music_stop_if_changed_slow);
}

// The effect plays and its frames pass inside the step; then the tool in hand's sounds are sent
// again.
void ascr_op_sound_effect(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    cpu->a = ascr_take_byte(wram, cpu);
    cpu->x = ascr_take_word(wram, cpu);
    cpu->y = ascr_take_word(wram, cpu);
    rc_call_long(wram, cpu, SITE_EFFECT, SND_BANK, snd_effect_play_wait);
    wram_wr8(wram, w_tool_sounds, 0);
    rc_call_long(wram, cpu, SITE_TOOL_SOUNDS, TOOL_BANK, tool_sound_update);
}
