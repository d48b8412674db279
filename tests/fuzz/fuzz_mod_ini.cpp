// Fuzz target: mod.ini text.
#include <cstdlib>
#include <cstring>

#include "host/rom/mods.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    ModInfo mod{};
    // The name is seeded before parsing, so the length check below also holds when the input sets
    // no name.
    std::strcpy(mod.folder, "fuzz");
    std::strcpy(mod.name, "fuzz");
    mod_ini_parse(reinterpret_cast<const char*>(data), size, &mod);
    // A string as long as its array has no terminator inside it; aborting makes the fuzzer keep
    // that input.
    if (std::strlen(mod.name) >= sizeof mod.name || std::strlen(mod.author) >= sizeof mod.author ||
        std::strlen(mod.version) >= sizeof mod.version || std::strlen(mod.description) >= sizeof mod.description)
        std::abort();
    return 0;
}
