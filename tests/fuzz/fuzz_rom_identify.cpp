// Fuzz target: identifying a file's bytes. Inputs are laid at the start of a file of a ROM's size
// (with or without copier header, by the first byte) and, whole, as a small file.
#include <cstring>
#include <vector>

#include "host/rom/rom_info.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    RomInfo info{};
    rom_identify_bytes(&info, data, size);
    if (size < 1) return 0;
    static std::vector<u8> file;
    const u64 file_size = 32768 + ((data[0] & 1) ? 512 : 0) + (size - 1);
    file.assign(file_size, 0);
    std::memcpy(file.data(), data + 1, size - 1);
    // Put the input's tail over the title too, so titles vary.
    const u64 title_at = file_size - 32768 + 0x7FC0;
    for (u64 i = 0; i < 21 && i + 1 < size; ++i) file[title_at + i] = data[size - 1 - i];
    rom_identify_bytes(&info, file.data(), file.size());
    if (info.status < ROM_STATUS_ARCHIVE || info.status > ROM_STATUS_SUPPORTED || std::strlen(info.title) > 21) __builtin_trap();
    return 0;
}
