// The sound unit's process-wide state: the audio statistics block with the frame count the machine
// handed it, and the sound CPU's trace switch. Everything else of the unit lives in its records.
#include "sound/apu.h"
#include "sound/astat_internal.h"
#include "sound/spc.h"

void sound_reset_process_state() {
    astat_reset();
    astat_machine.frame = 0;
    spc_trace_reset();
}
