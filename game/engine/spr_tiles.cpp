// The sprite-tile cache: 64 slots in VRAM, the residency map of the 4,096 tiles, the request ring
// that pieces of not-yet-resident tiles queue into, and the stream that serves the requests within
// the frame's DMA budget into the V-blank upload list.
#include "game/engine/spr_access.h"

namespace {

constexpr u32 RING_BYTES = 4 * SPR_RING_ENTRIES;
constexpr u16 RING_INDEX_MASK = RING_BYTES - 4;  // byte indices step by 4 and wrap from 252 to 0
constexpr u32 UPLOAD_SIZE = 6;
constexpr u16 SHEET_BYTES = 0x2000;

// A ring index as stored, kept on an entry of the ring.
u16 spr_ring_index(const u8* wram, const CpuRegs* cpu, u32 place) {
    return dp_rd16(wram, cpu, place) & RING_INDEX_MASK;
}

// The slot a new tile goes to, or -1 when every slot is referenced. The first 64 allocations hand
// the slots out in order; after that the search starts at the cursor and takes the first slot no
// frame refers to.
i32 spr_slot_choose(const u8* wram, u16 issued, u16 cursor) {
    if (issued < SPR_TILE_SLOT_COUNT) return issued;
    for (u32 k = 0; k < SPR_TILE_SLOT_COUNT; ++k) {
        const u32 s = (cursor + k) % SPR_TILE_SLOT_COUNT;
        if (wram_rd16(wram, spr_slot_refs(s)) == 0) return static_cast<i32>(s);
    }
    return -1;
}

}  // namespace

void spr_tile_acquire(u8* wram, CpuRegs* cpu) {
    const u16 tile = dp_rd16(wram, cpu, SPR_TILE_ARG);
    const u8 slot = wram_rd8(wram, spr_map_byte(tile));
    if (slot == SPR_SLOT_PENDING) {
        // Nothing compares the write index with the read index: the game keeps fewer than 64
        // requests outstanding.
        const u16 w = spr_ring_index(wram, cpu, w_spr_req_write);
        wram_wr16(wram, w_spr_tile_requests + w, tile);
        wram_wr16(wram, w_spr_tile_requests + w + 2, dp_rd16(wram, cpu, SPR_PIECE_ARG));
        dp_wr16(wram, cpu, w_spr_req_write, static_cast<u16>((w + 4) & RING_INDEX_MASK));
        dp_wr16(wram, cpu, SPR_TILE_ARG, 0xFFFF);
        cpu->a = 0xFFFF;
        return;
    }
    const u32 refs = spr_slot_refs(slot);
    wram_wr16(wram, refs, static_cast<u16>(wram_rd16(wram, refs) + 1));
    dp_wr16(wram, cpu, SPR_TILE_ARG, slot);
    cpu->a = slot;
}

void spr_tile_drop(u8* wram, CpuRegs* cpu) {
    const u32 refs = spr_slot_refs(dp_rd16(wram, cpu, SPR_TILE_ARG));
    const u16 count = static_cast<u16>(wram_rd16(wram, refs) - 1);
    wram_wr16(wram, refs, count);
    cpu->a = count;
}

void spr_tiles_stream(u8* wram, CpuRegs* cpu) {
    dp_wr8(wram, cpu, SPR_FRAME_BANK, 0x80);  // piece addresses are in the low mirror of work RAM
    for (u32 i = 0;; i += UPLOAD_SIZE) {
        dp_wr16(wram, cpu, w_spr_upload_index, static_cast<u16>(i));
        const u16 r = spr_ring_index(wram, cpu, w_spr_req_read);
        if (r == spr_ring_index(wram, cpu, w_spr_req_write)) break;
        const u16 budget = dp_rd16(wram, cpu, w_dma_budget);
        if (budget < SPR_TILE_COST) break;
        // The list has room for 31 tiles; more wait for the next frame.
        if (i == SPR_UPLOADS_MAX * UPLOAD_SIZE) break;
        const u16 issued = wram_rd16(wram, w_spr_slots_issued);
        const u16 cursor = static_cast<u16>((wram_rd16(wram, w_spr_slot_cursor) & 63) + 1);
        const i32 chosen = spr_slot_choose(wram, issued, cursor);
        if (chosen < 0) break;  // every slot in use: the request waits
        const u8 s = static_cast<u8>(chosen);

        const u16 tile = wram_rd16(wram, w_spr_tile_requests + r);
        const u16 piece = wram_rd16(wram, w_spr_tile_requests + r + 2);
        dp_wr16(wram, cpu, w_dma_budget, static_cast<u16>(budget - SPR_TILE_COST));
        dp_wr16(wram, cpu, w_spr_req_read, static_cast<u16>((r + 4) & RING_INDEX_MASK));
        wram_wr16(wram, w_spr_slot_cursor, cursor);
        if (issued < SPR_TILE_SLOT_COUNT) wram_wr16(wram, w_spr_slots_issued, static_cast<u16>(issued + 1));

        wram[piece & RC_STACK_MASK] = s;
        wram_wr16(wram, spr_slot_refs(s), 1);
        const u16 old_tile = wram_rd16(wram, spr_slot_tile(s));
        if (old_tile != 0xFFFF) wram_wr8(wram, spr_map_byte(old_tile), SPR_SLOT_PENDING);
        wram_wr16(wram, spr_slot_tile(s), tile);
        wram_wr8(wram, spr_map_byte(tile), s);

        const u32 entry = w_spr_tile_uploads + i;
        const u16 sheet = static_cast<u16>(0x8000 + ((tile >> 6) & 3) * SHEET_BYTES);
        wram_wr16(wram, entry + 0, static_cast<u16>(sheet + 32 * spr_cell(wram, tile)));
        wram_wr16(wram, entry + 2, static_cast<u16>((tile >> 8) + SPR_GFX_FIRST_BANK));
        wram_wr16(wram, entry + 4, static_cast<u16>(16 * spr_cell(wram, s)));
        wram_wr16(wram, entry + UPLOAD_SIZE, 0xFFFF);
    }
}

void spr_tiles_reset(u8* wram, CpuRegs* cpu) {
    wram_wr16(wram, w_spr_tile_uploads, 0xFFFF);
    dp_wr16(wram, cpu, w_spr_req_read, 0);
    dp_wr16(wram, cpu, w_spr_req_write, 0);
    for (u32 k = 0; k < SPR_RING_ENTRIES; ++k) wram_wr16(wram, w_spr_tile_requests + 4 * k, 0xFFFF);
    for (u32 s = 0; s < SPR_TILE_SLOT_COUNT; ++s) {
        wram_wr16(wram, spr_slot_refs(s), 0);
        wram_wr16(wram, spr_slot_tile(s), 0xFFFF);
    }
    for (u32 t = 0; t < SPR_TILE_COUNT; ++t) wram_wr8(wram, spr_map_byte(t), SPR_SLOT_PENDING);
    wram_wr16(wram, w_spr_slots_issued, 0);
    wram_wr16(wram, w_spr_slot_cursor, 0);
}
