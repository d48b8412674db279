// The register ports $2100-$213F: register stores with their write latches, the VRAM, CGRAM and OAM
// data ports, and the read ports.
#include "ppu/plog.h"
#include "ppu/ppu.h"
#include "ppu/ws_deck.h"

// Remap modes rotate the low bits of the word address: mode 1 moves bits 0-4 up three places and
// bits 5-7 down to 0-2, so 0x0021 becomes 0x0009; modes 2 and 3 do the same over 9 and 10 bits.
// The result is cut to 15 bits to index the 32,768-word VRAM.
u16 ppu_vram_index(const PpuState* ppu, u16 a) {
    u32 r = a;
    switch (ppu->vram_remap) {
        case 1: r = (a & 0xFF00) | ((a << 3) & 0x00F8) | ((a >> 5) & 7); break;
        case 2: r = (a & 0xFE00) | ((a << 3) & 0x01F8) | ((a >> 6) & 7); break;
        case 3: r = (a & 0xFC00) | ((a << 3) & 0x03F8) | ((a >> 7) & 7); break;
        default: break;
    }
    return static_cast<u16>(r & 0x7FFF);
}

// Reads of $2139/$213A return this latch, not the memory, so changing the address refills it.
static void ppu_vram_prefetch(PpuState* ppu) {
    ppu->vram_latch = ppu->vram[ppu_vram_index(ppu, ppu->vram_addr)];
}

static void ppu_vram_advance(PpuState* ppu) {
    ppu->vram_addr = static_cast<u16>(ppu->vram_addr + ppu->vram_step);
}

// The observer gets the byte address, word * 2 plus 1 for the high byte: word 0x1234 high gives
// 0x2469. The address steps only after the byte matching vram_inc_high, so with it set a low then
// a high write fill one word.
static void ppu_vram_write(PpuState* ppu, bool high, u8 v) {
    const u16 i = ppu_vram_index(ppu, ppu->vram_addr);
    u16& word = ppu->vram[i];
    word = high ? static_cast<u16>((word & 0x00FF) | v << 8) : static_cast<u16>((word & 0xFF00) | v);
    if (PpuVramObserver observer = ppu_vram_observer()) observer(2u * i + (high ? 1 : 0), v, v);
    ws_deck_mirror_vram(i, ppu->vram[i]);
    if ((ppu->vram_inc_high != 0) == high) ppu_vram_advance(ppu);
}

// The word address wraps from 255 to 0, switching between the 256-word low table and the high
// table.
static void ppu_oam_step(PpuState* ppu) {
    ppu->oam_addr = static_cast<u8>(ppu->oam_addr + 1);
    if (ppu->oam_addr == 0) ppu->oam_high ^= 1;
}

// Low-table writes go in pairs: the first byte is latched, the second stores latch | byte << 8 and
// steps. High-table bytes are stored at once at (address * 2 & 0x1E) | flip: address 5, flip 1
// gives byte 11. Clearing obj_lists_valid has the sprite lists rebuilt.
static void ppu_oam_write(PpuState* ppu, u8 v) {
    if (ppu->oam_high) {
        ppu->oam_hi[((ppu->oam_addr << 1) & 0x1E) | ppu->oam_flip] = v;
        ppu->obj_lists_valid = 0;
        if (ppu->oam_flip) ppu_oam_step(ppu);
    } else if (!ppu->oam_flip) {
        ppu->oam_latch = v;
    } else {
        ppu->oam[ppu->oam_addr] = static_cast<u16>(v << 8 | ppu->oam_latch);
        ppu->obj_lists_valid = 0;
        ppu_oam_step(ppu);
    }
    ppu->oam_flip ^= 1;
}

