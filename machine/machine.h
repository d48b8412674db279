// The machine record: the console model as one piece. It owns the picture processor, the sound unit
// and the DMA controller, and holds the CPU-side registers of the bus.
#pragma once

#include "base/types.h"

struct ApuState;
struct StereoFrame;
struct PpuState;
struct DmaController;
struct CartChip;

struct Machine {
    ApuState* apu;
    PpuState* ppu;
    DmaController* dma;
    CartChip* cart;       // cartridge coprocessor; none for this game
    u32 wram_port_addr;   // work-RAM port address, 17 bits ($2181-$2183)
    u8* wram;
    u16 h_count;          // horizontal counter for the PPU's counter latch; always 0
    u16 v_line;           // 1-224 while a frame is drawn, 225 after it
    u8 hirq_enable;
    u8 virq_enable;
    u8 nmi_enable;
    u16 htime;            // 9 bits
    u16 vtime;            // 9 bits
    u8 autojoy_enable;
    u8 mul_a;
    u16 mul_div_result;
    u16 dividend;
    u16 quotient;
};

// The one machine of the process (null until mach_create).
extern Machine* mach_current;
// Frames drawn since start.
extern u32 mach_frame_count;

// The side columns' choices of the scene on screen, which the frame driver applies while a margin is
// drawn: which backgrounds stay out of the side columns (exclude mask), which are mirrored into them
// (mirror mask), and a range that BG1's horizontal scroll is held within while the frame is drawn.
// The host sets them from the enhancement layer before each frame.
struct MachSideScene {
    u8 exclude;
    u8 mirror;
    u8 clamp;  // 1: hold BG1's horizontal scroll (its low 9 bits) within clamp_lo..clamp_hi
    i32 clamp_lo;
    i32 clamp_hi;
};
// BG3 kept out, nothing mirrored, no clamp.
constexpr MachSideScene MACH_SIDE_SCENE_START = {4, 0, 0, 0, 0};
extern MachSideScene mach_side_scene;

// Attaches the ROM image and battery RAM to the bus and builds the machine with its three parts,
// all reset. False when memory runs out.
bool mach_create(const u8* rom, i32 rom_size, u8* sram, i32 sram_size);
// Restart: new ROM image, work RAM cleared, parts reset, CPU-side registers cleared. Battery RAM,
// htime, vtime, v_line, the frame count and the total sound clock count keep their values.
Machine* mach_reset(const u8* rom, i32 rom_size);

// Hands the frame count, line and horizontal counter to the parts that stamp or latch them (the
// picture processor's clock, the sound statistics); the frame driver does so as it goes.
void mach_hand_counters(const Machine* m);

// Draws one video frame into `pixels` (224 rows of `width` 32-bit pixels, row after row) with the
// widescreen margins `left` and `right`: the frame start of HDMA and the picture processor, lines
// 1-224 each followed by an HDMA step, then the frame count, the NMI flag and a new frame of
// sound-port polling. A width below 256 or above 800 (or no pixels) is refused with a line on
// standard error, and nothing happens.
void mach_run_frame(u32* pixels, i32 width, i32 left, i32 right);

// Runs the sound unit until `apu_total_cycles` reaches `target` (nothing when it is already there).
void bus_apu_run_to(u64 target);
// Sound-unit clocks run since the process started.
u64 bus_apu_total_cycles();
// Takes up to `max` stereo frames from the sound unit's output ring; returns how many.
i32 bus_apu_fetch_samples(StereoFrame* out, i32 max);
// Around the audio statistics' snapshot copies; with one thread there is nothing to lock.
void mach_audio_lock();
void mach_audio_unlock();

// Puts the unit's process-wide values back to their start: the frame count, work RAM, the scratch
// byte, the side-column choices, the bus's values and the DMA's VRAM observer. The machine itself and
// what it handed its parts once stay.
void machine_reset_process_state();
