// The system's open-file window. Its answer may come on another thread: the callback only fills
// the pending path and then raises the flag; the input pass copies the path after seeing the flag.
#include <atomic>
#include <cstring>

#include "host/launcher/launcher.h"

namespace {

char g_pending_path[1024];
std::atomic<int> g_pending{0};

}  // namespace

void launcher_file_dialog_open() {
    launcher_services.show_file_dialog(launcher_services.program_folder());
}

void launcher_file_dialog_done(void*, const char* const* files, i32) {
    if (files == nullptr || files[0] == nullptr || files[0][0] == 0) return;  // cancel or error
    std::strncpy(g_pending_path, files[0], sizeof g_pending_path - 1);
    g_pending_path[sizeof g_pending_path - 1] = 0;
    g_pending.store(1, std::memory_order_release);
}

bool launcher_file_dialog_take(char* buffer, i32 size) {
    if (g_pending.load(std::memory_order_acquire) == 0) return false;
    if (buffer != nullptr && size > 0) cfg_copy_text(buffer, static_cast<u64>(size), g_pending_path);
    g_pending.store(0, std::memory_order_release);
    return true;
}
