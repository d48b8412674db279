// The game's side of the sound-driver protocol (bank $83): the boot-ROM upload of the sound program,
// the port handshakes, the commands, and the uploads of sample blocks, music data and the fixed
// table. The sound program and every table moved here are the player's ROM's.
//
// Ports as the game sees them: it writes three data bytes to ports 0-2 and then 2 to port 3 (a
// triple is waiting) or 0 (clear); it reads port 3 for the sound program's answer: 1 ready, 4 a
// command, header or count taken, 0 a data triple taken, 8 a parameter taken; port 0 carries the
// program's status bits $01 and $10. Every poll runs the sound unit, and a long wait runs whole host
// frames. A wait gives up after SND_WAIT_POLLS polls, far above any valid handshake (about a minute
// of sound time): a broken sound program or track then leaves the sound wrong, never the game stuck.
//
// Work RAM: w_snd_source (DP $0A-$0C) the upload source; DP $92 the command for snd_command; DP $93
// the last stable port-3 value; DP $94 the block for snd_block_upload; the loaded-block list
// w_snd_block_count / w_snd_block_list / w_snd_music_blocks; w_music_request.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 SND_BANK = 0x83;
constexpr u32 SND_PROGRAM = 0xAD8000;         // the sound program, loaded to audio RAM $0500
constexpr u16 SND_PROGRAM_SIZE = 4054;
constexpr u16 SND_PROGRAM_DEST = 0x0500;
constexpr u32 SND_TABLE = 0xB2D120;           // sent with command 1 at reset
constexpr u16 SND_TABLE_SIZE = 1010;
constexpr u32 SND_RESET_BLOCKS = 0x8392B1;    // 10 block numbers uploaded at reset (0 = none)
constexpr u32 SND_BLOCK_SIZES = 0x838EFF;     // u16 per block: byte count
constexpr u32 SND_BLOCK_RECORDS = 0x8390EF;   // 10 bytes per block: three header pairs, data address
constexpr u32 SND_TRACK_SIZES = 0x838F4F;     // u16 per track: music data byte count
constexpr u32 SND_TRACK_RECORDS = 0x838F83;   // 14 bytes per track: data address, 11 block numbers
constexpr u32 SND_EFFECT_BLOCKS = 0x83927F;   // byte per effect: the block it needs
constexpr u8 SND_FALLBACK_BLOCK = 6;          // uploaded after a track whose block list ends short

// Port-3 answers of the sound program.
constexpr u8 SND_READY = 1;
constexpr u8 SND_TOOK_HEADER = 4;
constexpr u8 SND_TOOK_DATA = 0;
constexpr u8 SND_TOOK_PARAM = 8;
constexpr u8 SND_POSTED = 2;  // written by the game: a triple is waiting

// Commands (the first byte of the triple snd_command posts).
constexpr u8 SND_CMD_TABLE = 1;
constexpr u8 SND_CMD_RESET_BLOCK = 2;
constexpr u8 SND_CMD_BLOCK = 3;
constexpr u8 SND_CMD_RELEASE = 4;
constexpr u8 SND_CMD_MUSIC_DATA = 5;
constexpr u8 SND_CMD_7 = 7;
constexpr u8 SND_CMD_MUSIC_START = 8;
constexpr u8 SND_CMD_MUSIC_STOP = 9;
constexpr u8 SND_CMD_EFFECT = 10;
constexpr u8 SND_CMD_SETTING = 11;
constexpr u8 SND_CMD_12 = 12;

// ---- Handshake primitives ----

constexpr u32 SND_WAIT_POLLS = 1u << 24;

