// DMA controller: lifecycle, the channel registers $4300-$437F and the controller's small extras.
#include "machine/dma.h"

#include <cstdlib>

#include "base/debug_line.h"
#include "machine/cart.h"
#include "machine/dma_internal.h"
#include "machine/machine.h"
#include "machine/sdd1.h"

// calloc leaves every field zero except the machine pointer; dma_reset must still be called for
// the power-on register values.
DmaController* dma_create(Machine* machine) {
    auto* dma = static_cast<DmaController*>(std::calloc(1, sizeof(DmaController)));
    if (dma != nullptr) dma->machine = machine;
    return dma;
}

void dma_reset(DmaController* dma) {
    // Every register byte becomes $FF and every $43n0 field is set, so each channel reads back $FF
    // there; the run-state flags are cleared.
    for (DmaChannel& ch : dma->channels) {
        ch.b_addr = 0xFF;
        ch.a_addr = 0xFFFF;
        ch.a_bank = 0xFF;
        ch.size = 0xFFFF;
        ch.ind_bank = 0xFF;
        ch.table_addr = 0xFFFF;
        ch.line_counter = 0xFF;
        ch.unused_reg = 0xFF;
        ch.mode = 7;
        ch.fixed = ch.decrement = ch.dmap_bit5 = ch.indirect = ch.from_b = 1;
        ch.dma_armed = ch.hdma_enabled = ch.do_transfer = ch.terminated = ch.unit_index = 0;
    }
    dma->hdma_pending = 0;
    dma->cycles = 0;
    dma->busy = 0;
}

void dma_free(DmaController* dma) {
    std::free(dma);
}

// --- registers ---------------------------------------------------------------------------------

DebugSwitch dma_debug = debug_switch("KORVAL_DMA_DEBUG", DEBUG_WHEN_SET);

// Writes of the A address's low and high byte and of its bank, 40 lines each.
static DebugChannel dma_cfg_lines[3] = {
    debug_channel("[DMA_CFG] ", &dma_debug, 40),
    debug_channel("[DMA_CFG] ", &dma_debug, 40),
    debug_channel("[DMA_CFG] ", &dma_debug, 40),
};

static u8 dma_dmap(const DmaChannel& ch) {
    // This packing reverses the field split in dma_reg_write, so $43n0 reads back exactly what was
    // written.
    return static_cast<u8>((ch.mode & 7) | (ch.fixed << 3) | (ch.decrement << 4) | (ch.dmap_bit5 << 5) |
                           (ch.indirect << 6) | (ch.from_b << 7));
}

u8 dma_reg_read(DmaController* dma, u16 addr) {
    // Bits 4-6 of the address select the channel and bits 0-3 the register: $4325 is register 5 of
    // channel 2.
    const DmaChannel& ch = dma->channels[(addr >> 4) & 7];
    switch (addr & 0xF) {
    case 0x0: return dma_dmap(ch);
    case 0x1: return ch.b_addr;
    case 0x2: return static_cast<u8>(ch.a_addr);
    case 0x3: return static_cast<u8>(ch.a_addr >> 8);
    case 0x4: return ch.a_bank;
    case 0x5: return static_cast<u8>(ch.size);
    case 0x6: return static_cast<u8>(ch.size >> 8);
    case 0x7: return ch.ind_bank;
    case 0x8: return static_cast<u8>(ch.table_addr);
    case 0x9: return static_cast<u8>(ch.table_addr >> 8);
    case 0xA: return ch.line_counter;
    case 0xB:
    case 0xF: return ch.unused_reg;
    default: return 0;  // $C-$E
    }
}