// Reads follow the write pattern, low byte then high byte, stepping after the second.
static u8 ppu_oam_read(PpuState* ppu) {
    u8 v;
    if (ppu->oam_high) {
        v = ppu->oam_hi[((ppu->oam_addr << 1) & 0x1E) | ppu->oam_flip];
        if (ppu->oam_flip) ppu_oam_step(ppu);
    } else if (!ppu->oam_flip) {
        v = static_cast<u8>(ppu->oam[ppu->oam_addr]);
    } else {
        v = static_cast<u8>(ppu->oam[ppu->oam_addr] >> 8);
        ppu_oam_step(ppu);
    }
    ppu->oam_flip ^= 1;
    return v;
}

// The new byte gives bits 8-9, bits 3-7 come from the last byte written to any scroll register and
// bits 0-2 from the last horizontal one: both latches 0x2D and v = 0x01 give 0x12D.
static void ppu_write_hofs(PpuState* ppu, i32 n, u8 v) {
    ppu->regs.bg_hofs[n] =
        static_cast<u16>(((v << 8) | (ppu->bgofs_latch & 0xF8) | (ppu->bghofs_latch & 7)) & 0x3FF);
    ppu->bgofs_latch = v;
    ppu->bghofs_latch = v;
}

// The previous scroll byte is the low byte and the new one gives bits 8-9; the horizontal latch is
// left alone.
static void ppu_write_vofs(PpuState* ppu, i32 n, u8 v) {
    ppu->regs.bg_vofs[n] = static_cast<u16>(((v << 8) | ppu->bgofs_latch) & 0x3FF);
    ppu->bgofs_latch = v;
}

// A mode-7 register pair: the new byte is the high byte, the previous one the low byte.
static u16 ppu_m7_word(PpuState* ppu, u8 v) {
    // Writing 0x00 then 0x01 to $211B gives m7a = 0x0100. The latch is shared by every mode-7 pair
    // and $210D/$210E.
    const u16 w = static_cast<u16>(v << 8 | ppu->m7_latch);
    ppu->m7_latch = v;
    return w;
}

// The register log skips the data ports ($2104, $2118, $2119, $2122); the recorder receives every
// write and filters in plog_rec_wanted.
static void ppu_record_write(PpuState* ppu, u8 reg, u8 v) {
    if (reg <= 0x33 && reg != 0x04 && reg != 0x18 && reg != 0x19 && reg != 0x22)
        plog_log_write(static_cast<u16>(0x2100 + reg), v);
    // Only the machine's own PPU feeds the frame recorder.
    if (ppu == ppu_current) plog_rec_write(static_cast<u16>(0x2100 + reg), ppu_clock.v_line, v);
}

