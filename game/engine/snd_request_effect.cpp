// Sound-effect requests: sending, preparing an effect's sample block, and playing with a wait.
#include "game/engine/eng_regs.h"
#include "game/engine/nmi.h"
#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/engine/wram_map.h"

namespace {

constexpr u16 SITE_PREPARE_RELEASE = 0x9322, SITE_PREPARE_FRAME = 0x9325, SITE_PREPARE_UPLOAD = 0x9332;
constexpr u16 SITE_WAIT_PREPARE = 0x935A, SITE_WAIT_PLAY = 0x935D, SITE_WAIT_FRAMES = 0x9361;
constexpr u16 SITE_PLAY_SEND = 0x9308;
constexpr u32 SFX_ID = w_sfx_request, SFX_PARAM = w_sfx_request + 1, SFX_COMMAND = w_sfx_request + 2;

}  // namespace

void snd_effect_send(u8* wram, CpuRegs* cpu) {
    snd_wait_ready(wram, cpu);
    if (snd_port_read(wram, cpu, 0) & SND_STATUS_EFFECT) return;  // an effect plays: this one is dropped
    // The command goes first; after a ready wait, the triple (effect, parameter, command byte) is
    // posted from w_sfx_request.
    snd_command_number(wram, cpu, SND_CMD_EFFECT);
    snd_wait_ready(wram, cpu);
    snd_post(wram, cpu, wram_rd8(wram, SFX_ID), wram_rd8(wram, SFX_PARAM), wram_rd8(wram, SFX_COMMAND));
    // This is the value snd_wait_port3 waits for; a also returns it.
    eng_set_a8(cpu, SND_TOOK_PARAM);
    snd_wait_port3(wram, cpu);
    snd_port_write(wram, cpu, 3, 0);
    eng_set_a(cpu, SND_TOOK_PARAM);
}

void snd_effect_play(u8* wram, CpuRegs* cpu) {
    // The command byte is the third byte of the triple that snd_effect_send posts.
    wram_wr8(wram, SFX_COMMAND, SND_CMD_EFFECT);
    rc_call_short(wram, cpu, SITE_PLAY_SEND, snd_effect_send);
}

void snd_effect_prepare(u8* wram, CpuRegs* cpu) {
    const u8 first_free = wram_rd8(wram, w_snd_block_count);
    // When the entry at first_free is taken, entries from first_free + 1 on are released. The
    // nonzero start skips the music-end wait of snd_blocks_release.
    if (wram_rd8(wram, w_snd_block_list + first_free) != 0) {
        cpu->a = static_cast<u16>(first_free + 1);
        rc_call_short(wram, cpu, SITE_PREPARE_RELEASE, snd_blocks_release);
        rc_call_long(wram, cpu, SITE_PREPARE_FRAME, NMI_BANK, nmi_wait_frame);
    }
    // An effect whose table byte is 0 uploads nothing.
    if (rc_read8(wram, SND_EFFECT_BLOCKS + wram_rd8(wram, SFX_ID)) != 0)
        rc_call_short(wram, cpu, SITE_PREPARE_UPLOAD, snd_effect_block_upload);
}

void snd_effect_play_wait(u8* wram, CpuRegs* cpu) {
    // y is kept now, because the block upload in snd_effect_prepare reuses y as an offset.
    const u16 frames = cpu->y;
    wram_wr8(wram, SFX_ID, static_cast<u8>(cpu->a));
    wram_wr8(wram, SFX_PARAM, static_cast<u8>(cpu->x));
    const u8 slots = rc_read8(wram, SND_TRACK_SLOTS + wram_rd8(wram, w_music_slot_track));
    // Example: a track with 4 slots sets the count to 5, so snd_effect_prepare checks list entry
    // 5.
    wram_wr8(wram, w_snd_block_count, static_cast<u8>(slots + 1));
    rc_call_short(wram, cpu, SITE_WAIT_PREPARE, snd_effect_prepare);
    rc_call_short(wram, cpu, SITE_WAIT_PLAY, snd_effect_play);
    cpu->a = frames;
    rc_call_long(wram, cpu, SITE_WAIT_FRAMES, NMI_BANK, nmi_wait_frames);
}
