// Fuzz target: the stand-in cartridge with changed data, played. The input's bytes are laid over the
// cartridge's data (its header excepted: the image must still be taken for the game), then the game
// is reset and played on the real machine along the whole route of tests/fuzz/standin_route.h. A
// stalled frame shows as a run past the fuzzer's time limit for one input (-timeout); the play's
// watchdog ends an entry that keeps drawing frames without returning.
//
// The cartridge's data are the stretches of the image that hold anything: runs of non-zero bytes
// with their gaps of up to DATA_GAP zero bytes, counted one after the other. Input: records of
// [offset u24, little-endian, taken modulo the data's size][length u8][bytes], each laid from the
// offset on through the data's stretches.
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/engine/wram_map.h"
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

constexpr u32 DATA_GAP = 64;
constexpr u32 HEADER_FIRST = 0x7FB0, HEADER_LAST = 0x7FFF;  // the LoROM header and the vectors

struct Stretch {
    u32 at, size;
};

struct Fixture {
    RomBuilder original;
    RomBuilder rom;                // the image played, the original with the input laid over it
    std::vector<Stretch> data;     // the data's stretches in image order
    u32 data_size;
    std::array<u8, 8192> sram;
    CpuRegs cpu;
};

Fixture* fixture() {
    static Fixture* f = [] {
        auto* f = new Fixture{};
        f->original = standin_rom_build();
        standin_rom_add_world(f->original);
        standin_rom_add_front_end(f->original);
        standin_rom_checksum(f->original);
        f->rom = f->original;
        // The route holds on the cartridge as it is.
        if (test_machine_start(f->rom, f->sram.data(), static_cast<u32>(f->sram.size())) == nullptr) std::abort();
        standin_play_attach(&f->cpu);
        if (!standin_route_play(true)) std::abort();
        standin_play_detach();
        const std::vector<u8>& image = f->original.image;
        const u32 size = static_cast<u32>(image.size());
        for (u32 i = 0; i < size; ++i) {
            if (image[i] == 0 || (i >= HEADER_FIRST && i <= HEADER_LAST)) continue;
            if (!f->data.empty() && i - (f->data.back().at + f->data.back().size) <= DATA_GAP &&
                (f->data.back().at > HEADER_LAST || i < HEADER_FIRST))
                f->data.back().size = i + 1 - f->data.back().at;
            else
                f->data.push_back(Stretch{i, 1});
        }
        for (const Stretch& s : f->data) f->data_size += s.size;
        if (f->data_size == 0) std::abort();
        return f;
    }();
    return f;
}

// The image offset of byte `n` of the data.
u32 data_offset(const Fixture* f, u32 n) {
    for (const Stretch& s : f->data) {
        if (n < s.size) return s.at + n;
        n -= s.size;
    }
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    Fixture* f = fixture();
    std::memcpy(f->rom.image.data(), f->original.image.data(), f->rom.image.size());
    for (size_t i = 0; i + 4 <= size;) {
        const u32 at = data[i] | data[i + 1] << 8 | static_cast<u32>(data[i + 2]) << 16;
        const u32 len = data[i + 3];
        i += 4;
        for (u32 k = 0; k < len && i < size; ++k, ++i)
            f->rom.image[data_offset(f, (at + k) % f->data_size)] = data[i];
    }

    f->sram.fill(0);
    if (test_machine_start(f->rom, f->sram.data(), static_cast<u32>(f->sram.size())) == nullptr) std::abort();
    standin_play_attach(&f->cpu);
    standin_route_play(true);
    standin_play_detach();
    return 0;
}
