// Fuzz target: the script reader and its runner. Every command the reader accepts keeps its bytes
// inside work RAM, and the runner runs the script for up to 120 frames (dumps go to a folder that
// does not exist, so nothing is written).
#include <cstdlib>
#include <cstring>

#include "host/frame_hook.h"
#include "host/runtime.h"
#include "host/script/script.h"
#include "machine/wram.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    script_globals_reset();
    std::strcpy(host_dump_dir, "/nonexistent/tillvale-fuzz");
    host_quit_requested = 0;
    script_parse_text(reinterpret_cast<const char*>(data), size);
    for (i32 i = 0; i < script_count; ++i) {
        const ScriptCmd& c = script_cmds[i];
        if (c.delay < 0 || c.frames < 0) std::abort();
        if (c.kind == SCRIPT_POKE && (c.data_len < 0 || c.data_len > SCRIPT_POKE_MAX ||
                                      static_cast<u64>(c.address) + static_cast<u64>(c.data_len) > MACH_WRAM_SIZE))
            std::abort();
        if (c.kind == SCRIPT_UNTIL && (c.width < 1 || c.width > 2 || static_cast<u64>(c.address) + c.width > MACH_WRAM_SIZE))
            std::abort();
        if (c.kind == SCRIPT_DUMP && !script_dump_name_ok(c.name)) std::abort();
    }
    for (u64 frame = 0; frame < 120 && !host_quit_requested; ++frame) {
        host_frame_count = frame;
        script_run_frame();
    }
    return 0;
}
