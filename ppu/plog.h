// Debugging aids for the picture registers: the register-write log (a ring of the last 131,072
// register writes, each stamped with the frame and line it affects and who wrote it), the frame
// recorder (two slots: the frame being recorded and the last completed one, with replay into a PPU)
// and its JSON dump, and the VRAM write observer.
#pragma once

#include "base/types.h"

struct PpuState;

constexpr u32 PLOG_RING_SIZE = 131072;
constexpr i32 PLOG_SLOT_ENTRIES = 4096;

struct PlogEntry {
    u32 frame;         // the machine's frame count at the write (ppu_clock.frame)
    i16 line;          // the line the write affects (0 when the stamp is of an older frame)
    u16 reg;           // full register address ($2100-$2133, or what plog_log_write was given)
    u16 source_value;  // the writer (ppu_clock.writer) * 256 + the byte written
};

struct PlogSlotEntry {
    i16 line;  // rebased: a frame starts at V-blank (line 225 -> 0, line 0 -> 37)
    u16 reg;
    u8 value;
    u8 pad;
};

struct PlogSlot {
    u8 base_regs[64];    // the register block at the slot's start
    u8 base_latches[4];  // bgofs latch, bghofs latch, mode-7 latch, HDMAEN
    i32 count;
    u32 dropped;
    PlogSlotEntry entries[PLOG_SLOT_ENTRIES];
};

struct PlogRecorder {
    u8 armed;
    u8 have_completed;
    u8 recording;  // index of the recording slot; the other is the completed one
    u8 replaying;
    PlogSlot* replay_slot;
    i32 replay_pos;
    u8 pending_hdmaen_flag;
    u8 pending_hdmaen;
    u8 saved_oam_port[4];
    PlogSlot slots[2];
};

extern PlogEntry plog_ring[PLOG_RING_SIZE];
extern u32 plog_write_index;
extern u32 plog_stamp_frame;
extern i32 plog_stamp_line;
extern PlogRecorder plog_recorder;

using PpuVramObserver = void (*)(u32 byte_addr, u8 value, u8 value_again);

// Sets the stamp that later writes carry (the renderer calls it at every line).
void plog_set_stamp(u32 frame, i32 line);
// Appends one ring entry with the current stamp and writer; returns writer * 256 + value.
u16 plog_log_write(u16 reg, u8 value);
// The machine's frame count (ppu_clock.frame); stores it and the stamp's line (0 when the stamp is of
// another frame).
u32 plog_current_stamp(u32* frame, i32* line);
// The ring entries that shaped frame F (frame F - 1 after its lines, then frame F's lines), oldest
// first; `lost` = 1 when the ring no longer reaches back to the frame's start.
i32 plog_query_frame(u32 frame, PlogEntry* out, i32 capacity, i32* lost);

void plog_rec_arm(const PpuState* ppu);
void plog_rec_write(u16 reg, i32 line, u8 value);
void plog_rec_end_frame();
void plog_rec_disarm();
void plog_rec_replay_begin(PpuState* ppu);
i32 plog_rec_replay_to_line(PpuState* ppu, i32 line);
i32 plog_rec_take_hdmaen(u8* out);
void plog_rec_replay_end(PpuState* ppu);

void ppu_set_vram_observer(PpuVramObserver fn);
PpuVramObserver ppu_vram_observer();

// JSON text of the recorder; the buffer is always NUL-terminated (when size > 0) and never overrun.
// Return the characters written.
i32 plog_json_status(char* buffer, i32 size);
i32 plog_json_slot(char* buffer, i32 size, const char* name, const PlogSlot* slot);
i32 plog_json_entry(char* buffer, i32 size, const PlogSlotEntry* entry, bool first);
i32 plog_snprintf(char* buffer, i32 size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Puts the ring, the stamp, the recorder and the observer back to their start-up state.
void plog_reset_all();
