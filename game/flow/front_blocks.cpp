// Block runs: the fixed frames of the diary-selection and name-entry screens.
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "game/flow/front_draw.h"
#include "machine/rc.h"

namespace {

constexpr u32 BLOCK_TOP_LEFT = w_scratch + 0;  // DP $7E, $80, $82, $84: the block's four words
constexpr u32 BLOCK_VRAM = w_scratch + 8;      // DP $86: VRAM word of its top-left cell
constexpr u32 BLOCK_ROW_SOURCE[2] = {0x80007E, 0x800082};  // the two rows' words, through bank $80
constexpr u16 SITE_QUEUE = 0xF1C6, SITE_FLUSH = 0xF1D9;
constexpr u16 SITE_RUN = 0xF205;

// Sends the block in the cells to VRAM at once, row 0 on channel 0 and row 1 on channel 1.
void block_send(u8* wram, CpuRegs* cpu) {
    for (u16 row = 0; row < 2; ++row) {
        dp_wr8(wram, cpu, w_dmaq_channel, static_cast<u8>(row));
        dp_wr8(wram, cpu, w_dmaq_bbus, VDMA_BBUS_VRAM);
        dp_wr24(wram, cpu, w_src_ptr, BLOCK_ROW_SOURCE[row]);
        cpu->y = 4;
        cpu->x = static_cast<u16>(dp_rd16(wram, cpu, BLOCK_VRAM) + 32 * row);
        cpu->a = 0x80;
        rc_call_long(wram, cpu, SITE_QUEUE, VDMA_BANK, vdma_queue);
    }
    rc_call_long(wram, cpu, SITE_FLUSH, VDMA_BANK, vdma_flush);
}

// One run from three words of the game's tables.
void block_run_from(u8* wram, CpuRegs* cpu, u32 vram_at, u32 tile_at, u32 count_at) {
    cpu->x = rc_read16(wram, vram_at);
    cpu->a = rc_read16(wram, tile_at);
    cpu->y = rc_read16(wram, count_at);
    rc_call_short(wram, cpu, SITE_RUN, vdma_block_run);
}

}  // namespace

void vdma_block2x2_tiles(u8* wram, CpuRegs* cpu) {
    const u16 a = cpu->a;
    const u16 word[4] = {a, static_cast<u16>(a + 1), static_cast<u16>(a + 16), static_cast<u16>(a + 17)};
    for (u32 i = 0; i < 4; ++i) dp_wr16(wram, cpu, BLOCK_TOP_LEFT + 2 * i, word[i]);
    dp_wr16(wram, cpu, BLOCK_VRAM, cpu->x);
}

void vdma_block_run(u8* wram, CpuRegs* cpu) {
    const u16 count = cpu->y;
    vdma_block2x2_tiles(wram, cpu);
    // The count is tested before each block, so a run of 0 blocks draws none.
    for (u16 drawn = 0; drawn < count; ++drawn) {
        block_send(wram, cpu);
        for (u32 cell = 0; cell < 5; ++cell) {
            const u32 at = BLOCK_TOP_LEFT + 2 * cell;
            dp_wr16(wram, cpu, at, static_cast<u16>(dp_rd16(wram, cpu, at) + 2));
        }
    }
}

void scene_diary_frame_draw(u8* wram, CpuRegs* cpu) {
    for (u32 i = 0; i < FRONT_DIARY_RUNS; ++i)
        block_run_from(wram, cpu, FRONT_DIARY_RUN_VRAM + 2 * i, FRONT_DIARY_RUN_TILE + 2 * i, FRONT_DIARY_RUN_COUNT + 2 * i);
}

void scene_blocks_draw(u8* wram, CpuRegs* cpu) {
    block_run_from(wram, cpu, FRONT_NAME_RUN_VRAM, FRONT_NAME_RUN_TILE, FRONT_NAME_RUN_COUNT);
}
