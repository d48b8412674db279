// The actors' standing and walking animations, picked by direction from the tables in bank $B3.
#include "game/world/actor.h"

void actor_load_anim(u8* wram, CpuRegs* cpu) {
    dp_wr16(wram, cpu, w_src_ptr, actor_rd16(wram, cpu, cpu->y));
    dp_wr8(wram, cpu, w_src_ptr + 2, ACTOR_ANIM_BANK);
    actor_pick_dir_anim(wram, cpu);
    actor_or8(wram, cpu, ACTOR_FLAGS, ACTOR_ANIM_CHANGED);
}

void actor_pick_dir_anim(u8* wram, CpuRegs* cpu) {
    const u8 dir = actor_rd8(wram, cpu, ACTOR_DIR);
    const u32 entry = dp_rd24(wram, cpu, w_src_ptr) + 3u * dir;
    actor_wr16(wram, cpu, ACTOR_ANIM, rc_read16(wram, entry & 0xFFFFFF));
    actor_wr16(wram, cpu, ACTOR_SPRITE_FLAGS, static_cast<u16>(64 * rc_read8(wram, (entry + 2) & 0xFFFFFF)));
    dp_wr16(wram, cpu, w_scratch, dir);
    cpu->flag_c = 0;
}
