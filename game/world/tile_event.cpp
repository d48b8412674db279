// What pressing A on a cell does: interactions, messages, closed exits, pick-ups and the actor probe.
#include "game/world/tile_event.h"

#include "game/engine/wram_map.h"
#include "game/flow/modes.h"
#include "game/flow/text.h"
#include "game/world/coll.h"
#include "game/world/interact_map.h"
#include "game/world/map_tiles.h"
#include "machine/rc.h"

namespace {

constexpr u32 DP_EXIT = w_fade_from;            // u8 (DP $92): exit number of an exit cell
constexpr u32 DP_EXIT_MESSAGE = w_fade_frames;  // u8 (DP $93): its closed message
constexpr u32 DP_ENTRY = 0x7E007E;              // u16: 4 x code, the pick-up's entry offset
constexpr u8 SEASON_FALL = 2;
constexpr u16 PROBE_REACH = 16;
constexpr u8 PLAYER_ACTION_HOLD = 4;
constexpr u16 PLAYER_FLAG_RESTING = 0x0020;
constexpr u16 STATE_FLAG_CLOSED = 0x0010;  // w_state_flags bit 4: exits with bit 7 are closed
constexpr u16 SITE_INFO_ENABLED = 0xC6F1, SITE_INFO_NUMBER = 0xC6FA;
constexpr u16 SITE_INFO_EXIT = 0xC731, SITE_INFO_EXIT_MESSAGE = 0xC738;
constexpr u16 SITE_INFO_PICKUP = 0xC78E, SITE_INFO_PICKUP_BYTE = 0xC797, SITE_INFO_IGNORE = 0xC7B6;
constexpr u16 SITE_PROBE = 0xC7E0, SITE_MESSAGE_OPEN = 0xC80C;

// The helper loads Y with the offset, so it overwrites Y and A's low byte. It returns only that
// byte.
u8 tile_info_byte(u8* wram, CpuRegs* cpu, u16 site, u16 offset) {
    cpu->y = offset;
    rc_call_short(wram, cpu, site, map_tile_info_byte);
    return static_cast<u8>(cpu->a);
}

// Codes whose cells do nothing in fall and winter, whatever their entry says.
bool tile_seasonal_block(u8 code) {
    // These codes are checked only for field cells below 192, before the pick-up and ignore bits.
    switch (code) {
        case 56: case 57: case 82: case 83: case 96: case 97: case 110: case 111: return true;
        default: return false;
    }
}

// The opening-hours bits of an exit record's byte +3, in the order tested; the first that holds
// closes the exit.
bool tile_exit_closed(const u8* wram, u8 flags) {
    // Hour 17 and later counts as evening. Bits 0x01 and 0x40 are never tested. For example, flags
    // 0x0A at weekday 3, hour 10: bit 0x02 fails because the hour is 16 or less, bit 0x08 holds,
    // so the exit is closed.
    const u8 hour = wram_rd8(wram, w_hour), weekday = wram_rd8(wram, w_weekday_count);
    if ((flags & 0x02) && hour > 16) return true;
    if ((flags & 0x04) && hour <= 16) return true;
    if ((flags & 0x08) && weekday != 0 && weekday != 6) return true;
    if ((flags & 0x10) && weekday == 6) return true;
    if ((flags & 0x20) && weekday == 0) return true;
    // Bit 7 closes the exit only while w_state_flags bit 4 is set.
    return (flags & 0x80) && (wram_rd16(wram, w_state_flags) & STATE_FLAG_CLOSED);
}

void tile_event_exit(u8* wram, CpuRegs* cpu, u16 entry) {
    // The exit number sits at entry +0 and its closed message at +1. Both are stored in the direct
    // page before any test.
    const u8 exit = tile_info_byte(wram, cpu, SITE_INFO_EXIT, entry);
    dp_wr8(wram, cpu, DP_EXIT, exit);
    const u8 message = tile_info_byte(wram, cpu, SITE_INFO_EXIT_MESSAGE, static_cast<u16>(entry + 1));
    dp_wr8(wram, cpu, DP_EXIT_MESSAGE, message);
    // Message 0 means the exit never shows a closed message, whatever its hours.
    if (message == 0) return;
    // Each exit record is 8 bytes. For example, exit 5 reads its hours byte at TILE_EXIT_RECORDS +
    // 43.
    if (!tile_exit_closed(wram, rc_read8(wram, TILE_EXIT_RECORDS + 8u * exit + 3))) return;
    cpu->x = message;
    map_tile_message(wram, cpu);
}

void tile_event_field(u8* wram, CpuRegs* cpu, u8 code, u16 entry) {
    const u8 season = wram_rd8(wram, w_season);
    // Seasons 2 and 3 are blocked. The carry is set and nothing else happens.
    if (season >= SEASON_FALL && season <= SEASON_FALL + 1 && tile_seasonal_block(code)) {
        cpu->flag_c = 1;
        return;
    }
    // Bit 7 of entry +1 marks a pick-up spot. Its entry +0 byte goes to w_pickup_tile.
    if (tile_info_byte(wram, cpu, SITE_INFO_PICKUP, static_cast<u16>(entry + 1)) & 0x80) {
        wram_wr8(wram, w_pickup_tile, tile_info_byte(wram, cpu, SITE_INFO_PICKUP_BYTE, entry));
        dp_wr16(wram, cpu, DP_ENTRY, entry);
        // The item index is 4 x code + season. For example, code 10 in season 1 reads item byte
        // 41, and A and X keep that index for the caller.
        cpu->a = cpu->x = static_cast<u16>(entry + season);
        wram_wr8(wram, w_item_carried, rc_read8(wram, TILE_PICKUP_ITEMS + cpu->x));
        dp_wr16(wram, cpu, w_player_action, PLAYER_ACTION_HOLD);
        return;
    }
    // Bit 0 of entry +2 makes the cell ignore A. Only the resting bit is left in A.
    if (tile_info_byte(wram, cpu, SITE_INFO_IGNORE, static_cast<u16>(entry + 2)) & 0x01) {
        cpu->a = dp_rd16(wram, cpu, w_player_flags) & PLAYER_FLAG_RESTING;
        return;
    }
    // The probe starts at the player's position and reaches 16 pixels with no extra reach. A
    // carries the facing direction.
    dp_wr16(wram, cpu, w_probe_x, dp_rd16(wram, cpu, w_player_x));
    dp_wr16(wram, cpu, w_probe_y, dp_rd16(wram, cpu, w_player_y));
    dp_wr16(wram, cpu, w_probe_reach, PROBE_REACH);
    dp_wr16(wram, cpu, w_probe_reach_x, 0);
    dp_wr16(wram, cpu, w_probe_reach_y, 0);
    cpu->a = dp_rd16(wram, cpu, w_player_facing);
    rc_call_long(wram, cpu, SITE_PROBE, COLL_BANK, coll_probe_actors_ahead);
}

}  // namespace

