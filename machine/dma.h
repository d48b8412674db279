// DMA and HDMA controller: the console's eight channels, programmed through $4300-$437F.
//
// General DMA is started by a write to $420B and runs to its end inside that write: channels one
// after another in number order, each moving `size` bytes (0 means 65,536) between its A-bus
// address and a B-bus register ($21xx) in the pattern of its transfer mode. HDMA is enabled through
// $420C and, after every drawn line, writes a unit of a few bytes to B-bus registers from a table
// in memory (direct, or indirect through a second pointer), driven by the frame driver.
//
// Every transfer goes through the machine's full bus, so it reaches the picture processor's ports,
// the work-RAM port and memory exactly as the CPU would.
#pragma once

#include <array>

#include "base/types.h"

struct Machine;
struct SnapCursor;

// Bytes of one transfer unit, and the B-register offset of each unit byte, per transfer mode.
constexpr std::array<u8, 8> DMA_UNIT_BYTES = {1, 2, 2, 4, 4, 4, 2, 4};
constexpr std::array<std::array<u8, 4>, 8> DMA_B_OFFSETS = {{
    {0, 0, 0, 0},
    {0, 1, 0, 1},
    {0, 0, 0, 0},
    {0, 0, 1, 1},
    {0, 1, 2, 3},
    {0, 1, 0, 1},
    {0, 0, 0, 0},
    {0, 0, 1, 1},
}};

constexpr u32 DMA_CHANNELS = 8;
// Size of the controller's block in the machine state.
constexpr u64 DMA_STATE_BYTES = 222;

// One channel; its registers are $43n0-$43nF.
struct DmaChannel {
    u8 b_addr;        // $43n1: B-bus register ($21xx)
    u16 a_addr;       // $43n2/$43n3: A-bus address; for HDMA the table start
    u8 a_bank;        // $43n4: A-bus bank; for HDMA the table bank
    u16 size;         // $43n5/$43n6: general DMA byte count (0 = 65,536); HDMA indirect address
    u8 ind_bank;      // $43n7: bank of HDMA indirect data
    u16 table_addr;   // $43n8/$43n9: current HDMA table address
    u8 line_counter;  // $43nA: bit 7 repeat, bits 0-6 lines
    u8 unused_reg;    // $43nB and $43nF: a plain register byte
    u8 dma_armed;     // general DMA waiting on this channel
    u8 hdma_enabled;  // $420C bit n
    u8 mode;          // $43n0 bits 0-2: transfer pattern
    u8 fixed;         // $43n0 bit 3: the A address stays
    u8 decrement;     // $43n0 bit 4: the A address steps down (when not fixed)
    u8 dmap_bit5;     // $43n0 bit 5: stored and read back only
    u8 indirect;      // $43n0 bit 6: HDMA indirect mode
    u8 from_b;        // $43n0 bit 7: general DMA from the B bus to the A bus
    u8 do_transfer;   // HDMA writes a unit after the next line
    u8 terminated;    // the HDMA table has ended
    u8 unit_index;    // position within the transfer unit, 0-3
};

struct DmaController {
    Machine* machine;
    u8 hdma_pending;  // bit n: HDMA enabled during the frame, table not started yet
    DmaChannel channels[DMA_CHANNELS];
    i32 cycles;       // general-DMA wait counter
    u8 busy;          // general DMA in progress
};

// Lifecycle. dma_create gives a zeroed controller that points to the machine (null when memory
// runs out); dma_reset puts the power-on values in.
DmaController* dma_create(Machine* machine);
void dma_reset(DmaController* dma);
void dma_free(DmaController* dma);

// Channel registers, address $4300-$437F.
u8 dma_reg_read(DmaController* dma, u16 addr);
void dma_reg_write(DmaController* dma, u16 addr, u8 value);

// $420B (hdma = false): arms general DMA on the channels of `value`. $420C and every frame start
// (hdma = true): sets the HDMA enables; channels newly enabled are marked pending.
void dma_start(DmaController* dma, u8 value, bool hdma);
// One step of general DMA; returns whether general DMA is still busy ($420B calls it until false).
bool dma_step(DmaController* dma);
// The same step, returning the wait left afterwards instead of the busy flag (0 once idle).
i32 dma_step_wait(DmaController* dma);
// One byte from the A bus (bank:addr) to B-bus register `breg`, for channel `channel`.
void dma_write_b(DmaController* dma, u16 addr, u8 bank, u8 breg, u32 channel);

// HDMA. The frame driver calls dma_start(bus_hdmaen, true), dma_hdma_init and dma_hdma_first at
// the frame start, then dma_hdma_line after each drawn line.
void dma_hdma_init(DmaController* dma);
// Writes every ready channel's first unit without consuming it: the first entry is in the
// registers when line 1 is drawn.
void dma_hdma_first(DmaController* dma);
void dma_hdma_line(DmaController* dma);
// Reads channel `channel`'s next table entry (line count, and the indirect address in indirect mode).
void dma_hdma_reload(DmaController* dma, u32 channel);

// The channels that were enabled for HDMA during the frame and have not started their tables yet.
// Both accept a missing controller (the getter then gives 0).
u8 dma_get_hdma_pending(const DmaController* dma);
void dma_set_hdma_pending(DmaController* dma, u8 pending);

// An estimate of one frame's HDMA cost in master cycles over the enabled channels.
u32 dma_hdma_frame_cost(const DmaController* dma);
// True for a word-pair transfer (mode 1 or 5, A bus to B bus) when bit 7 of `first` is set and
// bit 15 of `second` is clear.
bool dma_word_pair_check(u8 mode, bool from_b, u16 first, u16 second);

// Called by dma_start for every armed channel whose B register is $18 or $19 (the VRAM data port):
// source bank and address, the picture processor's VRAM address and the byte count.
using DmaVramObserver = void (*)(u8 a_bank, u16 a_addr, u16 vram_addr, u16 size);
void dma_set_vram_observer(DmaVramObserver observer);

// The 222-byte block of the machine state. On load the channel fields are masked to their ranges
// and the wait counter to an even value, so a damaged state cannot index out of the tables or
// make a transfer hang.
void dma_serialize(DmaController* dma, SnapCursor* cur);

// KORVAL_DMA_DEBUG (on when the variable exists, whatever its value) turns on debug lines of the
// channel registers, of each transfer to VRAM or CGRAM and of each byte to CGRAM.
