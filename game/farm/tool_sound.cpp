// The tools' sounds: preparing the two effects of the tool in hand with the sound program when the
// tool changes, and playing the one that fits the use's front check on its 24th frame.
#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/engine/wram_map.h"
#include "game/farm/field_probe.h"
#include "game/farm/tool.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_PREPARE_PLAIN = 0x90B2, SITE_PREPARE_HIT = 0x90C4, SITE_PLAY = 0x90F0;
constexpr u32 DP_TOOL = w_scratch;          // DP $7E
constexpr u32 DP_RESULT = w_scratch + 2;    // DP $80
constexpr u32 SFX_ID = w_sfx_request, SFX_PARAM = w_sfx_request + 1;

// ToolSoundEntry: byte 0 param, byte 1 effect on an unworkable tile, byte 2 on a workable one.
u32 sound_entry(u8 tool) {
    return TOOL_SOUND_TABLE + 3u * tool;
}

}  // namespace

void tool_sound_update(u8* wram, CpuRegs* cpu) {
    const u8 tool = wram_rd8(wram, w_tool_hand);
    if (tool == wram_rd8(wram, w_tool_sounds)) return;
    dp_wr16(wram, cpu, DP_TOOL, tool);
    const u32 entry = sound_entry(tool);
    const u8 param = rc_read8(wram, entry);
    if (param != 0) {
        wram_wr8(wram, SFX_PARAM, param);
        const u8 plain = rc_read8(wram, entry + 1);
        if (plain != 0) {
            wram_wr8(wram, SFX_ID, plain);
            const u8 slots = rc_read8(wram, SND_TRACK_SLOTS + wram_rd8(wram, w_music_slot_track));
            wram_wr8(wram, w_snd_block_count, static_cast<u8>(slots + 1));
            rc_call_long(wram, cpu, SITE_PREPARE_PLAIN, SND_BANK, snd_effect_prepare);
        }
        const u8 hit = rc_read8(wram, entry + 2);
        if (hit != 0) {
            wram_wr8(wram, SFX_ID, hit);
            rc_call_long(wram, cpu, SITE_PREPARE_HIT, SND_BANK, snd_effect_prepare);
        }
    }
    wram_wr8(wram, w_tool_sounds, tool);
}

void tool_play_use_sound(u8* wram, CpuRegs* cpu) {
    const u8 result = wram_rd8(wram, w_tool_front_result);
    if (result == TOOL_CAN_FILL) return;
    dp_wr16(wram, cpu, DP_RESULT, result);
    const u8 tool = wram_rd8(wram, w_tool_hand);
    dp_wr16(wram, cpu, DP_TOOL, tool);
    const u32 entry = sound_entry(tool);
    wram_wr8(wram, SFX_PARAM, rc_read8(wram, entry));
    const u8 effect = rc_read8(wram, (entry + 1 + result) & 0xFFFFFF);
    if (effect == 0) return;
    wram_wr8(wram, SFX_ID, effect);
    rc_call_long(wram, cpu, SITE_PLAY, SND_BANK, snd_effect_play);
}
