// The stand-in cartridge: a 2 MiB LoROM image that holds what the game's boot path reads from a
// cartridge, so that the game's reset runs to its end on the real machine without the player's ROM.
// Later parts of the game add their tables to it scene by scene.
//
// What it holds:
//   - the internal title "STANDIN TEST" with a LoROM header (8 KB battery RAM) and its checksum;
//   - at $AD:8000 a small sound program of our own (hand-assembled SPC700 code, loaded to audio RAM
//     $0500 by the game's boot-ROM upload) that answers the game's sound-port protocol;
//   - no reset sample blocks ($83:92B1-$92BA all 0) and the 1,010-byte table at $B2:D120;
//   - the DMA channel-bit table at $80:8B3C, the PPU set-up table at $80:8B44 and the fill bytes at
//     $80:8424 and $80:8426.
//
// The sound program. It first clears its port 0 (no music, no effect playing), then serves triples
// forever: it shows 1 (ready) on port 3, waits for the game's 2, reads the triple from ports 0-2,
// answers on port 3 and waits until the game clears its port 3 again. A command triple is answered
// with 4; commands 2 and 3 are followed by three header triples (4 each), commands 1, 2, 3 and 5 by a
// count triple (4) and that many data triples (0 each), commands 4, 8, 9, 10 and 11 by one
// parameter triple (8); other commands stand alone. It keeps a log in its direct page (below) and
// stores the bytes of each upload's data triples from $2000 on. Port 0 never shows music playing,
// but each start of a track (command 8) sounds a short tone on voice 0, so that a track asked for is
// heard.
#pragma once

#include <span>

#include "base/types.h"
#include "tests/support/rom_builder.h"

constexpr const char* STANDIN_TITLE = "STANDIN TEST";

// Audio-RAM places of the sound program.
constexpr u16 STANDIN_SPC_ORIGIN = 0x0500;
constexpr u16 STANDIN_SPC_LAST_COMMAND = 0x0010;   // u8
constexpr u16 STANDIN_SPC_COMMANDS = 0x0011;       // u8: commands taken
constexpr u16 STANDIN_SPC_LAST_PARAM = 0x0012;     // u8: first byte of the last parameter triple
constexpr u16 STANDIN_SPC_GROUPS_LEFT = 0x0013;    // u16: data triples still to come
constexpr u16 STANDIN_SPC_DATA_PTR = 0x0015;       // u16: where the next data triple goes
constexpr u16 STANDIN_SPC_DATA_TRIPLES = 0x0017;   // u16: data triples taken since start
constexpr u16 STANDIN_SPC_DATA_BUFFER = 0x2000;    // each upload's data from here on

// The sound program's bytes (loaded at STANDIN_SPC_ORIGIN).
std::span<const u8> standin_sound_program();
// Byte i of the table sent with command 1 at reset.
u8 standin_table_byte(u32 i);
// The whole image.
RomBuilder standin_rom_build();
// Writes the header checksum and its complement over the image as it stands.
void standin_rom_checksum(RomBuilder& rom);
