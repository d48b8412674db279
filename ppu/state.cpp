// The record's life: creation, reset, the frame's set-up and wind-up, and its machine-state block.
#include <cstdlib>
#include <cstring>

#include "base/env.h"
#include "ppu/plog.h"
#include "ppu/ppu.h"
#include "ppu/ws_deck.h"
#include "snap/cursor.h"

PpuClock ppu_clock = {};
PpuState* ppu_current = nullptr;
const u8* ppu_machine_hdmaen = nullptr;
u8 ppu_layer_mask = PPU_LAYER_MASK_START;

// Resets process-wide state rather than one record: the shared clock and the layer mask return to
// their start values, all plog state is reset, and both decks' maps are freed, so the next
// ws_deck_enable allocates them again.
void ppu_reset_process_state() {
    ppu_clock = {};
    ppu_layer_mask = PPU_LAYER_MASK_START;
    plog_reset_all();
    ws_deck_free_all();
}

PpuState* ppu_create() {
    // calloc zeroes every field, so only the two tracking fields need non-zero starts; a failed
    // allocation returns null to the caller.
    auto* ppu = static_cast<PpuState*>(std::calloc(1, sizeof(PpuState)));
    if (ppu == nullptr) return nullptr;
    ppu->track_on = 1;
    // track_line starts at -1, the same value ppu_reset restores.
    ppu->track_line = -1;
    return ppu;
}

void ppu_free(PpuState* ppu) {
    std::free(ppu);
}

// The whole record is wiped with one memset, so every field that must survive is first copied to a
// local and written back afterwards; a new PpuState field that should outlive a reset needs both a
// save and a restore here.
void ppu_reset(PpuState* ppu) {
    // The host's settings survive a reset; the export rectangles do not.
    u32* out_pixels = ppu->out_pixels;
    const u32 out_pitch = ppu->out_pitch;
    const u32 render_flags = ppu->render_flags;
    u32* capture_pixels = ppu->capture_pixels;
    const u32 capture_pitch = ppu->capture_pitch;
    const u32 capture_width = ppu->capture_width;
    const u32 capture_height = ppu->capture_height;
    const u32 capture_scale = ppu->capture_scale;
    // The locals must match the record's five-slot arrays in size, since they are copied with
    // memcpy of the whole array in both directions.
    u32* export_pixels[5];
    u32 export_pitch[5];
    u32 export_rows[5];
    std::memcpy(export_pixels, ppu->export_pixels, sizeof export_pixels);
    std::memcpy(export_pitch, ppu->export_pitch, sizeof export_pitch);
    std::memcpy(export_rows, ppu->export_rows, sizeof export_rows);

    // The record is cleared as plain bytes, so every pointer not restored below becomes null and
    // every other field 0.
    std::memset(static_cast<void*>(ppu), 0, sizeof(PpuState));

    ppu->out_pixels = out_pixels;
    ppu->out_pitch = out_pitch;
    ppu->render_flags = render_flags;
    ppu->capture_pixels = capture_pixels;
    ppu->capture_pitch = capture_pitch;
    ppu->capture_width = capture_width;
    ppu->capture_height = capture_height;
    ppu->capture_scale = capture_scale;
    std::memcpy(ppu->export_pixels, export_pixels, sizeof export_pixels);
    std::memcpy(ppu->export_pitch, export_pitch, sizeof export_pitch);
    std::memcpy(ppu->export_rows, export_rows, sizeof export_rows);
    // vram_step restarts at 1 and the tracking fields at their ppu_create values; everything else
    // not restored stays 0.
    ppu->vram_step = 1;
    ppu->track_on = 1;
    ppu->track_line = -1;
}

void ppu_begin_frame(PpuState* ppu, u32* pixels, u32 pitch_bytes, u32 flags) {
    // The function-local static runs the lambda only on the first call in the process, so
    // KORVAL_LAYER_MASK is read once; strtoul with base 0 accepts decimal, 0x-prefixed hex or
    // 0-prefixed octal, e.g. "0x1F" gives 31, and the result is truncated to 8 bits.
    static const bool mask_read = [] {
        const char* v = env_text("KORVAL_LAYER_MASK");
        if (v != nullptr && v[0] != '\0') ppu_layer_mask = static_cast<u8>(std::strtoul(v, nullptr, 0));
        return true;
    }();
    (void)mask_read;
    ppu->out_pixels = pixels;
    ppu->out_pitch = pitch_bytes;
    ppu->render_flags = flags;
}

void ppu_latch_overscan(PpuState* ppu) {
    // Latches bit 2 of setini, e.g. setini 0x04 gives 1 and 0x03 gives 0.
    ppu->overscan_latch = (ppu->regs.setini >> 2) & 1;
}

