// Music requests: stopping and starting tracks, changing the loaded track, choosing the track of a
// map, and jingles.
#include "game/engine/eng_regs.h"
#include "game/engine/nmi.h"
#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/engine/wram_map.h"

namespace {

constexpr u16 SITE_STOP_SEND = 0x93A0, SITE_SLOW_STOP_SEND = 0x93C4, SITE_START_SEND = 0x9410;
constexpr u16 SITE_CHANGE_RELEASE = 0x9432, SITE_CHANGE_DATA = 0x943B, SITE_CHANGE_BLOCKS = 0x943E;
constexpr u16 SITE_CHANGE_PREPARE = 0x9462;
constexpr u16 SITE_PICK = 0xB8A9;
constexpr u16 SITE_JINGLE_STOP = 0x94A0, SITE_JINGLE_CHANGE = 0x94A8, SITE_JINGLE_START = 0x94AB;
constexpr u16 SITE_JINGLE_WAIT = 0x94B6, SITE_JINGLE_PICK = 0x94C1, SITE_JINGLE_SLOW_STOP = 0x94C5;

constexpr u32 MUSIC_START_PARAM = w_music_params, MUSIC_STOP_PARAM = w_music_params + 1;
constexpr u32 MUSIC_SPEED_PARAM = w_music_params + 2;
constexpr u8 SPEED_QUICK = 16, SPEED_SLOW = 64;
constexpr u16 STATE_FESTIVAL = 0x0010, STATE_EVENT_MUSIC = 0x0002;

// Waits for ready and reads port 0's status.
u8 snd_status_read(u8* wram, CpuRegs* cpu) {
    snd_wait_ready(wram, cpu);
    return snd_port_read(wram, cpu, 0);
}

// Command `command` with the parameter triple (first, speed, 0), answered with 8; port 3 cleared.
void snd_music_command(u8* wram, CpuRegs* cpu, u8 command, u8 first) {
    snd_command_number(wram, cpu, command);
    snd_wait_ready(wram, cpu);
    // The speed byte is whatever the caller stored in $0113 beforehand.
    snd_post(wram, cpu, first, wram_rd8(wram, MUSIC_SPEED_PARAM), 0);
    eng_set_a8(cpu, SND_TOOK_PARAM);
    snd_wait_port3(wram, cpu);
    snd_port_write(wram, cpu, 3, 0);
}

void snd_music_stop_with(u8* wram, CpuRegs* cpu, u8 speed, u16 site) {
    const u8 request = wram_rd8(wram, w_music_request), current = wram_rd8(wram, w_music_current);
    // Carry is set before the early return, so it always holds request >= current. Example:
    // request 3 with current 5 clears carry and sends a stop.
    cpu->flag_c = request >= current;
    // There is no stop when the request equals the current track or when current is 0.
    if (request == current || current == 0) return;
    wram_wr8(wram, MUSIC_STOP_PARAM, 1);
    wram_wr8(wram, MUSIC_SPEED_PARAM, speed);
    rc_call_short(wram, cpu, site, snd_music_stop_send);
}

// A track (not 0, not silence).
bool snd_is_track(u8 t) {
    return t != 0 && t != SND_TRACK_SILENCE;
}

}  // namespace

void snd_music_stop_send(u8* wram, CpuRegs* cpu) {
    // Any of bits $01 and $10 counts as music playing.
    if (!(snd_status_read(wram, cpu) & SND_STATUS_MUSIC)) return;
    snd_music_command(wram, cpu, SND_CMD_MUSIC_STOP, wram_rd8(wram, MUSIC_STOP_PARAM));
}

void snd_music_stop_if_changed(u8* wram, CpuRegs* cpu) {
    snd_music_stop_with(wram, cpu, SPEED_QUICK, SITE_STOP_SEND);
}

void snd_music_stop_if_changed_slow(u8* wram, CpuRegs* cpu) {
    snd_music_stop_with(wram, cpu, SPEED_SLOW, SITE_SLOW_STOP_SEND);
}

void snd_music_start_send(u8* wram, CpuRegs* cpu) {
    // Until the music status bit is clear (a ready wait, then port 0).
    for (u32 n = 0; n < SND_WAIT_POLLS && snd_wait_port3_plain(wram, cpu, SND_READY) &&
                    (snd_port_read(wram, cpu, 0) & SND_STATUS_MUSIC);
         ++n) {
    }
    // The start is sent however the wait ended: a clear status, a failed ready wait or
    // SND_WAIT_POLLS rounds.
    snd_music_command(wram, cpu, SND_CMD_MUSIC_START, wram_rd8(wram, MUSIC_START_PARAM));
}

