// The S-DD1: a cartridge chip that maps 1 MiB pages of a large ROM into banks $C0-$FF (its MMC)
// and decompresses graphics on the fly for DMA channels that read from those banks.
//
// This game's cartridge has no such chip: nothing in the program creates the record, the bus does
// not route $4800-$480F to it and banks $C0-$FF stay plain ROM mirrors. The component is reached
// only through a cartridge record of type SDD1_CHIP_TYPE (machine/cart.h).
#pragma once

#include "base/types.h"

struct SnapCursor;

constexpr u32 SDD1_MAX_STREAM = 65536;

// One DMA channel's decompression stream.
struct Sdd1Stream {
    u8 active;     // armed, bytes left
    u8 started;    // the whole output has been decompressed into `buffer`
    u32 source;    // 24-bit address of the compressed data
    u32 count;     // bytes left to hand out (1..65,536 while active)
    u32 length;    // bytes the stream was armed for
    u32 pos;       // read position in `buffer`
    u8* buffer;    // SDD1_MAX_STREAM bytes, allocated at the first start
};

struct Sdd1State {
    const u8* rom;
    u32 rom_size;
    u8 allow;      // $4800: channels allowed to decompress
    u8 arm;        // $4801: channels armed for decompression
    u8 page[4];    // $4804-$4807, stored AND $8F: page register 4 + k maps 1 MiB window k of $C0-$FF
    Sdd1Stream streams[8];
    // Mirror of the channels' A address, bank and size registers ($43n2-$43n6).
    u16 ch_addr[8];
    u8 ch_bank[8];
    u16 ch_size[8];
};

// Lifecycle: a record for a ROM image (null when memory runs out), power-on values, release.
Sdd1State* sdd1_create(const u8* rom, u32 rom_size);
void sdd1_reset(Sdd1State* s);
void sdd1_free(Sdd1State* s);

// Registers $4800, $4801, $4804-$4807 (other addresses read 0 and ignore writes). A $4801 write
// drops the stream of every channel that is no longer both allowed and armed.
u8 sdd1_reg_read(const Sdd1State* s, u32 addr);
void sdd1_reg_write(Sdd1State* s, u32 addr, u8 v);
// A DMA channel's register write, mirrored ($43n0-$43nF).
void sdd1_channel_write(Sdd1State* s, u32 addr, u8 v);

// Starts a stream for `channel` when $4800 AND $4801 allow it; size 0 means 65,536.
void sdd1_dma_arm(Sdd1State* s, u32 channel, u32 source, u16 size);
bool sdd1_channel_armed(const Sdd1State* s, u32 channel);
// The channel's next decompressed byte (the whole stream is decompressed at the first call); when
// the count runs out the stream ends and the channel's bit in $4801 is cleared. 0 without a stream.
u8 sdd1_dma_next_byte(Sdd1State* s, u32 channel);
// A CPU read of `addr`: the next decompressed byte of a channel whose stream starts there,
// otherwise the ROM byte through the mapper.
u8 sdd1_cpu_read(Sdd1State* s, u32 addr);

// ROM offset of a bank $C0-$FF address through the page registers; false (and no offset) for
// other banks and beyond the image.
bool sdd1_mmc_map(const Sdd1State* s, u32 addr, u32* offset);
// The byte there (0 where nothing is mapped).
u8 sdd1_mmc_read(const Sdd1State* s, u32 addr);
// The LoROM offset of a bank $00-$BF address in $8000-$FFFF.
u32 sdd1_lorom_map(u32 addr);
// A ROM byte for the decompressor's input: banks $C0-$FF through the mapper, others in LoROM
// layout; 0 beyond the image.
u8 sdd1_rom_byte(const Sdd1State* s, u32 addr);

// Decompresses the stream at `source` into `out` (`length` bytes, 0 = 65,536).
void sdd1_decompress(const Sdd1State* s, u32 source, u32 length, u8* out);

// The six register bytes, then per channel: active flag, source, the source again, count, and
// whether its output was already decompressed. A loaded stream is decompressed again from its
// source when it next hands out a byte.
void sdd1_serialize(Sdd1State* s, SnapCursor* cur);

// Debug lines: KORVAL_SDD1_DEBUG (on when it exists) prints register writes, streams, memory
// controller reads and the decoder's steps; KORVAL_MMC_MAP (on for a non-empty value that does not
// start with "0") prints where three pages land in the ROM when a chip is made.
