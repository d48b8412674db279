// Fuzz target: a save state of the stand-in world, played. A new game taken to the field with the
// seeds in hand and the hoe in the backpack (tests/fuzz/standin_route.h) is saved as a state file;
// the input's bytes are laid over the file's CPU register record and over a window of work RAM, the
// file goes through the whole-file check as a loaded state does, and the game then plays a few
// hundred frames from it with the pad pressed as the input says. A state the check refuses is not
// played.
//
// Input: [registers, 16 bytes as in the file][window offset, u24 little-endian, taken modulo the
// size of work RAM][pad seed u8][the window's bytes, laid from the offset on and wrapping within
// work RAM]. A shorter input changes only the bytes it has.
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/engine/frame.h"
#include "game/engine/wram_map.h"
#include "host/rom/crc32.h"
#include "host/rom/state_file.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "machine/wram.h"
#include "tests/support/machine_start.h"
#include "tests/support/standin_front.h"
#include "tests/support/standin_play.h"
#include "tests/support/standin_rom.h"
#include "tests/support/standin_world.h"
#include "tests/fuzz/standin_route.h"

namespace {

constexpr u32 PLAY_FRAMES = 240;   // frames played from each state
constexpr u32 PAD_STEP_FRAMES = 12;  // frames each pad word is held
constexpr u32 REGS_AT = 16;        // the register record's place in the file's header

// What the pad holds, picked step by step from the input's seed: the tools, the talk and the
// menus' buttons, and walking.
constexpr std::array<u16, 12> PADS = {0,       JOY_Y,    JOY_A,    JOY_B,     JOY_X,          JOY_START,
                                      JOY_UP,  JOY_DOWN, JOY_LEFT, JOY_RIGHT, JOY_Y | JOY_UP, JOY_SELECT};

struct Fixture {
    RomBuilder rom;
    std::array<u8, 8192> sram;
    CpuRegs cpu;
    StandinPlayState field;  // the new game on the field
    std::vector<u8> file;   // its state file
    u32 crc;
};

Fixture* fixture() {
    static Fixture* f = [] {
        auto* f = new Fixture{};
        f->rom = standin_rom_build();
        standin_rom_add_world(f->rom);
        standin_rom_add_front_end(f->rom);
        standin_rom_checksum(f->rom);
        if (test_machine_start(f->rom, f->sram.data(), static_cast<u32>(f->sram.size())) == nullptr) std::abort();
        standin_play_attach(&f->cpu);
        if (!standin_route_play(false) || !standin_play_save(&f->field)) std::abort();
        f->crc = crc32_compute(f->rom.image.data(), f->rom.image.size());
        StateFileHeader h{};
        std::memcpy(h.magic, STATE_FILE_MAGIC, sizeof h.magic);
        h.crc32 = f->crc;
        h.payload_size = static_cast<u32>(f->field.machine.size());
        h.regs = f->field.regs;
        f->file.resize(STATE_HEADER_SIZE + f->field.machine.size());
        state_header_encode(&h, f->file.data());
        std::memcpy(f->file.data() + STATE_HEADER_SIZE, f->field.machine.data(), f->field.machine.size());
        return f;
    }();
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    Fixture* f = fixture();
    // The input's registers over the saved ones (the file's header is put back for the next input).
    std::array<u8, 16> saved;
    std::memcpy(saved.data(), f->file.data() + REGS_AT, saved.size());
    for (size_t i = 0; i < saved.size() && i < size; ++i) f->file[REGS_AT + i] = data[i];
    StateFileHeader h{};
    const bool good = state_file_check(f->file.data(), f->file.size(), f->crc, f->field.machine.size(), &h);
    std::memcpy(f->file.data() + REGS_AT, saved.data(), saved.size());
    if (!good) return 0;
    StandinPlayState state{f->field.machine, h.regs};
    if (!standin_play_load(state)) std::abort();

    const u32 offset = size >= 19 ? (data[16] | data[17] << 8 | static_cast<u32>(data[18]) << 16) % MACH_WRAM_SIZE : 0;
    u32 seed = size >= 20 ? data[19] : 0;
    for (size_t i = 20; i < size; ++i) mach_wram[(offset + (i - 20)) % MACH_WRAM_SIZE] = data[i];

    for (u32 frame = 0; frame < PLAY_FRAMES; frame += PAD_STEP_FRAMES) {
        seed = seed * 1103515245u + 12345u;
        if (!standin_play_run(mach_wram, PAD_STEP_FRAMES, PADS[(seed >> 16) % PADS.size()])) break;
    }
    return 0;
}
