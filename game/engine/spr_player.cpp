// The player's sprite: one record that follows the player's position and pose.
#include "game/engine/spr_access.h"

namespace {

constexpr u16 SITE_CREATE_POSE = 0x9A04, SITE_CREATE = 0x9A1A;
constexpr u16 SITE_UPDATE_POS = 0x9A3B, SITE_UPDATE_POSE = 0x9A4C, SITE_UPDATE_ANIM = 0x9A55;
constexpr u16 SITE_UPDATE_STATE = 0x9A58, SITE_STATE_GET = 0x9A61;
constexpr u16 PLAYER_FLAG_SCRIPT_ANIM = 0x2000;  // a pose started by an actor script plays

// spr_player_pose_set with a = pose.
void spr_player_pose_call(u8* wram, CpuRegs* cpu, u16 site, u16 pose) {
    cpu->a = pose;
    rc_call_short(wram, cpu, site, spr_player_pose_set);
}

}  // namespace

void spr_player_pose_set(u8* wram, CpuRegs* cpu) {
    const u16 pose = cpu->a;
    wram_wr16(wram, w_player_anim_applied, pose);
    dp_wr16(wram, cpu, w_scratch, pose);
    const u32 entry = (SPR_POSE_TABLE + 3u * pose) & 0xFFFFFF;
    dp_wr16(wram, cpu, w_spr_anim, rc_read16(wram, entry));
    const u16 flags = static_cast<u16>(rc_read8(wram, (entry + 2) & 0xFFFFFF) << 6);
    dp_wr16(wram, cpu, w_spr_flags, flags);
    wram_wr16(wram, w_player_sprite_flags, flags);
    cpu->flag_c = 0;
}

void spr_player_create(u8* wram, CpuRegs* cpu) {
    spr_player_pose_call(wram, cpu, SITE_CREATE_POSE, wram_rd16(wram, w_player_anim));
    dp_wr16(wram, cpu, w_spr_user, 0);
    dp_wr16(wram, cpu, w_spr_x, dp_rd16(wram, cpu, w_player_x));
    dp_wr16(wram, cpu, w_spr_y, dp_rd16(wram, cpu, w_player_y));
    rc_call_long(wram, cpu, SITE_CREATE, SPR_BANK, spr_create);
    // Without a free record the player keeps the record number it had rather than a stale one.
    if (dp_rd16(wram, cpu, w_spr_result) == 0)
        wram_wr16(wram, w_action_sprite, dp_rd16(wram, cpu, w_spr_record));
}

void spr_player_update(u8* wram, CpuRegs* cpu) {
    dp_wr16(wram, cpu, w_spr_record, wram_rd16(wram, w_action_sprite));
    dp_wr16(wram, cpu, w_spr_x, dp_rd16(wram, cpu, w_player_x));
    dp_wr16(wram, cpu, w_spr_y, dp_rd16(wram, cpu, w_player_y));
    dp_wr16(wram, cpu, w_spr_flags, wram_rd16(wram, w_player_sprite_flags));
    rc_call_short(wram, cpu, SITE_UPDATE_POS, spr_pos_set);
    const u16 pose = wram_rd16(wram, w_player_anim);
    if (pose != wram_rd16(wram, w_player_anim_applied)) {
        // The pose counts as applied even when the change is refused for a pending tile.
        spr_player_pose_call(wram, cpu, SITE_UPDATE_POSE, pose);
        dp_wr16(wram, cpu, w_spr_record, wram_rd16(wram, w_action_sprite));
        rc_call_short(wram, cpu, SITE_UPDATE_ANIM, spr_anim_set);
    }
    rc_call_short(wram, cpu, SITE_UPDATE_STATE, spr_player_state_read);
}

void spr_player_state_read(u8* wram, CpuRegs* cpu) {
    dp_wr16(wram, cpu, w_spr_record, wram_rd16(wram, w_action_sprite));
    rc_call_short(wram, cpu, SITE_STATE_GET, spr_state_get);
    const u16 state = dp_rd16(wram, cpu, w_spr_result);
    wram_wr16(wram, w_player_anim_state, state);
    if (state == 0xFFFF) {
        dp_wr16(wram, cpu, w_player_flags,
                static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) & ~PLAYER_FLAG_SCRIPT_ANIM));
        cpu->flag_c = 1;
    } else {
        cpu->flag_c = 0;
    }
}
