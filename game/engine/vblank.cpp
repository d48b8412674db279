// The game's V-blank work: uploads of a finished frame, then the joypads, the random step and the
// scroll registers in every V-blank.
#include "game/engine/eng_regs.h"
#include "game/engine/joy.h"
#include "game/engine/nmi.h"
#include "game/engine/rng.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"

namespace {

constexpr u16 SITE_FLUSH = 0x85F3, SITE_SPRITE_TILES = 0x8604, SITE_JOY = 0x8617, SITE_RNG = 0x861A;

}  // namespace

void nmi_vblank(u8* wram, CpuRegs* cpu) {
    const u8 saved_p = cpu->p;
    if (dp_rd8(wram, cpu, w_vblank_flag) == 0) {
        rc_call_short(wram, cpu, SITE_FLUSH, vdma_flush);
        eng_io_write(wram, cpu, 0x420B, dp_rd8(wram, cpu, w_vblank_dma_mask));
        dp_wr8(wram, cpu, w_vblank_dma_mask, 0);
        eng_io_write(wram, cpu, 0x420B, 0);
        rc_call_long(wram, cpu, SITE_SPRITE_TILES, VDMA_SPRITE_BANK, vdma_sprite_tiles_upload);
        dp_wr16(wram, cpu, w_vblank_dma_mask, 0);  // DP $9A and DP $9B
        eng_io_write(wram, cpu, 0x420B, 0);
        eng_io_write(wram, cpu, 0x420C, 0);
    }
    rc_call_short(wram, cpu, SITE_JOY, joy_read);
    rc_call_long(wram, cpu, SITE_RNG, RNG_BANK, rng_next);
    for (u16 k = 0; k < 6; ++k) {
        const u16 scroll = wram_rd16(wram, w_bg1_scroll_x + 2u * k);
        eng_io_write(wram, cpu, static_cast<u16>(0x210D + k), static_cast<u8>(scroll));
        eng_io_write(wram, cpu, static_cast<u16>(0x210D + k), static_cast<u8>(scroll >> 8));
    }
    dp_wr8(wram, cpu, w_vblank_flag, 1);
    cpu->p = saved_p;
}
