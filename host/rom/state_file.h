// Save-state files: ten slots per ROM, beside it. A state is the whole machine (the machine state
// serialiser) plus the CPU registers, tied by a CRC-32 to the exact image it was made from (after
// mods). States are written only between two runs of the in-game frame loop, and a loaded state
// always resumes there.
//
// File: a 32-byte header, little-endian, then the machine state and nothing after it:
//   0   8  magic "TLNATST1"
//   8   4  CRC-32 of the loaded image
//   12  4  size of the machine state
//   16  16 the CPU registers: a, x, y (u16), flag_c, flag_n, db, a reserved byte, d, s (u16), pb, p
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 STATE_FILE_MAGIC[8] = {'T', 'L', 'N', 'A', 'T', 'S', 'T', '1'};
constexpr int STATE_HEADER_SIZE = 32;
constexpr int STATE_SLOT_COUNT = 10;
constexpr int STATE_PATH_MAX = 1200;

struct StateFileHeader {
    u8 magic[8];
    u32 crc32;
    u32 payload_size;
    CpuRegs regs;
};

// A machine state waiting to be restored by the main loop, with its CPU registers (C allocator).
struct HostLoadBuffer {
    u8* bytes;
    u64 size;
    CpuRegs regs;
};
extern HostLoadBuffer host_load_buffer;

// Called by state_file_load once host_load_buffer holds a good state: the main loop sets it to
// reach its restart point with HOST_JUMP_LOAD_STATE (and so does not return). When it is null (or
// returns), state_file_load returns true.
extern void (*state_file_loaded_hook)();

// The header as its 32 bytes, and back (false when fewer than 32 bytes are given).
void state_header_encode(const StateFileHeader* h, u8 out[STATE_HEADER_SIZE]);
bool state_header_decode(const u8* bytes, u64 size, StateFileHeader* out);
// True when a whole state file's bytes belong to the loaded image and this build: the magic, the
// image's CRC-32, a payload of exactly `payload_size` bytes and nothing after it, and registers the
// game can have between two runs of its frame loop (the stack pointer at the stack's top, $1F00;
// direct page and data bank 0). Fills `out`.
bool state_file_check(const u8* file, u64 size, u32 rom_crc, u64 payload_size, StateFileHeader* out);

// The file of a slot (1..10): the battery-save path less ".srm", then ".st<slot>". False when no ROM
// is loaded, the slot is out of range or the path does not fit.
bool state_file_path(int slot, char* out, u64 size);
// Saves the machine and `regs` into the slot; the outcome goes to the status line.
bool state_file_write(int slot, const CpuRegs* regs);
// Loads the slot into host_load_buffer and calls state_file_loaded_hook; the outcome goes to the
// status line. A refused state changes nothing.
bool state_file_load(int slot);
// Whether the slot's file exists; with a buffer, its modification time as "dd/mm/yyyy  hh:mm".
bool state_slot_info(int slot, char* text, int size);
// Releases host_load_buffer and clears the hook.
void state_file_reset();
