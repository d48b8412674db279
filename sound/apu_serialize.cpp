// The sound unit's part of the machine state: its own block, then the DSP's, then the sound CPU's.
// The queue, its indices, `clock` and the time base are not part of it.
#include "sound/apu.h"

#include "snap/cursor.h"
#include "sound/dsp.h"
#include "sound/spc.h"

void apu_serialize(ApuState* apu, SnapCursor* cur) {
    snap_bytes(cur, apu->ram, sizeof apu->ram);
    snap_u8(cur, apu->ipl_visible);
    snap_u8(cur, apu->dsp_addr);
    snap_pad(cur, 2);
    snap_u32(cur, apu->cycle);
    snap_bytes(cur, apu->in_ports, sizeof apu->in_ports);
    snap_bytes(cur, apu->f8_f9, sizeof apu->f8_f9);
    snap_bytes(cur, apu->out_ports, sizeof apu->out_ports);
    for (ApuTimer& t : apu->timers) {
        snap_u8(cur, t.divider);
        snap_u8(cur, t.counter);
        snap_u8(cur, t.target);
        snap_u8(cur, t.output);
        snap_u8(cur, t.enabled);
    }
    snap_u8(cur, apu->cycles_left);
    snap_pad(cur, 6);
    if (cur->loading) {
        // Flags and 4-bit values come back in their ranges whatever the buffer held.
        apu->ipl_visible = apu->ipl_visible != 0;
        for (ApuTimer& t : apu->timers) {
            t.output &= 15;
            t.enabled = t.enabled != 0;
        }
    }
    dsp_serialize(apu->dsp, cur);
    spc_serialize(apu->spc, cur);
}
