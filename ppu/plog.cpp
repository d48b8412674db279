// The register-write ring, the frame recorder with its replay, and the recorder's JSON text.
#include "ppu/plog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ppu/ppu.h"
#include "snap/cursor.h"

// plog_write_index counts every write ever logged and is masked by PLOG_RING_SIZE - 1 (a power of
// two) to find the slot, so once 131,072 writes are logged each new one overwrites the oldest.
PlogEntry plog_ring[PLOG_RING_SIZE];
u32 plog_write_index = 0;
u32 plog_stamp_frame = 0;
i32 plog_stamp_line = 0;
PlogRecorder plog_recorder;

static PpuVramObserver plog_vram_observer = nullptr;

void plog_reset_all() {
    std::memset(plog_ring, 0, sizeof plog_ring);
    plog_write_index = 0;
    plog_stamp_frame = 0;
    plog_stamp_line = 0;
    // Zeroing the whole recorder also clears both slots and replay_slot, leaving it disarmed with
    // no completed frame.
    std::memset(static_cast<void*>(&plog_recorder), 0, sizeof plog_recorder);
    plog_vram_observer = nullptr;
}

void plog_set_stamp(u32 frame, i32 line) {
    plog_stamp_frame = frame;
    plog_stamp_line = line;
}

static i16 plog_stamp_line_now() {
    return ppu_clock.frame == plog_stamp_frame ? static_cast<i16>(plog_stamp_line) : 0;
}

u16 plog_log_write(u16 reg, u8 value) {
    // The writer goes in the high byte: a DMA write (writer 1) of 0x8F gives 0x018F.
    const u16 sv = static_cast<u16>(ppu_clock.writer << 8 | value);
    PlogEntry& e = plog_ring[plog_write_index & (PLOG_RING_SIZE - 1)];
    e.frame = ppu_clock.frame;
    e.line = plog_stamp_line_now();
    e.reg = reg;
    e.source_value = sv;
    ++plog_write_index;
    return sv;
}

u32 plog_current_stamp(u32* frame, i32* line) {
    if (frame != nullptr) *frame = ppu_clock.frame;
    if (line != nullptr) *line = plog_stamp_line_now();
    return ppu_clock.frame;
}

// Writes that shaped frame F: those of frame F - 1 made after its last line, and frame F's own.
static bool plog_entry_in_frame(const PlogEntry& e, u32 frame) {
    return (e.frame == frame - 1 && e.line > 224) || (e.frame == frame && e.line <= 224);
}

i32 plog_query_frame(u32 frame, PlogEntry* out, i32 capacity, i32* lost) {
    if (lost != nullptr) *lost = 0;
    if (capacity < 1 || plog_write_index == 0 || out == nullptr) return 0;
    // kept is how many entries still exist and oldest is the absolute write number of the first:
    // after 200,000 writes kept = 131,072 and oldest = 68,928.
    const u32 kept = plog_write_index < PLOG_RING_SIZE ? plog_write_index : PLOG_RING_SIZE;
    const u32 oldest = plog_write_index - kept;
    if (lost != nullptr && plog_write_index > PLOG_RING_SIZE - 1) {
        const PlogEntry& o = plog_ring[oldest & (PLOG_RING_SIZE - 1)];
        const bool later = static_cast<i32>(o.frame - frame) >= 0;
        *lost = (later || (o.frame == frame - 1 && o.line > 224)) ? 1 : 0;
    }
    i32 n = 0;
    // Scans oldest to newest and stops when out is full, so a full result holds the earliest
    // matching writes.
    for (u32 k = 0; k < kept && n < capacity; ++k) {
        const PlogEntry& e = plog_ring[(oldest + k) & (PLOG_RING_SIZE - 1)];
        if (!plog_entry_in_frame(e, frame)) continue;
        out[n] = e;
        // Writes carried over from frame F - 1 come back as frame F, line -1: before the frame's
        // first line.
        if (e.frame != frame) {
            out[n].frame = frame;
            out[n].line = -1;
        }
        ++n;
    }
    return n;
}