void ppu_end_frame(PpuState* ppu) {
    // Only while bit 7 of inidisp is clear is the OAM address reloaded from oamaddl and bit 0 of
    // oamaddh, with the flip state cleared; with bit 7 set the current address carries over.
    if (!(ppu->regs.inidisp & 0x80)) {
        ppu->oam_addr = ppu->regs.oamaddl;
        ppu->oam_high = ppu->regs.oamaddh & 1;
        ppu->oam_flip = 0;
    }
    // Bit 0 of setini is latched at the frame's end.
    ppu->interlace_latch = ppu->regs.setini & 1;
}

// The register block, field by field in its stored order.
void ppu_regs_io(PpuRegs& r, SnapCursor* cur) {
    snap_u8(cur, r.inidisp);
    snap_u8(cur, r.obsel);
    snap_u8(cur, r.oamaddl);
    snap_u8(cur, r.oamaddh);
    snap_u8(cur, r.bgmode);
    snap_u8(cur, r.mosaic);
    for (u8& v : r.bgsc) snap_u8(cur, v);
    snap_u8(cur, r.bg12nba);
    snap_u8(cur, r.bg34nba);
    snap_u8(cur, r.m7sel);
    snap_u8(cur, r.setini);
    for (u16& v : r.bg_hofs) snap_u16(cur, v);
    for (u16& v : r.bg_vofs) snap_u16(cur, v);
    snap_i16(cur, r.m7a);
    snap_i16(cur, r.m7b);
    snap_i16(cur, r.m7c);
    snap_i16(cur, r.m7d);
    snap_u16(cur, r.m7x);
    snap_u16(cur, r.m7y);
    snap_u16(cur, r.m7hofs);
    snap_u16(cur, r.m7vofs);
    snap_u16(cur, r.coldata);
    snap_u8(cur, r.w12sel);
    snap_u8(cur, r.w34sel);
    snap_u8(cur, r.wobjsel);
    // A placeholder byte keeps the layout's slot; on load whatever the state holds lands in this
    // local and is dropped.
    u8 unused = 0;  // always 0, whatever a state holds
    snap_u8(cur, unused);
    snap_u8(cur, r.wh0);
    snap_u8(cur, r.wh1);
    snap_u8(cur, r.wh2);
    snap_u8(cur, r.wh3);
    snap_u8(cur, r.wbglog);
    snap_u8(cur, r.wobjlog);
    snap_u8(cur, r.tm);
    snap_u8(cur, r.ts);
    snap_u8(cur, r.tmw);
    snap_u8(cur, r.tsw);
    snap_u8(cur, r.cgadsub);
    snap_u8(cur, r.cgwsel);
}

// A run of 16-bit words, little-endian, staged through a small buffer.
static void ppu_words_io(SnapCursor* cur, u16* words, u32 count) {
    // 512 bytes stage 256 words per pass, e.g. the 32768 VRAM words take 128 passes.
    u8 le[512];
    for (u32 done = 0; done < count;) {
        const u32 n = count - done < 256 ? count - done : 256;
        // On save each word is split low byte first, so the stored form is little-endian on any
        // host.
        if (!cur->loading)
            for (u32 i = 0; i < n; ++i) {
                le[2 * i] = static_cast<u8>(words[done + i]);
                le[2 * i + 1] = static_cast<u8>(words[done + i] >> 8);
            }
        const u64 before = cur->pos;
        snap_bytes(cur, le, 2 * n);
        // On load the words are overwritten only when the cursor advanced by exactly this chunk's
        // bytes; otherwise they keep their values.
        if (cur->loading && cur->pos == before + 2 * n)
            for (u32 i = 0; i < n; ++i) words[done + i] = static_cast<u16>(le[2 * i] | le[2 * i + 1] << 8);
        done += n;
    }
}

void ppu_state_io(PpuState* ppu, SnapCursor* cur) {
    // The 8-byte head is the 4-byte tag followed by the block size minus these 8 bytes, stored
    // little-endian by the loop below.
    u8 head[8] = {'P', 'P', 'U', '0', 0, 0, 0, 0};
    const u32 size = PPU_STATE_BLOCK_SIZE - 8;
    for (int i = 0; i < 4; ++i) head[4 + i] = static_cast<u8>(size >> (8 * i));
    snap_bytes(cur, head, sizeof head);  // on load the tag lands here and is ignored
    ppu_regs_io(ppu->regs, cur);
    // regs.unused is set to 0 on save and load alike, whatever the stored placeholder byte held.
    ppu->regs.unused = 0;
    ppu_words_io(cur, ppu->cgram, 256);
    ppu_words_io(cur, ppu->oam, 256);
    snap_bytes(cur, ppu->oam_hi, sizeof ppu->oam_hi);
    ppu_words_io(cur, ppu->vram, 32768);
    // Both derived caches are marked invalid after a load so they are rebuilt from the loaded
    // memories.
    if (cur->loading) ppu->cg_rgb_valid = ppu->obj_lists_valid = 0;  // the caches follow the memories
}
