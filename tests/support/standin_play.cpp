/*
 * Drives the game on the emulated machine frame by frame. Each frame, the frame hook draws the
 * picture, advances the sound unit to a running cycle target, hands over the pad word and runs a
 * test's step. Once frames pass frame_limit, the hook longjmps back to the setjmp of whichever run
 * or call is active, and that run or call returns false. Attach must come before any run, and the
 * reset before a new game.
 */
#include "tests/support/standin_play.h"

#include "base/hooks.h"
#include "game/engine/boot.h"
#include "game/engine/frame.h"
#include "game/engine/nmi.h"
#include "game/engine/wram_map.h"
#include "game/flow/title.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "machine/snap.h"
#include "machine/wram.h"

StandinPlay standin_play;

namespace {

// About 17039.2 sound-unit cycles per frame (1024000 / 60.0988); it is kept as a double so the
// fractions accumulate in apu_target instead of being lost.
constexpr double PLAY_APU_CYCLES_PER_FRAME = 1024000.0 / 60.0988;

void play_frame(u8*) {
    StandinPlay& p = standin_play;
    mach_run_frame(p.picture, STANDIN_PLAY_WIDTH, 0, 0);
    ++p.frames;
    p.apu_target += PLAY_APU_CYCLES_PER_FRAME;
    bus_apu_run_to(static_cast<u64>(p.apu_target));
    bus_set_joypads(p.pad, 0);
    if (p.per_frame != nullptr) p.per_frame(p.frames);
    if (p.frames > p.frame_limit) std::longjmp(p.watchdog, 1);
}

// A wait on the sound ports: the NMI when it is on (the game's frame), else a frame of the host.
void play_apu_wait() {
    if (bus_nmi_enabled()) {
        // The registers are saved and put back so that the NMI's run leaves the interrupted
        // routine's state untouched.
        const CpuRegs saved = *standin_play.cpu;
        nmi_enter(mach_wram, standin_play.cpu, 0, standin_play.cpu->p);
        *standin_play.cpu = saved;
    } else {
        play_frame(mach_wram);
    }
}

}  // namespace

void standin_play_attach(CpuRegs* cpu) {
    standin_play.frames = 0;
    standin_play.frame_limit = STANDIN_PLAY_WATCHDOG_FRAMES;
    standin_play.pad = 0;
    standin_play.apu_target = 0.0;
    standin_play.cpu = cpu;
    standin_play.per_frame = nullptr;
    host_frame_hook_ptr = play_frame;
    bus_apu_wait_hook = play_apu_wait;
}

void standin_play_detach() {
    host_frame_hook_ptr = nullptr;
    bus_apu_wait_hook = nullptr;
}

bool standin_play_run(u8* wram, u32 frames, u16 pad) {
    StandinPlay& p = standin_play;
    p.pad = pad;
    const u32 end = p.frames + frames;
    // With 10 frames drawn and a run of 5 frames, end is 15 and the watchdog fires after frame
    // 1015.
    p.frame_limit = end + STANDIN_PLAY_WATCHDOG_FRAMES;
    if (setjmp(p.watchdog) != 0) return false;
    while (p.frames < end) {
        const EntryPoint* e = frame_entry_find(frame_next_address);
        if (e == nullptr || e->routine == nullptr) return false;
        e->routine(wram, p.cpu);
    }
    return true;
}

bool standin_play_call(u8* wram, RcRoutine routine) {
    StandinPlay& p = standin_play;
    p.frame_limit = p.frames + STANDIN_PLAY_WATCHDOG_FRAMES;
    if (setjmp(p.watchdog) != 0) return false;
    routine(wram, p.cpu);
    return true;
}

bool standin_play_reset(u8* wram) {
    StandinPlay& p = standin_play;
    *p.cpu = CpuRegs{};
    p.cpu->s = 0x1EFC;
    p.cpu->p = 0x34;
    frame_next_address = 0;
    if (!standin_play_call(wram, boot_reset)) return false;
    p.cpu->s = static_cast<u16>(w_stack_top);  // the stack's top from then on, as the host sets it
    // The reset counts as good only when boot left the dispatch pointing at the title.
    return frame_next_address == FRAME_TITLE_ADDRESS;
}

bool standin_play_new_game(u8* wram) {
    if (!standin_play_reset(wram)) return false;
    // This skips the title menu by going straight to its new-game entry, then plays 120 frames.
    frame_next_address = TITLE_NEW_GAME_BEGIN_ADDRESS;
    return standin_play_run(wram, 120, 0);
}

u32 standin_play_picture_hash() {
    u32 h = 2166136261u;
    // FNV-1a mixes each pixel's whole 32-bit value in one step, not byte by byte.
    for (u32 px : standin_play.picture) h = (h ^ px) * 16777619u;
    return h;
}

bool standin_play_save(StandinPlayState* out) {
    if (frame_next_address != FRAME_LOOP_ADDRESS) return false;
    // The buffer is sized to snap_size and zero-filled before snap_save writes into it.
    out->machine.assign(snap_size(), 0);
    out->regs = *standin_play.cpu;
    return snap_save(out->machine.data(), out->machine.size());
}

bool standin_play_load(const StandinPlayState& state) {
    if (!snap_load(state.machine.data(), state.machine.size())) return false;
    *standin_play.cpu = state.regs;
    frame_next_address = FRAME_LOOP_ADDRESS;
    return true;
}