void map_tile_info_byte(u8* wram, CpuRegs* cpu) {
    // A's high byte is kept and only its low byte takes the table byte.
    cpu->a = static_cast<u16>((cpu->a & 0xFF00) | rc_read8(wram, map_tile_info_addr(wram, cpu, cpu->y)));
}

void map_tile_message(u8* wram, CpuRegs* cpu) {
    wram_wr8(wram, w_mode, MODE_MESSAGE);
    wram_wr8(wram, w_msg_window_pos, 0);
    rc_call_long(wram, cpu, SITE_MESSAGE_OPEN, TEXT_BANK, text_message_open);
}

void map_tile_event(u8* wram, CpuRegs* cpu) {
    const u8 code = static_cast<u8>(cpu->x);
    // The entry is computed in 16 bits, so code 255 gives offset 1020 without wrapping.
    const u16 entry = static_cast<u16>(4 * code);
    // The ranges are tested from the top down, and each else-if relies on the earlier tests having
    // excluded higher codes.
    if (code >= 240) {
        // When bit 0 of entry +1 is clear, the cell returns with no interaction and the carry
        // untouched.
        if (!(tile_info_byte(wram, cpu, SITE_INFO_ENABLED, static_cast<u16>(entry + 1)) & 0x01)) return;
        interact_begin(wram, cpu, tile_info_byte(wram, cpu, SITE_INFO_NUMBER, entry));
    } else if (code >= 224) {
        cpu->flag_c = 1;
    } else if (code >= 208) {
        // The message number is a 16-bit word read from entry +0 and +1.
        cpu->x = rc_read16(wram, map_tile_info_addr(wram, cpu, entry));
        map_tile_message(wram, cpu);
    } else if (code >= 192) {
        tile_event_exit(wram, cpu, entry);
    } else {
        tile_event_field(wram, cpu, code, entry);
    }
}
