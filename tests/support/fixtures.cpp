#include "tests/support/fixtures.h"

#include <cstring>

#include "base/hooks.h"
#include "enhance/enh.h"
#include "enhance/wsm.h"
#include "game/engine/frame.h"
#include "host/lang.h"
#include "host/runtime.h"
#include "host/mods.h"
#include "host/rom_load.h"
#include "host/rom_info.h"
#include "host/settings.h"
#include "host/state_file.h"
#include "host/status.h"
#include "host/launcher/launcher.h"
#include "host/launcher/ui_canvas.h"
#include "host/touch.h"
#include "machine/bus.h"
#include "machine/dma.h"
#include "machine/rc.h"
#include "machine/sdd1.h"
#include "sound/astat.h"
#include "sound/spc.h"
#include "ppu/plog.h"
#include "ppu/ppu.h"
#include "ppu/ws_deck.h"

void test_reset_process_state() {
    base_hooks_reset();
    host_runtime_reset();
    enh_globals_reset();
    bus_globals_reset();
    dma_globals_reset();
    sdd1_globals_reset();
    wsm_globals_reset();
    frame_reset_globals();
    mach_frame_globals_reset();
    rc_scratch_byte = 0;
    mach_frame_count = 0;
    std::memset(mach_wram, 0, sizeof mach_wram);
    spc_trace_reset();
    cfg_defaults(&host_settings);
    host_set_program_folder("");
    lang_set(nullptr);
    host_status_reset();
    plog_reset_all();
    ws_deck_free_all();
    ppu_layer_mask = 0xFF;
    astat_reset();
    ui_set_target(nullptr, 0, 0);
    touch_reset();
    launcher_reset();
    rom_list_reset();
    rom_load_reset();
    mods_reset();
    state_file_reset();
}

Machine* test_machine_start(const RomBuilder& rom, u8* sram, u32 sram_size) {
    const auto size = static_cast<i32>(rom.image.size());
    if (mach_current == nullptr) {
        if (!mach_create(rom.image.data(), size, sram, static_cast<i32>(sram_size))) return nullptr;
    } else {
        mach_reset(rom.image.data(), size);
        mach_current->htime = mach_current->vtime = 0;
        mach_current->v_line = 0;
    }
    bus_sram = sram;
    bus_sram_size = sram != nullptr ? sram_size : 0;
    return mach_current;
}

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
