// HDMA: after every drawn line each enabled channel writes one unit from its table to B-bus
// registers. A table is a list of entries: a line-count byte (bit 7 repeat: write on every line of
// the entry; bits 0-6 the number of lines; 0 ends the table), then the data, either in the table
// itself or, in indirect mode, behind a 16-bit pointer into the indirect bank.
#include "machine/bus.h"
#include "machine/dma.h"
#include "machine/dma_internal.h"

static u8 dma_table_byte(DmaController* dma, const DmaChannel& ch, u16 addr) {
    return bus_read24(dma->machine, (static_cast<u32>(ch.a_bank) << 16) | addr);
}

// One unit of channel n; HDMA always writes from the A bus to the B bus.
static void dma_hdma_write_unit(DmaController* dma, u32 n) {
    DmaChannel& ch = dma->channels[n];
    const u8 mode = ch.mode & 7;
    for (u32 j = 0; j < DMA_UNIT_BYTES[mode]; ++j) {
        dma_set_source(BUS_SOURCE_HDMA);
        const u8 breg = static_cast<u8>(ch.b_addr + DMA_B_OFFSETS[mode][j]);
        if (ch.indirect) {
            dma_write_b(dma, ch.size, ch.ind_bank, breg, n);
            ch.size = static_cast<u16>(ch.size + 1);
        } else {
            dma_write_b(dma, ch.table_addr, ch.a_bank, breg, n);
            ch.table_addr = static_cast<u16>(ch.table_addr + 1);
        }
        dma_set_source(BUS_SOURCE_CPU);
    }
}

static u16 dma_table_word(DmaController* dma, DmaChannel& ch) {
    const u8 lo = dma_table_byte(dma, ch, ch.table_addr);
    const u8 hi = dma_table_byte(dma, ch, static_cast<u16>(ch.table_addr + 1));
    ch.table_addr = static_cast<u16>(ch.table_addr + 2);
    return static_cast<u16>(lo | (hi << 8));
}

void dma_hdma_init(DmaController* dma) {
    for (u32 n = 0; n < DMA_CHANNELS; ++n) {
        DmaChannel& ch = dma->channels[n];
        if (!ch.hdma_enabled) continue;
        dma->hdma_pending &= static_cast<u8>(~(1u << n));
        ch.table_addr = static_cast<u16>(ch.a_addr + 1);
        ch.line_counter = dma_table_byte(dma, ch, ch.a_addr);
        ch.terminated = ch.line_counter == 0 ? 1 : 0;
        if (ch.indirect && !ch.terminated) ch.size = dma_table_word(dma, ch);
        ch.unit_index = 0;
        ch.do_transfer = ch.terminated ? 0 : 1;
    }
}

void dma_hdma_first(DmaController* dma) {
    for (u32 n = 0; n < DMA_CHANNELS; ++n) {
        DmaChannel& ch = dma->channels[n];
        if (!ch.hdma_enabled || ch.terminated || !ch.do_transfer) continue;
        const DmaChannel saved = ch;
        dma_hdma_write_unit(dma, n);
        ch = saved;
        ch.terminated = 0;
    }
}

void dma_hdma_reload(DmaController* dma, u32 channel) {
    DmaChannel& ch = dma->channels[channel & 7];
    ch.line_counter = dma_table_byte(dma, ch, ch.table_addr);
    ch.table_addr = static_cast<u16>(ch.table_addr + 1);
    ch.terminated = ch.line_counter == 0 ? 1 : 0;
    if (ch.indirect && !ch.terminated) ch.size = dma_table_word(dma, ch);
    ch.do_transfer = ch.terminated ? 0 : 1;
}

void dma_hdma_line(DmaController* dma) {
    for (u32 n = 0; n < DMA_CHANNELS; ++n) {
        DmaChannel& ch = dma->channels[n];
        if (!ch.hdma_enabled) continue;
        const u8 bit = static_cast<u8>(1u << n);
        if (dma->hdma_pending & bit) {
            // Enabled during the frame: the table starts now and writes from the next line.
            dma->hdma_pending &= static_cast<u8>(~bit);
            ch.table_addr = ch.a_addr;
            dma_hdma_reload(dma, n);
            ch.unit_index = 0;
            continue;
        }
        if (ch.terminated) continue;
        if (ch.do_transfer) dma_hdma_write_unit(dma, n);
        ch.line_counter = static_cast<u8>(ch.line_counter - 1);
        ch.do_transfer = (ch.line_counter >> 7) & 1;
        if ((ch.line_counter & 0x7F) == 0) dma_hdma_reload(dma, n);
    }
}