// ---- Frame recorder ----

static i16 plog_rebase_line(i32 line) {
    // Rebases so a recorded frame starts at V-blank and its lines rise in order: 225 becomes 0,
    // 261 becomes 36, 0 becomes 37 and 224 becomes 261. plog_rec_replay_to_line relies on this
    // order to stop at the first later entry.
    return static_cast<i16>(line <= 224 ? line + 37 : line - 225);
}

// Snapshots the state a slot's writes start from. The register block is copied first because
// ppu_regs_io takes a non-const reference while ppu is const. HDMAEN is 0 without a machine. Only
// count and dropped are reset; old entries stay but lie past count.
static void plog_slot_start(PlogSlot& slot, const PpuState* ppu) {
    PpuRegs regs = ppu->regs;
    SnapCursor cur = snap_cursor_save(slot.base_regs, sizeof slot.base_regs);
    ppu_regs_io(regs, &cur);
    slot.base_latches[0] = ppu->bgofs_latch;
    slot.base_latches[1] = ppu->bghofs_latch;
    slot.base_latches[2] = ppu->m7_latch;
    slot.base_latches[3] = ppu_machine_hdmaen != nullptr ? *ppu_machine_hdmaen : 0;
    slot.count = 0;
    slot.dropped = 0;
}

// The first arm starts slot 0 from ppu; arming again while armed keeps both slots and only ends
// any replay.
void plog_rec_arm(const PpuState* ppu) {
    PlogRecorder& r = plog_recorder;
    if (!r.armed) {
        r.armed = 1;
        r.recording = 0;
        r.have_completed = 0;
        plog_slot_start(r.slots[0], ppu);
    }
    r.replaying = 0;
}

// Keeps HDMAEN and $2100-$2133 except the data and address ports ($2104, $2115-$2119, $2121,
// $2122), whose effect lands in the memories and port state rather than in the register block a
// slot starts from.
static bool plog_rec_wanted(u16 reg) {
    if (reg == 0x420C) return true;
    if (reg < 0x2100 || reg > 0x2133) return false;
    switch (reg) {
        case 0x2104: case 0x2115: case 0x2116: case 0x2117: case 0x2118: case 0x2119: case 0x2121:
        case 0x2122: return false;
        default: return true;
    }
}

void plog_rec_write(u16 reg, i32 line, u8 value) {
    PlogRecorder& r = plog_recorder;
    // Writes made by the replay itself (writer PPU_WRITER_REPLAY) or while replaying are skipped,
    // so a replayed frame is not recorded over itself.
    if (!r.armed || r.replaying || ppu_clock.writer == PPU_WRITER_REPLAY || !plog_rec_wanted(reg)) return;
    PlogSlot& slot = r.slots[r.recording];
    // A full slot keeps its first 4096 entries; dropped counts the rest.
    if (slot.count >= PLOG_SLOT_ENTRIES) {
        ++slot.dropped;
        return;
    }
    slot.entries[slot.count++] = PlogSlotEntry{plog_rebase_line(line), reg, value, 0};
}

// At a frame's end the slot just filled becomes the completed one and the other starts recording
// from the PPU's state now, so its base is where the completed frame ended.
void plog_rec_end_frame() {
    PlogRecorder& r = plog_recorder;
    if (ppu_current == nullptr || !r.armed) return;
    r.replaying = 0;
    r.have_completed = 1;
    r.recording ^= 1;
    plog_slot_start(r.slots[r.recording], ppu_current);
}

void plog_rec_disarm() {
    PlogRecorder& r = plog_recorder;
    r.armed = r.have_completed = r.replaying = r.pending_hdmaen_flag = 0;
    r.replay_slot = nullptr;
}

