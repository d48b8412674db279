// The per-frame hook: the host's work for one frame of the game. The game's NMI entry calls it
// through host_frame_hook_ptr whenever the game waits for vertical blank, and host_apu_wait_hook
// calls it when the game busy-waits on the sound ports. In one call it renders the frame, runs the
// sound unit and queues the sound, takes the window's events and hot keys, maps input to the
// joypad, presents the picture, runs the test hooks and the script, passes the joypad through the
// enhancement layer and latches it, keeps battery RAM on disk, runs the modal menus, handles
// save-state requests and paces to the next frame.
#pragma once

#include "base/types.h"
#include "host/runtime.h"

extern u64 host_frame_count;     // frames emulated since start; never reset
extern u16 host_held_mask;       // joypad bits held when a menu closed, masked until released
extern u8 host_menu_open;        // a modal loop runs
extern i32 host_kept_width;      // width of host_kept_frame
// The pictures, sized once for the widest frame (rows of host_frame_width pixels).
extern u32 host_game_frame[HOST_FRAME_WIDTH_MAX * HOST_FRAME_HEIGHT];   // the PPU's picture
extern u32 host_menu_frame[HOST_FRAME_WIDTH_MAX * HOST_FRAME_HEIGHT];   // a menu, or a marked copy
extern u32 host_kept_frame[HOST_FRAME_WIDTH_MAX * HOST_FRAME_HEIGHT];   // the game behind a menu

// One frame. May not return (a HostJump or host_exit).
void host_frame_hook(u8* wram);
// The bus's sound-wait hook: a whole frame (through the game's NMI entry when NMI is enabled)
// while the game polls the sound ports. A call made while the frame hook is already running does
// nothing.
void host_apu_wait_hook();

// Puts the frame count, the masks and the pictures back to their start.
void frame_hook_globals_reset();
