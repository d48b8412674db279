// The LZSS unpacker (bank $83) for the game's packed graphics and data.
//
// Stream: a u16 output length L, two bytes the unpacker does not read, then groups of one flag
// byte and up to eight items, flags taken from bit 0 up. Flag 1: one literal byte. Flag 0: a
// reference b0, b1 to the absolute ring position b0 + 256 * (b1 >> 5) with length (b1 & $1F) + 3.
// The 2,048-byte ring (w_lz_ring) starts all zero with its write position at $07DE; every output
// byte but the last also goes into the ring. The stream ends when L bytes are out, wherever that
// falls. A length of 0 unpacks nothing.
//
// State: w_src_ptr (next stream byte) and w_dst_ptr (next output byte), both advancing within their
// bank; DP $7E bytes still to write, DP $80 the flag byte, DP $82 flags left minus 1, DP $84 ring
// write position, DP $86 ring read position, DP $88 bytes left of the running reference.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 LZ_BANK = 0x83;

// Unpacks the stream at w_src_ptr to w_dst_ptr; a = 0 and `p` unchanged afterwards; both pointers
// stand past the last byte read and written.
void lz_decompress(u8* wram, CpuRegs* cpu);
// The same for a destination of `room` bytes: a stream that claims more output stops after `room`
// bytes, so nothing beyond the destination is written.
void lz_decompress_within(u8* wram, CpuRegs* cpu, u16 room);
// The next stream byte; w_src_ptr advanced.
u8 lz_get_byte(u8* wram, CpuRegs* cpu);
// Writes one output byte; false when it was the last one.
bool lz_put_byte(u8* wram, CpuRegs* cpu, u8 b);