void snd_music_start_requested(u8* wram, CpuRegs* cpu) {
    const u8 request = wram_rd8(wram, w_music_request), current = wram_rd8(wram, w_music_current);
    if (snd_is_track(request) && request != current) {
        wram_wr8(wram, MUSIC_START_PARAM, 1);
        wram_wr8(wram, MUSIC_SPEED_PARAM, SPEED_SLOW);
        rc_call_short(wram, cpu, SITE_START_SEND, snd_music_start_send);
    }
    wram_wr8(wram, w_tool_sounds, 0);
    // Request $FF sets carry and sends nothing. Request 0 with current 5 clears carry and sends
    // nothing. Request 7 with current 5 starts track 7 and clears carry.
    cpu->flag_c = request == current || request == SND_TRACK_SILENCE;
}

void snd_music_change(u8* wram, CpuRegs* cpu) {
    const u8 request = wram_rd8(wram, w_music_request);
    // An unchanged request keeps every block. Otherwise all entries are released from 0, which
    // waits for the music to end, and only a real track is uploaded.
    if (request != wram_rd8(wram, w_music_current)) {
        cpu->a = 0;
        rc_call_short(wram, cpu, SITE_CHANGE_RELEASE, snd_blocks_release);
        if (snd_is_track(request)) {
            rc_call_short(wram, cpu, SITE_CHANGE_DATA, snd_music_data_upload);
            rc_call_short(wram, cpu, SITE_CHANGE_BLOCKS, snd_music_blocks_upload);
        }
    }
    // Effect 3's block is made ready; nothing is played.
    wram_wr8(wram, w_sfx_request + 1, 6);
    // These bytes make snd_effect_prepare look up effect 3's block; no effect command is sent.
    wram_wr8(wram, w_sfx_request, 3);
    // Silence reads slot entry 0, the same entry as request 0.
    const u8 slot_track = request == SND_TRACK_SILENCE ? 0 : request;
    wram_wr8(wram, w_music_slot_track, slot_track);
    wram_wr8(wram, w_snd_block_count, rc_read8(wram, SND_TRACK_SLOTS + slot_track));
    rc_call_short(wram, cpu, SITE_CHANGE_PREPARE, snd_effect_prepare);
}

void snd_music_pick(u8* wram, CpuRegs* cpu) {
    const u8 map = wram_rd8(wram, w_map_id);
    const u16 state = wram_rd16(wram, w_state_flags);
    // Clearing first means every path that finds no music leaves request 0, with carry marking it.
    wram_wr8(wram, w_music_request, 0);
    cpu->flag_c = 0;
    if (state & STATE_FESTIVAL) {
        wram_wr8(wram, w_music_request, SND_TRACK_FESTIVAL);
        return;
    }
    // Maps above 90 fall through to the table even while the event flag is set.
    if ((state & STATE_EVENT_MUSIC) && map <= 90) {
        if (map >= 87) {
            cpu->flag_c = 1;
            return;
        }
        // Example: map 30 gives 20, while maps 10 and 60 give 19.
        wram_wr8(wram, w_music_request, (map >= 21 && map <= 48) ? 20 : 19);
        return;
    }
    const u16 tracks = rc_read16(wram, SND_MAP_TRACKS + 2u * map);
    if (tracks == 0xFFFF) {
        cpu->flag_c = 1;
        return;
    }
    // The sum wraps in 16 bits inside bank $80. Example: pointer $C000 and season 2 read $80:C002.
    const u16 at = static_cast<u16>(tracks + wram_rd8(wram, w_season));
    wram_wr8(wram, w_music_request, rc_read8(wram, 0x800000u | at));
}

void snd_music_pick_for_map(u8* wram, CpuRegs* cpu) {
    if (wram_rd8(wram, w_map_id) != SND_MAP_ALL_HOURS && wram_rd8(wram, w_hour) >= SND_NIGHT_HOUR) {
        wram_wr8(wram, w_music_request, SND_TRACK_SILENCE);
        cpu->flag_c = 1;
        return;
    }
    rc_call_long(wram, cpu, SITE_PICK, SND_BANK, snd_music_pick);
}

void snd_jingle_play(u8* wram, CpuRegs* cpu) {
    // The track is taken before the calls below overwrite a.
    const u8 track = static_cast<u8>(cpu->a);
    // This stop compares the previous request with the current track, before the jingle replaces
    // the request.
    rc_call_short(wram, cpu, SITE_JINGLE_STOP, snd_music_stop_if_changed);
    wram_wr8(wram, w_music_request, track);
    rc_call_short(wram, cpu, SITE_JINGLE_CHANGE, snd_music_change);
    rc_call_short(wram, cpu, SITE_JINGLE_START, snd_music_start_requested);
    // With the jingle current, the final slow stop compares the map's picked music against it.
    wram_wr8(wram, w_music_current, wram_rd8(wram, w_music_request));
    cpu->a = SND_JINGLE_FRAMES;
    rc_call_long(wram, cpu, SITE_JINGLE_WAIT, NMI_BANK, nmi_wait_frames);
    wram_wr8(wram, w_map_id, wram_rd8(wram, w_next_map));
    rc_call_long(wram, cpu, SITE_JINGLE_PICK, SND_PICK_BANK, snd_music_pick_for_map);
    rc_call_short(wram, cpu, SITE_JINGLE_SLOW_STOP, snd_music_stop_if_changed_slow);
}
