/*
 * Defines the process-wide work RAM array, aligned to 64 bytes.
 */
#include "machine/wram.h"

alignas(64) u8 mach_wram[MACH_WRAM_SIZE];
