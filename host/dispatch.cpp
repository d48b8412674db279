// The dispatch loop over the game's top-level routines.
#include <cstdio>
#include <cstdlib>

#include "base/hooks.h"
#include "enhance/enh.h"
#include "game/engine/frame.h"
#include "host/rom/rom_load.h"
#include "host/rom/state_file.h"
#include "host/runtime.h"
#include "machine/snap.h"
#include "machine/wram.h"

// Before a run of the in-game frame loop: the wife's morning, a pending save, the endless snapshot.
static void host_before_frame_loop() {
    if (host_enhancements_on) {
        wife_drive(mach_wram, &host_cpu);
        pause_before_frame_loop(mach_wram, host_cpu);
    }
    // Cleared before the write, so the request is carried out once, here at the start of the frame
    // loop, where the frame hook lets save requests through.
    if (host_save_slot_request != 0) {
        const i32 slot = host_save_slot_request;
        host_save_slot_request = 0;
        state_file_write(slot, &host_cpu);
    }
    if (!host_enhancements_on || !endless_want_snapshot()) return;
    // Allocated once at the snapshot size and reused. If malloc fails, the size stays 0 and the
    // return below skips the snapshot this time, so the next entry tries again.
    if (host_endless_snapshot.data == nullptr) {
        const u64 size = snap_size();
        host_endless_snapshot.data = static_cast<u8*>(std::malloc(size));
        host_endless_snapshot.size = host_endless_snapshot.data != nullptr ? size : 0;
    }
    if (host_endless_snapshot.data == nullptr) return;
    host_endless_snapshot.valid = snap_save(host_endless_snapshot.data, host_endless_snapshot.size) ? 1 : 0;
    // The registers go with the memory image; frame_endless_rewind hands both to the rewind jump.
    host_endless_snapshot.regs = host_cpu;
    endless_set_have_snapshot(host_endless_snapshot.valid != 0);
}

int host_dispatch() {
    for (;;) {
        const u32 address = frame_next_address;
        const EntryPoint* entry = address != 0 ? frame_entry_find(address) : nullptr;
        if (entry == nullptr || entry->routine == nullptr) {
            std::fprintf(stderr, "native: the game went to $%06X, which this build does not know\n", address);
            return rom_sram_write_last() ? HOST_EXIT_UNKNOWN_ENTRY : HOST_EXIT_SAVE_LOST;
        }
        host_current_entry = address;
        if (address == HOST_ENTRY_FRAME_LOOP) host_before_frame_loop();
        // Cleared before the call, so a routine that returns without naming its successor leaves
        // 0, which the next pass reports as $000000 before ending.
        frame_next_address = 0;
        entry->routine(mach_wram, &host_cpu);
    }
}