void dma_reg_write(DmaController* dma, u16 addr, u8 v) {
    const u32 n = (addr >> 4) & 7;
    const u32 reg = addr & 0xF;
    DmaChannel& ch = dma->channels[n];
    // The bank is saved before the switch, so the debug line can show it beside the new value.
    const u8 old_bank = ch.a_bank;
    switch (reg) {
    case 0x0:
        ch.mode = v & 7;
        ch.fixed = (v >> 3) & 1;
        ch.decrement = (v >> 4) & 1;
        ch.dmap_bit5 = (v >> 5) & 1;
        ch.indirect = (v >> 6) & 1;
        ch.from_b = (v >> 7) & 1;
        break;
    case 0x1: ch.b_addr = v; break;
    case 0x2: ch.a_addr = static_cast<u16>((ch.a_addr & 0xFF00) | v); break;
    case 0x3: ch.a_addr = static_cast<u16>((ch.a_addr & 0x00FF) | (v << 8)); break;
    case 0x4: ch.a_bank = v; break;
    case 0x5: ch.size = static_cast<u16>((ch.size & 0xFF00) | v); break;
    case 0x6: ch.size = static_cast<u16>((ch.size & 0x00FF) | (v << 8)); break;
    case 0x7: ch.ind_bank = v; break;
    case 0x8: ch.table_addr = static_cast<u16>((ch.table_addr & 0xFF00) | v); break;
    case 0x9: ch.table_addr = static_cast<u16>((ch.table_addr & 0x00FF) | (v << 8)); break;
    case 0xA: ch.line_counter = v; break;
    case 0xB:
    case 0xF: ch.unused_reg = v; break;
    default: break;  // $C-$E
    }
    // The write is also passed to the S-DD1 when there is one, after the channel has been updated.
    if (dma->machine != nullptr) {
        if (Sdd1State* sdd1 = cart_sdd1(dma->machine->cart)) sdd1_channel_write(sdd1, addr, v);
    }
    // Only registers 2-4 have debug channels, at index reg - 2; the range test comes before
    // debug_on, so no other register indexes the array.
    if (reg < 2 || reg > 4 || !debug_on(dma_cfg_lines[reg - 2])) return;
    if (reg == 2) {
        debug_line(dma_cfg_lines[0], "ch%u $43%01X(aAdr_lo)=$%02X -> aAdr=$%04X\n", n, reg, v, ch.a_addr);
    } else if (reg == 3) {
        debug_line(dma_cfg_lines[1], "ch%u $43%01X(aAdr_hi)=$%02X -> aAdr=$%04X\n", n, reg, v, ch.a_addr);
    } else {
        debug_line(dma_cfg_lines[2], "ch%u $43%01X(bank)=$%02X (was $%02X) src=$%02X:%04X\n", n, reg, v, old_bank,
                   ch.a_bank, ch.a_addr);
    }
}

// --- extras ------------------------------------------------------------------------------------

u8 dma_get_hdma_pending(const DmaController* dma) {
    return dma != nullptr ? dma->hdma_pending : 0;
}

void dma_set_hdma_pending(DmaController* dma, u8 pending) {
    if (dma != nullptr) dma->hdma_pending = pending;
}

// Each enabled channel costs 8 cycles per unit byte plus 8, and 16 more when indirect, over 224
// lines plus a fixed 4160. For one indirect mode-1 channel: 16 + 8 + 16 = 40, and 224 * 40 + 4160
// = 13120.
u32 dma_hdma_frame_cost(const DmaController* dma) {
    u32 per_line = 0;
    for (const DmaChannel& ch : dma->channels) {
        if (!ch.hdma_enabled) continue;
        per_line += 8u * DMA_UNIT_BYTES[ch.mode & 7] + 8u;
        if (ch.indirect) per_line += 16u;
    }
    return 224u * per_line + 4160u;
}

bool dma_word_pair_check(u8 mode, bool from_b, u16 first, u16 second) {
    // For example, mode 1 from the A bus with first $0080 and second $1234 gives true; setting bit
    // 15 of second gives false.
    return (mode == 1 || mode == 5) && !from_b && (first & 0x80) != 0 && (second & 0x8000) == 0;
}

