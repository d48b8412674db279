// The host runtime: the program's start-up, the dispatch loop over the game's top-level routines,
// the restart point, the orderly end, and the process-wide host state they share.
//
// Start-up reads the options and settings, finds a ROM, opens the window, log and sound, shows the
// launcher until a ROM of the game is loaded, creates the machine, installs the per-frame hook and
// the sound-wait hook, records the restart point and runs the dispatch loop. Everything the game
// does happens inside the routine the dispatch loop called; the host gets control once a frame
// through the per-frame hook (frame_hook.h).
//
// The restart point is a setjmp in host_main; host_jump longjmps back to it. Rule that keeps this
// sound: no function that can be on the call stack between host_main and a host_jump (the dispatch
// loop, the translated routines, the hooks, the menu loops and everything they call) may hold a
// local object with a non-trivial destructor while it calls further down; they use plain records,
// fixed buffers and the C allocator. host_main keeps what must survive a jump in process-wide
// variables, never in its own locals.
#pragma once

#include <cstdio>

#include "base/types.h"
#include "machine/cpu.h"

struct PlatWindow;
struct PlatRenderer;
struct PlatAudio;

constexpr i32 HOST_PATH_MAX = 1024;           // path buffers, terminator included
constexpr i32 HOST_FRAME_WIDTH_MAX = 398;     // widest picture: 256 and two margins of 71
constexpr i32 HOST_FRAME_HEIGHT = 224;
constexpr u32 HOST_ENTRY_FRAME_LOOP = 0x808083;  // the in-game frame loop
constexpr u32 HOST_ENTRY_RESET = 0x808000;       // what host_current_entry says while reset runs
constexpr double HOST_CONSOLE_RATE = 60.0988;    // the console's frames a second
constexpr u64 HOST_CONSOLE_PERIOD_NS = 16639267;  // 1e9 / 60.0988, truncated

// Codes with which the restart point is reached.
enum HostJump : i32 {
    HOST_JUMP_RESTART = 1,     // the game again from its reset (mods re-applied when they changed)
    HOST_JUMP_RELOAD = 2,      // load the configured ROM, then reset
    HOST_JUMP_LOAD_STATE = 3,  // restore host_load_buffer and go on at $80:8083
    HOST_JUMP_REWIND = 4,      // the same from the endless game's snapshot
};

// Exit codes of the program.
constexpr int HOST_EXIT_OK = 0;
constexpr int HOST_EXIT_START_FAILED = 1;     // platform, no ROM in a headless run, out of memory
constexpr int HOST_EXIT_USAGE = 2;            // a wrong command line, a script that cannot be opened,
                                              // or one with lines that could not be understood
constexpr int HOST_EXIT_UNKNOWN_ENTRY = 3;    // the game went to an address the table lacks
constexpr int HOST_EXIT_SCRIPT_TIMEOUT = 4;   // a script's until ran out of time
constexpr int HOST_EXIT_SAVE_LOST = 5;        // the last write of battery RAM failed: a save is lost

// The endless game's snapshot: a machine state with the CPU registers that go with it. (A state
// waiting to be restored is host_load_buffer of state_file.h.)
struct HostMachineBuffer {
    u8* data;      // C allocator
    u64 size;
    CpuRegs regs;
    u8 valid;
};

extern u8 host_headless;               // --headless: no window, sound, events, menus or pacing
extern u8 host_no_vsync;               // --no-vsync
extern char host_dump_dir[HOST_PATH_MAX];  // --dump-dir; "" = the working folder
extern std::FILE* host_wav_file;       // --wav: raw 16-bit stereo of everything the sound unit made
extern i32 host_frame_width;           // 256, or the widescreen width (at most 398)
extern PlatWindow* host_window;
extern PlatRenderer* host_renderer;
extern PlatAudio* host_audio_stream;   // null when there is no sound
extern u8 host_display_rate_ok;        // the display runs at 58.5..61.5 Hz
extern double host_frame_rate;         // frames a second the game runs at
extern u64 host_frame_period_ns;
extern u8 host_software_renderer;
extern u8 host_game_running;           // a ROM is loaded and the machine exists
extern u32 host_current_entry;         // the entry routine now running
extern i32 host_jump_code;             // the code the restart point was last reached with
extern u8 host_pause_request;
extern u8 host_launcher_request;
extern i32 host_save_slot_request;     // 1..10, 0 none
extern i32 host_load_slot_request;
extern HostMachineBuffer host_endless_snapshot;
extern CpuRegs host_cpu;               // the game's CPU registers
extern u8 host_quit_requested;
extern int host_exit_code;             // what host_exit ends with: 0, or 4 after a script timed out
                                       // (a failed last battery write makes it 5)

// The program: start-up, then the dispatch loop. Returns the exit code or ends through host_exit.
int host_main(int argc, char** argv);
// The orderly end: battery RAM written, pacing statistics logged, sound closed, the platform shut
// down, the process ended with host_exit_code.
[[noreturn]] void host_exit();
// Back to the restart point with a HostJump code; abandons the game code in progress.
[[noreturn]] void host_jump(i32 code);
// The dispatch loop: runs entry routines until one leaves an address the table does not hold, then
// writes battery RAM and returns HOST_EXIT_UNKNOWN_ENTRY (HOST_EXIT_SAVE_LOST when that write failed and
// lost a save).
int host_dispatch();
// host_game_running.
bool host_game_loaded();

// Puts the whole runtime (this state, pacing, sound, presentation, input, script, frame hook) back to
// its start-up values; frees the snapshot.
void host_runtime_reset();
// Puts the whole host's process-wide values back to their start: the runtime above, the settings,
// the language, the status line, touch, the ROM list, the loaded ROM, the mods and the save-state
// buffers (the launcher has its own, launcher_reset_process_state).
void host_reset_process_state();
