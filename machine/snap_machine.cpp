// The machine state: one walk over the machine, used to measure, save and load it.
#include "machine/bus.h"
#include "machine/dma.h"
#include "machine/machine.h"
#include "machine/snap.h"
#include "machine/wram.h"
#include "ppu/ppu.h"
#include "sound/apu.h"

static void snap_machine_block(Machine* m, SnapCursor* cur) {
    snap_bytes(cur, m->wram, MACH_WRAM_SIZE);
    snap_u32(cur, m->wram_port_addr);
    snap_u8(cur, m->nmi_enable);
    snap_u8(cur, m->hirq_enable);
    snap_u8(cur, m->virq_enable);
    snap_u8(cur, m->autojoy_enable);
    snap_u16(cur, m->htime);
    snap_u16(cur, m->vtime);
    snap_u8(cur, m->mul_a);
    snap_u16(cur, m->mul_div_result);
    snap_u16(cur, m->dividend);
    snap_u16(cur, m->quotient);
    snap_u8(cur, bus_nmi_flag);
    snap_i32(cur, apu_frame_cycles);
    snap_u8(cur, bus_hdmaen);
    // The port address indexes work RAM: a state from a file keeps it to 17 bits.
    if (cur->loading) m->wram_port_addr &= 0x1FFFF;
}

void snap_machine(SnapCursor* cur) {
    Machine* m = mach_current;
    snap_machine_block(m, cur);
    ppu_state_io(m->ppu, cur);
    dma_serialize(m->dma, cur);
    apu_serialize(m->apu, cur);
}

u64 snap_size() {
    SnapCursor cur = snap_cursor_measure();
    snap_machine(&cur);
    return cur.pos;
}

bool snap_save(u8* buffer, u64 capacity) {
    SnapCursor cur = snap_cursor_save(buffer, capacity);
    snap_machine(&cur);
    return !cur.overflow;
}

bool snap_load(const u8* buffer, u64 size) {
    if (buffer == nullptr || size != snap_size()) return false;
    SnapCursor cur = snap_cursor_load(buffer, size);
    snap_machine(&cur);
    return !cur.overflow;
}
