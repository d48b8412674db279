// The process's machine over a synthetic ROM, for tests and benchmarks.
#pragma once

#include "base/types.h"
#include "machine/machine.h"
#include "tests/support/rom_builder.h"

// The process's machine over `rom` (kept alive by the caller) and `sram` (null: no battery RAM).
// The first call creates the machine; later calls reset it, as a restart would.
Machine* test_machine_start(const RomBuilder& rom, u8* sram, u32 sram_size);
