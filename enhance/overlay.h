// The one list of overlay sprites that the layer hands the picture processor each frame. The title
// OPTIONS entry and the swaying crops add their records to it in enh_frame, and the list is handed
// over once at the end, so that neither replaces the other's.
#pragma once

#include "base/types.h"
#include "ppu/ppu.h"

constexpr u32 OVERLAY_MAX = 8;

// Starts this frame's list empty.
void overlay_begin();
// Adds one record; false when the list is full.
bool overlay_add(const PpuOverlay& o);
// Hands this frame's list to the picture processor; once the list is empty, a null list (only the
// first time, so that a frame without overlays leaves the picture processor alone).
void overlay_commit(PpuState* ppu);
// Takes the list off the picture processor (enh_reset).
void overlay_clear(PpuState* ppu);
void overlay_globals_reset();
