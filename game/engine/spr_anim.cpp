// The animation tick: every live record moves on by one tick of its step list.
#include "game/engine/spr_access.h"

namespace {

constexpr u16 SITE_TICK_PENDING = 0x8E12, SITE_TICK_RELEASE = 0x8E1B, SITE_TICK_SETUP = 0x8E4C;
constexpr u16 SITE_END_RELEASE = 0x8E5B;

// The record at `off` goes on to its next step; a frame address of 0 ends the list and the
// animation starts again from its first step.
void spr_anim_advance(u8* wram, CpuRegs* cpu, u16 off, u8 bank) {
    rc_call_short(wram, cpu, SITE_TICK_RELEASE, spr_frame_release_tiles);
    u16 step = spr_rec16(wram, off, offsetof(SpriteRecord, next_step));
    if (spr_data16(wram, bank, step, 0) == 0) step = spr_rec16(wram, off, offsetof(SpriteRecord, anim_start));
    dp_wr16(wram, cpu, SPR_STEP_PTR, step);
    spr_rec_wr16(wram, off, offsetof(SpriteRecord, frame), spr_data16(wram, bank, step, 0));
    spr_rec_wr8(wram, off, offsetof(SpriteRecord, timer), spr_data8(wram, bank, step, 2));
    spr_rec_wr16(wram, off, offsetof(SpriteRecord, next_step), static_cast<u16>(step + 3));
    rc_call_short(wram, cpu, SITE_TICK_SETUP, spr_frame_setup);
}

}  // namespace

void spr_anim_tick(u8* wram, CpuRegs* cpu) {
    const u16 count = spr_count_visited(wram, cpu);
    u16 off = 0;
    dp_wr16(wram, cpu, w_spr_offset, 0);
    for (u16 r = 0; r < count; ++r, off = static_cast<u16>(off + SPR_RECORD_SIZE)) {
        dp_wr16(wram, cpu, w_spr_offset, off);
        if (spr_rec16(wram, off, offsetof(SpriteRecord, in_use)) == 0) continue;
        const u16 anim = spr_rec16(wram, off, offsetof(SpriteRecord, anim));
        spr_anim_bank_set(wram, cpu, anim);
        const u8 timer = spr_rec8(wram, off, offsetof(SpriteRecord, timer));
        if (timer == 0) {
            // A step whose frame still waits for a tile is held until the tile is resident.
            rc_call_short(wram, cpu, SITE_TICK_PENDING, spr_frame_pending);
            if (dp_rd16(wram, cpu, SPR_PENDING) != 0) continue;
            spr_anim_advance(wram, cpu, off, spr_anim_bank(anim));
        } else if (timer == SPR_TIMER_END) {
            // Pieces still pending are served later into the freed record's piece slots.
            rc_call_short(wram, cpu, SITE_END_RELEASE, spr_frame_release_tiles);
            spr_rec_wr16(wram, off, offsetof(SpriteRecord, in_use), 0);
            continue;
        }
        const u8 t = spr_rec8(wram, off, offsetof(SpriteRecord, timer));
        if (t != SPR_TIMER_HOLD) spr_rec_wr8(wram, off, offsetof(SpriteRecord, timer), static_cast<u8>(t - 1));
    }
    dp_wr16(wram, cpu, w_spr_offset, off);
}
