// Fuzz target: config.ini and keybinds.ini text. The first byte picks the file.
#include <cstdlib>
#include <cstring>

#include "host/settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    if (size < 1) return 0;
    static Settings s;
    cfg_defaults(&s);
    const char* text = reinterpret_cast<const char*>(data + 1);
    if (data[0] & 1) cfg_parse_keybinds(text, size - 1, &s);
    else cfg_parse_config(text, size - 1, &s);
    if (s.Scale < 1 || s.Scale > 6 || s.Volume < 0 || s.Volume > 100 || s.GameCount < 0 ||
        s.GameCount > CFG_RECENT_MAX || std::strlen(s.Language) == 0 || s.Filter < 0 || s.Filter > 3)
        std::abort();
    // What was read can be written and read back to the same record.
    std::string written = cfg_format_config(&s);
    static Settings back;
    cfg_defaults(&back);
    cfg_parse_config(written.data(), written.size(), &back);
    cfg_parse_keybinds(cfg_format_keybinds(&s).c_str(), cfg_format_keybinds(&s).size(), &back);
    if (std::memcmp(&s, &back, sizeof s) != 0) std::abort();
    return 0;
}