// Replays the completed frame when there is one, else the frame being recorded. The OAM port is
// saved because replayed $2102/$2103 writes move it; plog_rec_replay_end puts it back. The base
// HDMAEN byte is not applied here.
void plog_rec_replay_begin(PpuState* ppu) {
    PlogRecorder& r = plog_recorder;
    if (!r.armed) return;
    r.replay_slot = &r.slots[r.have_completed ? r.recording ^ 1 : r.recording];
    r.replay_pos = 0;
    r.pending_hdmaen_flag = 0;
    r.replaying = 1;
    r.saved_oam_port[0] = ppu->oam_addr;
    r.saved_oam_port[1] = ppu->oam_high;
    r.saved_oam_port[2] = ppu->oam_flip;
    r.saved_oam_port[3] = ppu->oam_latch;
    SnapCursor cur = snap_cursor_load(r.replay_slot->base_regs, sizeof r.replay_slot->base_regs);
    ppu_regs_io(ppu->regs, &cur);
    ppu->bgofs_latch = r.replay_slot->base_latches[0];
    ppu->bghofs_latch = r.replay_slot->base_latches[1];
    ppu->m7_latch = r.replay_slot->base_latches[2];
}

// Marking the write as the replay's keeps it out of the recorder; the register log still takes it,
// with writer 3.
static void plog_replay_write(PpuState* ppu, u16 reg, u8 value) {
    const u8 saved = ppu_clock.writer;
    ppu_clock.writer = PPU_WRITER_REPLAY;
    ppu_write_reg(ppu, static_cast<u8>(reg & 0xFF), value);
    ppu_clock.writer = saved;
}

i32 plog_rec_replay_to_line(PpuState* ppu, i32 line) {
    PlogRecorder& r = plog_recorder;
    if (!r.armed || r.replay_slot == nullptr) return 0;
    if (line < 0) return r.replay_pos;
    const i16 until = plog_rebase_line(line);
    const PlogSlot& slot = *r.replay_slot;
    const i32 count = slot.count < PLOG_SLOT_ENTRIES ? slot.count : PLOG_SLOT_ENTRIES;
    while (r.replay_pos < count && slot.entries[r.replay_pos].line <= until) {
        const PlogSlotEntry& e = slot.entries[r.replay_pos++];
        if (e.reg == 0x420C) {
            r.pending_hdmaen = e.value;
            r.pending_hdmaen_flag = 1;
        } else {
            plog_replay_write(ppu, e.reg, e.value);
        }
    }
    return r.replay_pos;
}

// Hands out the held HDMAEN byte once; returns 0 when none is pending.
i32 plog_rec_take_hdmaen(u8* out) {
    PlogRecorder& r = plog_recorder;
    if (!r.pending_hdmaen_flag) return 0;
    if (out != nullptr) *out = r.pending_hdmaen;
    r.pending_hdmaen_flag = 0;
    return 1;
}

// After replaying the completed frame, re-applies the frame being recorded (without HDMAEN) so the
// registers end as the live frame left them; with no completed frame the recording slot was the
// one replayed. The OAM port is restored last since those writes can move it.
void plog_rec_replay_end(PpuState* ppu) {
    PlogRecorder& r = plog_recorder;
    if (!r.armed || !r.replaying) return;
    r.replaying = 0;
    if (r.have_completed) {
        const PlogSlot& rec = r.slots[r.recording];
        const i32 count = rec.count < PLOG_SLOT_ENTRIES ? rec.count : PLOG_SLOT_ENTRIES;
        for (i32 k = 0; k < count; ++k)
            if (rec.entries[k].reg != 0x420C) plog_replay_write(ppu, rec.entries[k].reg, rec.entries[k].value);
    }
    ppu->oam_addr = r.saved_oam_port[0];
    ppu->oam_high = r.saved_oam_port[1] ? 1 : 0;
    ppu->oam_flip = r.saved_oam_port[2] ? 1 : 0;
    ppu->oam_latch = r.saved_oam_port[3];
}

