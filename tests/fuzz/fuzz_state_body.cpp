// Fuzz target: a save state's body. A state made from a fresh machine gets the input's edits in its
// machine, picture, DMA and sound blocks; behind a valid header it goes through the whole-file
// check and the machine's loader, and a loaded state runs for a frame (picture, DMA and sound).
//
// Input: records of [block u8][offset u24, little-endian, taken modulo the block's size][length
// u8][bytes]; the block byte picks one of the state's parts (modulo their number).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/rom/crc32.h"
#include "host/rom/state_file.h"
#include "machine/dma.h"
#include "machine/machine.h"
#include "machine/snap.h"
#include "ppu/ppu.h"
#include "snap/cursor.h"
#include "sound/apu.h"
#include "sound/dsp.h"
#include "sound/spc.h"

namespace {

// The parts of a machine state, in order: machine block (work RAM and the bus), picture processor,
// DMA, sound unit, S-DSP, SPC700. Their sizes are measured, the machine block's as the rest.
constexpr int BLOCKS = 6;

struct Fixture {
    std::vector<u8> rom;
    u8 sram[8192];
    std::vector<u8> fresh;  // the state of the fresh machine
    u32 crc;
    u64 block_at[BLOCKS];
    u64 block_size[BLOCKS];
};

template <typename Part>
u64 measured(Part part) {
    SnapCursor cur = snap_cursor_measure();
    part(&cur);
    return cur.pos;
}

Fixture* fixture() {
    static Fixture* f = [] {
        auto* f = new Fixture{};
        f->rom.assign(64 * 1024, 0);
        if (!mach_create(f->rom.data(), static_cast<i32>(f->rom.size()), f->sram, sizeof f->sram)) std::abort();
        Machine* m = mach_current;
        const u64 dsp = measured([&](SnapCursor* c) { dsp_serialize(m->apu->dsp, c); });
        const u64 spc = measured([&](SnapCursor* c) { spc_serialize(m->apu->spc, c); });
        const u64 apu = measured([&](SnapCursor* c) { apu_serialize(m->apu, c); });
        f->block_size[1] = measured([&](SnapCursor* c) { ppu_state_io(m->ppu, c); });
        f->block_size[2] = measured([&](SnapCursor* c) { dma_serialize(m->dma, c); });
        f->block_size[3] = apu - dsp - spc;
        f->block_size[4] = dsp;
        f->block_size[5] = spc;
        f->block_size[0] = snap_size() - f->block_size[1] - f->block_size[2] - apu;
        u64 at = 0;
        for (int i = 0; i < BLOCKS; ++i) {
            if (f->block_size[i] == 0) std::abort();
            f->block_at[i] = at;
            at += f->block_size[i];
        }
        f->fresh.resize(snap_size());
        if (!snap_save(f->fresh.data(), f->fresh.size())) std::abort();
        f->crc = crc32_compute(f->rom.data(), f->rom.size());
        return f;
    }();
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    Fixture* f = fixture();
    const u64 body = f->fresh.size();
    static std::vector<u8> file;
    file.assign(STATE_HEADER_SIZE + body, 0);
    StateFileHeader h{};
    std::memcpy(h.magic, STATE_FILE_MAGIC, sizeof h.magic);
    h.crc32 = f->crc;
    h.payload_size = static_cast<u32>(body);
    h.regs.s = 0x1F00;  // the stack's top, as between two runs of the frame loop
    state_header_encode(&h, file.data());
    u8* state = file.data() + STATE_HEADER_SIZE;
    std::memcpy(state, f->fresh.data(), body);

    for (size_t i = 0; i + 5 <= size;) {
        const int block = data[i] % BLOCKS;
        const u64 offset = (data[i + 1] | data[i + 2] << 8 | static_cast<u64>(data[i + 3]) << 16) % f->block_size[block];
        const u64 len = data[i + 4];
        i += 5;
        for (u64 k = 0; k < len && i < size; ++k, ++i) state[f->block_at[block] + (offset + k) % f->block_size[block]] = data[i];
    }

    StateFileHeader read{};
    if (!state_file_check(file.data(), file.size(), f->crc, body, &read)) std::abort();
    if (snap_load(state, body)) {
        static u32 pixels[256 * 224];
        mach_run_frame(pixels, 256, 0, 0);
        bus_apu_run_to(bus_apu_total_cycles() + 17038);
        static StereoFrame samples[4096];
        bus_apu_fetch_samples(samples, 4096);
    }
    // The next input starts from the fresh machine again.
    if (!snap_load(f->fresh.data(), body)) std::abort();
    return 0;
}
