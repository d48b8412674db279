/*
 * Creates the machine on the first call and afterwards resets it in place over the new ROM,
 * zeroing its timing counters. Either way, the bus's battery RAM is then pointed at the caller's
 * buffer.
 */
#include "tests/support/machine_start.h"

#include "machine/bus.h"
#include "machine/machine.h"

Machine* test_machine_start(const RomBuilder& rom, u8* sram, u32 sram_size) {
    const auto size = static_cast<i32>(rom.image.size());
    if (mach_current == nullptr) {
        if (!mach_create(rom.image.data(), size, sram, static_cast<i32>(sram_size))) return nullptr;
    } else {
        mach_reset(rom.image.data(), size);
        mach_current->htime = mach_current->vtime = 0;
        mach_current->v_line = 0;
        mach_hand_counters(mach_current);
    }
    bus_sram = sram;
    // A null buffer forces the size to 0, whatever size is passed.
    bus_sram_size = sram != nullptr ? sram_size : 0;
    return mach_current;
}