// A null observer turns the VRAM write callback off.
void ppu_set_vram_observer(PpuVramObserver fn) {
    plog_vram_observer = fn;
}

PpuVramObserver ppu_vram_observer() {
    return plog_vram_observer;
}

// ---- JSON ----
// Every writer takes the room it may fill (size, including the terminator) and returns the characters
// it wrote; the text is cut where the room ends and always terminated.

i32 plog_snprintf(char* buffer, i32 size, const char* format, ...) {
    // vsnprintf returns the length it wanted; clamping to size - 1 keeps buffer + n inside the
    // buffer: size 10 with 25 characters of text writes 9 plus the terminator and returns 9. An
    // encoding error leaves an empty string and returns 0.
    if (buffer == nullptr || size <= 0) return 0;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, static_cast<size_t>(size), format, args);
    va_end(args);
    if (n < 0) {
        buffer[0] = '\0';
        return 0;
    }
    return n < size ? n : size - 1;
}

i32 plog_json_entry(char* buffer, i32 size, const PlogSlotEntry* e, bool first) {
    // Undoes plog_rebase_line so the text shows real lines: 0 becomes 225, 40 becomes 3.
    const u32 line = e->line < 37 ? static_cast<u32>(e->line + 225) : static_cast<u32>(e->line - 37);
    return plog_snprintf(buffer, size, "%s{\"l\":%u,\"r\":\"0x%04X\",\"v\":\"0x%02X\"}", first ? "" : ",",
                         line, e->reg, e->value);
}

i32 plog_json_slot(char* buffer, i32 size, const char* name, const PlogSlot* slot) {
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = '\0';
    // Decodes the slot's saved block to print a few of its fields.
    PpuRegs base{};
    SnapCursor cur = snap_cursor_load(slot->base_regs, sizeof slot->base_regs);
    ppu_regs_io(base, &cur);
    i32 n = plog_snprintf(buffer, size,
                          "\"%s\":{\"count\":%d,\"dropped\":%u,\"base\":{\"inidisp\":\"0x%02X\",\"tm\":\"0x%02X\","
                          "\"tmw\":\"0x%02X\",\"cgadsub\":\"0x%02X\",\"bg1h\":%u,\"bg1v\":%u},\"entries\":[",
                          name, slot->count, slot->dropped, base.inidisp, base.tm, base.tmw, base.cgadsub,
                          base.bg_hofs[0], base.bg_vofs[0]);
    // count is clamped to 0..4096 for the loop; the text still shows the stored count.
    const i32 count = slot->count < 0 ? 0 : (slot->count < PLOG_SLOT_ENTRIES ? slot->count : PLOG_SLOT_ENTRIES);
    // Entries stop once fewer than 64 characters remain, which leaves room for a whole entry and
    // the closing "]}".
    for (i32 k = 0; k < count && n < size - 64; ++k)
        n += plog_json_entry(buffer + n, size - n, &slot->entries[k], k == 0);
    n += plog_snprintf(buffer + n, size - n, "]}");
    return n;
}

i32 plog_json_status(char* buffer, i32 size) {
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = '\0';
    const PlogRecorder& r = plog_recorder;
    i32 n = plog_snprintf(buffer, size, "{\"armed\":%d,\"have_completed\":%d,", r.armed, r.have_completed);
    // With fewer than 264 characters left it stops after the two flags.
    if (size - n < 264) return n;
    // The completed slot gets half the remaining room less 8, the recording slot what is left less
    // 2, keeping space for the separator and closing brace: size 10000 with n = 30 gives the first
    // (9970 - 8) / 2 = 4981.
    n += plog_json_slot(buffer + n, (size - n - 8) / 2, "completed", &r.slots[r.recording ^ 1]);
    n += plog_snprintf(buffer + n, size - n, ",");
    n += plog_json_slot(buffer + n, size - n - 2, "recording", &r.slots[r.recording]);
    n += plog_snprintf(buffer + n, size - n, "}");
    return n;
}
