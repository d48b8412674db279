// Map scrolling and the camera (bank $80).
//
// The VRAM ring. The field background's tile map at VRAM word $6000 is 64 x 64 entries made of four
// 32 x 32 screens ($6000 top left, $6400 top right, $6800 bottom left, $6C00 bottom right). A map can
// be up to 128 x 128 tiles, so the tile map is a ring holding the 64 columns and 64 rows around the
// camera: ring column k is VRAM offset k (k < 32) or $400 + k - 32; ring row r is offset 32 * r
// (r < 32) or $800 + 32 * (r - 32). The whole map's tile map lies in work RAM (w_bg_map_image,
// 16-bit entries, rows of w_scroll_row_bytes); each time the camera crosses an 8-pixel boundary one
// new row or column is copied from there into two 64-byte strips (w_strip_a, w_strip_b) and queued
// for the next V-blank on DMA channels 0 and 1. Map column or row m of the window lands at ring
// position m mod 64.
//
// The streaming position: w_scroll_map_col (2 x the origin's map column C), w_scroll_map_row (the
// image offset of the origin's row R), w_scroll_vram_col and w_scroll_vram_row (the ring's free
// column and row, C - 16 and R - 16 mod 64); the ring holds columns C - 15 to C + 47 and rows R - 15
// to R + 47. w_scroll_acc_x and w_scroll_acc_y hold the camera's position within its tile.
//
// Streaming runs only on maps with w_state_flags bit 0; elsewhere the steps only move the BG1
// scroll shadows.
//
// The camera (w_camera_x, w_camera_y) is the map pixel at the screen's top-left corner. Away from
// its limits (w_camera_min_x, ..._max_y) it keeps the player at screen (128, 128); within 128 pixels
// of a limit it stays on the limit and the player moves on the screen. BG1 follows it through the
// scroll steps, BG2 through scroll_camera_follow in a way chosen by the map.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u16 SCROLL_RING_VRAM = 0x6000;  // VRAM word address of the ring

// ---- Scroll steps (scroll_step.cpp) --------------------------------------------------------------

// One scroll step after a move of w_move_step pixels: writes the axis's BG1 shadow from the camera
// and, on streaming maps, draws a row or column when the camera crossed an 8-pixel boundary.
void scroll_step_down(u8* wram, CpuRegs* cpu);
void scroll_step_up(u8* wram, CpuRegs* cpu);
void scroll_step_right(u8* wram, CpuRegs* cpu);
void scroll_step_left(u8* wram, CpuRegs* cpu);

// The first half of a step: the BG1 shadow at `shadow` = the camera word at DP `camera`; a = 0 when
// the camera sits on its limit (DP `lo` or DP `hi`), else a = w_state_flags bit 0. On the way the
// step may be lowered: to the camera coordinate for a forward step, to hi - camera for a backward
// one, when that is smaller.
void scroll_edge_check(u8* wram, CpuRegs* cpu, u8 camera, u32 shadow, u8 lo, u8 hi, bool forward);

// ---- Rows and columns (scroll_draw.cpp) ----------------------------------------------------------

// Build and queue the row entering below (R + 48) or above (R - 16), or the column entering at the
// right (C + 48) or left (C - 16), and move the streaming position by one.
void scroll_draw_row_down(u8* wram, CpuRegs* cpu);
void scroll_draw_row_up(u8* wram, CpuRegs* cpu);
void scroll_draw_col_right(u8* wram, CpuRegs* cpu);
void scroll_draw_col_left(u8* wram, CpuRegs* cpu);

// ---- Strips (scroll_strip.cpp) -------------------------------------------------------------------

// The strip builder's offsets (DP $7E, $80, $82, $84) for a row, from w_scroll_map_col.
void scroll_row_ptrs_setup(u8* wram, CpuRegs* cpu);
// The same for a column, from w_scroll_map_row.
void scroll_col_ptrs_setup(u8* wram, CpuRegs* cpu);
// DP $7E = a, DP $80 = b's low byte (high byte 0), DP $82 = c, DP $84 = d's low byte.
void scroll_strip_ptrs_set(u8* wram, CpuRegs* cpu, u16 a, u16 b, u16 c, u16 d);
// Fills both strips, 32 entries each, from the sources DP $72-$74 + DP $7E and DP $75-$77 + DP $82;
// each source advances `t` bytes an entry, and `u` more when its strip offset wraps at 64.
void scroll_build_strip(u8* wram, CpuRegs* cpu, u16 t, u16 u);
// Queues w_strip_a to ring offset `offset` on channel 0 and w_strip_b to `offset` + `distance` on
// channel 1, 64 bytes each, with `vmain`.
void scroll_queue_strip(u8* wram, CpuRegs* cpu, u16 offset, u16 distance, u8 vmain);

// ---- Camera (camera.cpp) -------------------------------------------------------------------------

// The camera and the player's screen position from the player's map position, each axis held
// within its limits; at a limit the axis's scroll accumulator becomes 0 (low) or 8 (high).
void scroll_camera_place(u8* wram, CpuRegs* cpu);
// After a move: the BG2 scroll shadows follow the camera as the map asks (not at all, together,
// at half speed vertically, or drifting).
void scroll_camera_follow(u8* wram, CpuRegs* cpu);
// w_bg2_scroll_x/y = w_camera_x/y.
void scroll_bg2_to_camera(u8* wram, CpuRegs* cpu);
// Frame task 9: while w_shake_timer runs, the camera and the BG1 shadows move by the shake steps.
void scroll_shake_tick(u8* wram, CpuRegs* cpu);
// Walks the player coordinate at DP `coord` by w_move_step towards the word at `target`, placing
// the camera, running `step` and sending the queue after each move; ends once the coordinate has
// reached or passed the target (or no longer moves).
void scroll_run_to_entry(u8* wram, CpuRegs* cpu, u8 coord, u32 target, RcRoutine step);
