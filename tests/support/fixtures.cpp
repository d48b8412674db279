/*
 * Runs MachineTest's setup and teardown. Process state is reset on both sides of each test, and
 * start_machine rebuilds the CPU registers before starting the machine over rom and sram.
 */
#include "tests/support/fixtures.h"

void MachineTest::SetUp() {
    test_reset_process_state();
    machine = start_machine();
    ASSERT_NE(machine, nullptr);
}

void MachineTest::TearDown() {
    test_reset_process_state();
}

Machine* MachineTest::start_machine() {
    cpu = CpuRegs{};
    cpu.s = 0x1EFC;
    cpu.p = 0x34;
    machine = test_machine_start(rom, sram.data(), static_cast<u32>(sram.size()));
    return machine;
}
