// Test fixtures: a machine over a synthetic ROM, with the process-wide state put back between tests.
#pragma once

#include <array>

#include <gtest/gtest.h>

#include "machine/cpu.h"
#include "machine/machine.h"
#include "machine/wram.h"
#include "tests/support/machine_start.h"
#include "tests/support/process_state.h"
#include "tests/support/rom_builder.h"

// A fresh process state with a machine over a 2 MiB zero ROM (edit `rom` and call start_machine()
// again to change it), 8 KB of battery RAM, and a cleared CpuRegs with the game's stack and status.
class MachineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    Machine* start_machine();

    RomBuilder rom = romb_new();
    std::array<u8, 8192> sram{};
    CpuRegs cpu{};
    u8* wram = mach_wram;
    Machine* machine = nullptr;
};
