// General DMA: $420B arms channels, and the controller moves their bytes one step at a time until
// every armed channel has finished. Also the one-byte move from the A bus to the B bus that HDMA
// shares.
#include "base/debug_line.h"
#include "machine/bus.h"
#include "machine/cart.h"
#include "machine/dma.h"
#include "machine/dma_internal.h"
#include "machine/machine.h"
#include "machine/sdd1.h"
#include "ppu/ppu.h"

static DmaVramObserver dma_vram_observer = nullptr;
// Each started transfer to VRAM or CGRAM; each byte to CGRAM ("[DMA_CH" is followed by the channel
// number); the first transfer armed from a bank that is not ROM on this cartridge.
static DebugChannel dma_channel_lines = debug_channel("[DMA_CH", &dma_debug, 50);
static DebugChannel dma_cgram_lines = debug_channel("[DMA_CGRAM] ", &dma_debug, 30);
static DebugChannel dma_low_bank_line = debug_channel("[dma] ", nullptr, 1);

void dma_set_vram_observer(DmaVramObserver observer) {
    dma_vram_observer = observer;
}

u16 dma_ppu_vram_addr(const Machine* m) {
    return (m != nullptr && m->ppu != nullptr) ? m->ppu->vram_addr : 0;
}

// Coprocessor cartridges: an S-DD1 takes over the channels that read its banks; cartridges of
// types 1 and 5 get one warning per run for a channel reading memory that is not ROM there.
static void dma_start_cart(DmaController* dma, u8 value) {
    const CartChip* cart = dma->machine != nullptr ? dma->machine->cart : nullptr;
    if (cart == nullptr) return;
    for (u32 n = 0; n < DMA_CHANNELS; ++n) {
        const DmaChannel& ch = dma->channels[n];
        if (!(value & (1u << n))) continue;
        if (cart->chip_type == SDD1_CHIP_TYPE) {
            if (ch.a_bank >= 0xC0 && cart->sdd1 != nullptr)
                sdd1_dma_arm(cart->sdd1, n, (static_cast<u32>(ch.a_bank) << 16) | ch.a_addr, ch.size);
        } else if ((cart->chip_type == CART_CHIP_TYPE_1 || cart->chip_type == CART_CHIP_TYPE_5) && !ch.from_b &&
                   ch.a_bank >= 0x80 && ch.a_addr < 0x8000) {
            debug_line(dma_low_bank_line,
                       "channel %u armed from $%02X:%04X, which is not ROM on this cartridge (%u bytes to $21%02X)\n",
                       n, ch.a_bank, ch.a_addr, ch.size != 0 ? static_cast<u32>(ch.size) : 0x10000u, ch.b_addr);
        }
    }
}

void dma_start(DmaController* dma, u8 value, bool hdma) {
    if (hdma) {
        for (u32 n = 0; n < DMA_CHANNELS; ++n) {
            DmaChannel& ch = dma->channels[n];
            const u8 bit = static_cast<u8>(1u << n);
            const u8 on = (value & bit) ? 1 : 0;
            if (on && !ch.hdma_enabled) dma->hdma_pending |= bit;
            if (!on) dma->hdma_pending &= static_cast<u8>(~bit);
            ch.hdma_enabled = on;
        }
        return;
    }
    for (u32 n = 0; n < DMA_CHANNELS; ++n) dma->channels[n].dma_armed = (value >> n) & 1;
    dma->busy = value != 0 ? 1 : 0;
    if (value != 0) dma->cycles += 16;
    dma_start_cart(dma, value);

    const bool debug = debug_on(dma_channel_lines);
    if (!debug && dma_vram_observer == nullptr) return;
    const u16 vmadd = dma_ppu_vram_addr(dma->machine);
    for (u32 n = 0; n < DMA_CHANNELS; ++n) {
        const DmaChannel& ch = dma->channels[n];
        if (!ch.dma_armed) continue;
        if ((ch.b_addr == 0x18 || ch.b_addr == 0x19) && dma_vram_observer != nullptr)
            dma_vram_observer(ch.a_bank, ch.a_addr, vmadd, ch.size);
        const bool watched = ch.b_addr == 0x18 || ch.b_addr == 0x19 || ch.b_addr == 0x21 || ch.b_addr == 0x22;
        if (debug && watched) {
            debug_line(dma_channel_lines,
                       "%u] mode=%d bAdr=$%02X src=%02X:%04X size=$%04X vmadd=$%04X fixed=%d dec=%d fromB=%d\n", n,
                       ch.mode, ch.b_addr, ch.a_bank, ch.a_addr, ch.size, vmadd, ch.fixed, ch.decrement, ch.from_b);
        }
    }
}

void dma_write_b(DmaController* dma, u16 addr, u8 bank, u8 breg, u32 channel) {
    Machine* m = dma->machine;
    const CartChip* cart = m->cart;
    u8 v;
    if (cart != nullptr && cart->chip_type == SDD1_CHIP_TYPE && cart->sdd1 != nullptr &&
        sdd1_channel_armed(cart->sdd1, channel)) {
        v = sdd1_dma_next_byte(cart->sdd1, channel);
    } else {
        v = bus_read24(m, (static_cast<u32>(bank) << 16) | addr);
    }
    bus_b_write(m, breg, v);
    if ((breg == 0x21 || breg == 0x22) && debug_on(dma_cgram_lines)) {
        debug_line(dma_cgram_lines, "ch%u bAdr=$%02X val=$%02X src=%02X:%04X fullAddr=%06X\n", channel, breg, v, bank,
                   addr, (static_cast<u32>(bank) << 16) | addr);
    }
}

bool dma_step(DmaController* dma) {
    if (!dma->busy) return false;
    if (dma->cycles > 0) {
        dma->cycles -= 2;
        if (dma->cycles < 0) dma->cycles = 0;
        return true;
    }
    u32 n = 0;
    while (n < DMA_CHANNELS && !dma->channels[n].dma_armed) ++n;
    if (n == DMA_CHANNELS) {
        dma->busy = 0;
        return true;
    }
    DmaChannel& ch = dma->channels[n];
    Machine* m = dma->machine;
    const u8 mode = ch.mode & 7;
    const u8 breg = static_cast<u8>(ch.b_addr + DMA_B_OFFSETS[mode][ch.unit_index & 3]);
    ch.unit_index = static_cast<u8>(ch.unit_index + 1);

    dma_set_source(BUS_SOURCE_DMA);
    if (ch.from_b) {
        const u8 v = bus_b_read(m, breg);
        bus_write24(m, (static_cast<u32>(ch.a_bank) << 16) | ch.a_addr, v);
    } else {
        dma_write_b(dma, ch.a_addr, ch.a_bank, breg, n);
    }
    dma_set_source(BUS_SOURCE_CPU);
    ch.unit_index &= 3;
    dma->cycles = 6;

    // The A address wraps within its bank; the bank never changes.
    if (!ch.fixed) ch.a_addr = static_cast<u16>(ch.decrement ? ch.a_addr - 1 : ch.a_addr + 1);
    const u16 before = ch.size;
    ch.size = static_cast<u16>(ch.size - 1);
    if (before == 1) {
        ch.unit_index = 0;
        ch.dma_armed = 0;
        dma->cycles = 14;
    }
    return true;
}

i32 dma_step_wait(DmaController* dma) {
    dma_step(dma);
    return dma->busy ? dma->cycles : 0;
}