void ppu_write_reg(PpuState* ppu, u8 reg, u8 v) {
    // Masking folds any low byte onto $00-$3F, so 0x45 acts as 0x05.
    reg &= 0x3F;
    ppu_record_write(ppu, reg, v);
    PpuRegs& r = ppu->regs;
    switch (reg) {
        case 0x00: r.inidisp = v; break;
        case 0x01: r.obsel = v; break;
        // Either half of the OAM address reloads the port from both halves and clears the
        // flip-flop, so the next data byte is the low byte of a pair.
        case 0x02:
            r.oamaddl = v;
            ppu->oam_addr = v;
            ppu->oam_high = r.oamaddh & 1;
            ppu->oam_flip = 0;
            break;
        case 0x03:
            r.oamaddh = v;
            ppu->oam_addr = r.oamaddl;
            ppu->oam_high = v & 1;
            ppu->oam_flip = 0;
            break;
        case 0x04: ppu_oam_write(ppu, v); break;
        case 0x05: r.bgmode = v; break;
        case 0x06:
            r.mosaic = v;
            ppu->mosaic_start_line = 0;
            break;
        case 0x07: case 0x08: case 0x09: case 0x0A: r.bgsc[reg - 0x07] = v; break;
        case 0x0B: r.bg12nba = v; break;
        case 0x0C: r.bg34nba = v; break;
        // $210D and $210E set the mode-7 scroll through m7_latch and BG1's scroll through the
        // scroll latches.
        case 0x0D:
            r.m7hofs = ppu_m7_word(ppu, v) & 0x1FFF;
            ppu_write_hofs(ppu, 0, v);
            break;
        case 0x0E:
            r.m7vofs = ppu_m7_word(ppu, v) & 0x1FFF;
            ppu_write_vofs(ppu, 0, v);
            break;
        // (reg - 0x0D) >> 1 picks the layer: $210F is 1, $2111 is 2, $2113 is 3.
        case 0x0F: case 0x11: case 0x13: ppu_write_hofs(ppu, (reg - 0x0D) >> 1, v); break;
        case 0x10: case 0x12: case 0x14: ppu_write_vofs(ppu, (reg - 0x0E) >> 1, v); break;
        case 0x15: {
            // Increment modes 2 and 3 both step 128 words.
            static constexpr u8 steps[4] = {1, 32, 128, 128};
            ppu->vram_step = steps[v & 3];
            ppu->vram_remap = (v >> 2) & 3;
            ppu->vram_inc_high = v >> 7;
            break;
        }
        case 0x16:
            // Setting either half refills the read latch from the new address.
            ppu->vram_addr = static_cast<u16>((ppu->vram_addr & 0xFF00) | v);
            ppu_vram_prefetch(ppu);
            break;
        case 0x17:
            ppu->vram_addr = static_cast<u16>((v << 8) | (ppu->vram_addr & 0x00FF));
            ppu_vram_prefetch(ppu);
            break;
        case 0x18: ppu_vram_write(ppu, false, v); break;
        case 0x19: ppu_vram_write(ppu, true, v); break;
        case 0x1A: r.m7sel = v; break;
        case 0x1B: r.m7a = static_cast<i16>(ppu_m7_word(ppu, v)); break;
        case 0x1C: r.m7b = static_cast<i16>(ppu_m7_word(ppu, v)); break;
        case 0x1D: r.m7c = static_cast<i16>(ppu_m7_word(ppu, v)); break;
        case 0x1E: r.m7d = static_cast<i16>(ppu_m7_word(ppu, v)); break;
        case 0x1F: r.m7x = ppu_m7_word(ppu, v) & 0x1FFF; break;
        case 0x20: r.m7y = ppu_m7_word(ppu, v) & 0x1FFF; break;
        case 0x21:
            ppu->cgram_addr = v;
            ppu->cgram_flip = 0;
            break;
        // CGRAM takes pairs: the first byte is latched, the second stores the word and steps the
        // 8-bit address (255 wraps to 0). Clearing cg_rgb_valid has the output colour cache
        // rebuilt.
        case 0x22:
            if (!ppu->cgram_flip) {
                ppu->cgram_latch = v;
            } else {
                ppu->cgram[ppu->cgram_addr] = static_cast<u16>(v << 8 | ppu->cgram_latch);
                ppu->cg_rgb_valid = 0;
                ppu->cgram_addr = static_cast<u8>(ppu->cgram_addr + 1);
            }
            ppu->cgram_flip ^= 1;
            break;
        case 0x23: r.w12sel = v; break;
        case 0x24: r.w34sel = v; break;
        case 0x25: r.wobjsel = v; break;
        case 0x26: r.wh0 = v; break;
        case 0x27: r.wh1 = v; break;
        case 0x28: r.wh2 = v; break;
        case 0x29: r.wh3 = v; break;
        case 0x2A: r.wbglog = v; break;
        case 0x2B: r.wobjlog = v; break;
        case 0x2C: r.tm = v; break;
        case 0x2D: r.ts = v; break;
        case 0x2E: r.tmw = v; break;
        case 0x2F: r.tsw = v; break;
        case 0x30: r.cgwsel = v; break;
        case 0x31: r.cgadsub = v; break;
        case 0x32:
            // Bits 7, 6 and 5 pick blue, green and red; each picked channel takes bits 0-4: 0xFF
            // sets all three to 31, giving 0x7FFF.
            if (v & 0x80) r.coldata = static_cast<u16>((r.coldata & ~(0x1F << 10)) | (v & 0x1F) << 10);
            if (v & 0x40) r.coldata = static_cast<u16>((r.coldata & ~(0x1F << 5)) | (v & 0x1F) << 5);
            if (v & 0x20) r.coldata = static_cast<u16>((r.coldata & ~0x1F) | (v & 0x1F));
            break;
        case 0x33: r.setini = v; break;
        default: break;  // $2134-$213F are read-only
    }
}