// One port read (stepping the sound unit) or write, through the data bank.
u8 snd_port_read(u8* wram, const CpuRegs* cpu, u8 port);
void snd_port_write(u8* wram, const CpuRegs* cpu, u8 port, u8 v);
// Reads port `port` until it shows `value`; false when the wait gave up.
bool snd_poll(u8* wram, const CpuRegs* cpu, u8 port, u8 value);
// A stable read, then plain reads of port 3 until it shows `value`; a's low byte = value. False when
// the wait gave up.
bool snd_wait_port3_plain(u8* wram, CpuRegs* cpu, u8 value);
// Stable reads of port 3 until the stable value is `value`.
void snd_wait_stable(u8* wram, CpuRegs* cpu, u8 value);
// DP $92 = command, then snd_command.
void snd_command_number(u8* wram, CpuRegs* cpu, u8 command);

// Reads port 3 twice in a row until both agree; the value goes to DP $93 and a's low byte.
void snd_port3_read_stable(u8* wram, CpuRegs* cpu);
// A stable read, then port 3 read until it is 1.
void snd_wait_ready(u8* wram, CpuRegs* cpu);
// a's low byte = value: a stable read followed by one more read of port 3, until that read equals it.
void snd_wait_port3(u8* wram, CpuRegs* cpu);
// a = byte count: a = the number of 3-byte groups (count / 3, plus 1 for a remainder).
void snd_group_count(u8* wram, CpuRegs* cpu);
// Ports 0-2 = the three bytes, then port 3 = 2.
void snd_post(u8* wram, CpuRegs* cpu, u8 b0, u8 b1, u8 b2);
// Posts the three bytes at w_snd_source + y (24-bit sums); y + 3, x - 1.
void snd_post_next(u8* wram, CpuRegs* cpu);
// Waits for the answer 4, clears port 3, then waits until the program is ready again.
void snd_wait_ack(u8* wram, CpuRegs* cpu);
// DP $92 = command: waits for ready, posts (command, 0, 0), waits for 4, clears port 3; a = 4,
// carry set.
void snd_command(u8* wram, CpuRegs* cpu);

// ---- Uploads ----

// Loads the sound program at w_snd_source through the boot ROM to $0500 and starts it; a = the
// last counter value.
void snd_ipl_upload(u8* wram, CpuRegs* cpu);
// a = parameter: command 11 with that one-byte setting; a = 8.
void snd_command_send(u8* wram, CpuRegs* cpu);
// DP $94 = block: its three header triples, its group count and its data; a = count * 256 + 1,
// carry set. Always preceded by command 2 or 3 and a ready wait.
void snd_block_upload(u8* wram, CpuRegs* cpu);
// The ten reset blocks that are not 0, each with command 2; x = 10, carry set.
void snd_banks_upload(u8* wram, CpuRegs* cpu);
// Command 1 and the 1,010-byte table.
void snd_table_upload(u8* wram, CpuRegs* cpu);
// Command 5 and the music data of track w_music_request; a = group count & $FF00, carry set.
void snd_music_data_upload(u8* wram, CpuRegs* cpu);
// Command 3 and one block upload for each block of track w_music_request, rebuilding the
// loaded-block list (block 6 follows when the track's list ends with a 0).
void snd_music_blocks_upload(u8* wram, CpuRegs* cpu);
// Command 3 and the block that effect $0114 needs, appended to the loaded-block list.
void snd_effect_block_upload(u8* wram, CpuRegs* cpu);
// a = first list index: (from 0: once the music status bits of port 0 are clear) command 4 with that
// index, then list entries index..10 become 0; a = 0, x = 11.
void snd_blocks_release(u8* wram, CpuRegs* cpu);

// ---- Senders with no caller in the game ----

// Ready wait, then a = port 0 & $10 (snd_status_busy) or & $11 (snd_status_music); carry set.
void snd_status_busy(u8* wram, CpuRegs* cpu);
void snd_status_music(u8* wram, CpuRegs* cpu);
void snd_command7(u8* wram, CpuRegs* cpu);
void snd_command12(u8* wram, CpuRegs* cpu);
// w_snd_block_count + 1; a = the new value.
void snd_block_count_inc(u8* wram, CpuRegs* cpu);
