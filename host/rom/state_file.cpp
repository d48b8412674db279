// Writing and loading save-state files.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "host/file_io.h"
#include "host/lang.h"
#include "host/platform/platform.h"
#include "host/rom/rom_load.h"
#include "host/rom/state_file.h"
#include "host/status.h"
#include "machine/snap.h"

// Owns its bytes (malloc/free); each successful load frees the previous waiting state and replaces
// it.
HostLoadBuffer host_load_buffer;
void (*state_file_loaded_hook)() = nullptr;

bool state_file_path(int slot, char* out, u64 size) {
    if (slot < 1 || slot > STATE_SLOT_COUNT) return false;
    u64 len = std::strlen(rom_srm_path);
    if (len < 4) return false;  // no ROM loaded
    // "%.*s" drops the last four characters (".srm"): "/g/x.srm" with slot 3 gives "/g/x.st3". An
    // snprintf result of size or more means the path was cut, so it is refused.
    int n = std::snprintf(out, size, "%.*s.st%d", static_cast<int>(len - 4), rom_srm_path, slot);
    return n > 0 && static_cast<u64>(n) < size;
}

// The status line, with the slot number put into the translated text.
static void show_with_slot(const char* english, int slot) {
    char text[96];
    std::snprintf(text, sizeof text, lang_translate(english), slot);
    host_status_show(text);
}

bool state_file_write(int slot, const CpuRegs* regs) {
    char path[STATE_PATH_MAX];
    const u64 size = snap_size();
    // At least 1 byte is asked for, so null here means only that memory ran out.
    u8* payload = static_cast<u8*>(std::malloc(size > 0 ? size : 1));
    // Short-circuits: with no ROM loaded or no memory, snap_save is not called.
    bool ok = state_file_path(slot, path, sizeof path) && payload != nullptr && snap_save(payload, size);
    if (ok) {
        StateFileHeader h{};
        std::memcpy(h.magic, STATE_FILE_MAGIC, 8);
        h.crc32 = rom_image_crc32;
        h.payload_size = static_cast<u32>(size);
        h.regs = *regs;
        u8 head[STATE_HEADER_SIZE];
        state_header_encode(&h, head);
        const std::span<const u8> pieces[] = {std::span<const u8>(head, sizeof head), std::span<const u8>(payload, size)};
        // Header and machine state go to the slot in a single file_write_atomic call.
        ok = file_write_atomic(path, std::span<const std::span<const u8>>(pieces, 2));
    }
    std::free(payload);
    if (!ok) {
        host_status_show(lang_translate("The state could not be saved."));
        return false;
    }
    show_with_slot("State saved in slot %d.", slot);
    return true;
}

bool state_file_load(int slot) {
    char path[STATE_PATH_MAX];
    // With no ROM loaded, the slot is reported as empty.
    if (!state_file_path(slot, path, sizeof path)) {
        show_with_slot("Slot %d is empty.", slot);
        return false;
    }
    const u64 payload_size = snap_size();
    FileBuffer file;
    // The limit is the exact size of a state for this build: header plus snap_size().
    FileReadResult r = file_read_whole(path, STATE_HEADER_SIZE + payload_size, &file);
    if (r == FILE_READ_MISSING || r == FILE_READ_NOT_FILE) {
        show_with_slot("Slot %d is empty.", slot);
        return false;
    }
    StateFileHeader h;
    // A failed read that is not a missing file or a folder gets the same message as a state from
    // another image.
    if (r != FILE_READ_OK || !state_file_check(file.data, file.size, rom_image_crc32, payload_size, &h)) {
        file_buffer_free(&file);
        host_status_show(lang_translate("That state is from another ROM or version."));
        return false;
    }
    // The payload becomes the waiting state: moved to the front of the file's own buffer.
    std::memmove(file.data, file.data + STATE_HEADER_SIZE, payload_size);
    // The file's buffer is not freed: host_load_buffer takes it over, holding the payload at its
    // start.
    std::free(host_load_buffer.bytes);
    host_load_buffer = HostLoadBuffer{file.data, payload_size, h.regs};
    show_with_slot("State %d loaded.", slot);
    // The hook may jump to the main loop's restart point and never return here.
    if (state_file_loaded_hook != nullptr) state_file_loaded_hook();
    return true;
}

bool state_slot_info(int slot, char* text, int size) {
    char path[STATE_PATH_MAX];
    if (!state_file_path(slot, path, sizeof path)) return false;
    PlatPathInfo info;
    // A folder with the slot's file name counts as empty.
    if (!plat_path_info(path, &info) || info.kind != PLAT_PATH_FILE) return false;
    if (text != nullptr && size > 0) {
        PlatDateTime t;
        // A time plat_local_time cannot convert is shown as "?".
        if (plat_local_time(info.mtime_sec, &t))
            std::snprintf(text, static_cast<u64>(size), "%02d/%02d/%04d  %02d:%02d", t.day, t.month, t.year, t.hour, t.minute);
        else
            std::snprintf(text, static_cast<u64>(size), "?");
    }
    return true;
}

void state_file_reset() {
    std::free(host_load_buffer.bytes);
    host_load_buffer = HostLoadBuffer{};
    state_file_loaded_hook = nullptr;
}