u8 ppu_read_reg(PpuState* ppu, u8 reg) {
    reg &= 0x3F;
    switch (reg) {
        case 0x34: case 0x35: case 0x36: {
            // m7a times the signed high byte of m7b, read a byte at a time: m7a 0x0100 and m7b
            // 0xFF00 give -256, so $2134-$2136 read 0x00, 0xFF, 0xFF.
            const i32 p = ppu->regs.m7a * static_cast<i8>(ppu->regs.m7b >> 8);
            return static_cast<u8>(p >> (8 * (reg - 0x34)));
        }
        case 0x37: {
            // Without a machine (tests, tools) the counters read line 0, column 0.
            const u32 v = ppu_current != nullptr ? ppu_clock.v_line : 0;
            const u32 h = ppu_current != nullptr ? ppu_clock.h_count : 0;
            // Vertical count in bits 16-31, horizontal count / 4 in bits 0-15; clearing the
            // flip-flops makes the next $213C/$213D reads start with the low byte.
            ppu->hv_latch = (v << 16) | ((h >> 2) & 0xFFFF);
            ppu->ophct_flip = ppu->opvct_flip = 0;
            ppu->hv_latched = 1;
            return 0;
        }
        case 0x38: return ppu_oam_read(ppu);
        case 0x39: {
            // Both data reads return the latch before refilling it; only the byte matching
            // vram_inc_high refills from the current address and then steps. After setting address
            // 0x100, two $2139 reads both return vram[0x100]'s low byte, the first having refilled
            // the latch from 0x100 before stepping to 0x101.
            const u8 v = static_cast<u8>(ppu->vram_latch);
            if (!ppu->vram_inc_high) {
                ppu_vram_prefetch(ppu);
                ppu_vram_advance(ppu);
            }
            return v;
        }
        case 0x3A: {
            const u8 v = static_cast<u8>(ppu->vram_latch >> 8);
            if (ppu->vram_inc_high) {
                ppu_vram_prefetch(ppu);
                ppu_vram_advance(ppu);
            }
            return v;
        }
        case 0x3B: {
            u8 v;
            if (!ppu->cgram_flip) {
                v = static_cast<u8>(ppu->cgram[ppu->cgram_addr]);
            } else {
                // The high byte has 7 bits, as a BGR555 colour has 15.
                v = static_cast<u8>(ppu->cgram[ppu->cgram_addr] >> 8) & 0x7F;
                ppu->cgram_addr = static_cast<u8>(ppu->cgram_addr + 1);
            }
            ppu->cgram_flip ^= 1;
            return v;
        }
        case 0x3C: {
            const u32 h = ppu->hv_latch & 0xFFFF;
            // The first read gives bits 0-7, the next bit 8 alone; $213D below works the same way.
            const u8 v = ppu->ophct_flip ? static_cast<u8>((h >> 8) & 1) : static_cast<u8>(h);
            ppu->ophct_flip ^= 1;
            return v;
        }
        case 0x3D: {
            const u32 vc = ppu->hv_latch >> 16;
            const u8 v = ppu->opvct_flip ? static_cast<u8>((vc >> 8) & 1) : static_cast<u8>(vc);
            ppu->opvct_flip ^= 1;
            return v;
        }
        // Bit 7 is time over, bit 6 range over; the low bits are constant.
        case 0x3E: return static_cast<u8>(ppu->time_over << 7 | ppu->range_over << 6 | 0x01);
        case 0x3F: {
            // Reading it clears the latched flag and both counter flip-flops.
            const u8 v = static_cast<u8>(ppu->interlace_field << 7 | ppu->hv_latched << 6 | 0x03);
            ppu->hv_latched = 0;
            ppu->ophct_flip = ppu->opvct_flip = 0;
            return v;
        }
        default: return 0;
    }
}
