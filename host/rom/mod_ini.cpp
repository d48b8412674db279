// mod.ini: key = value lines describing a mod.
#include <cstring>

#include "host/rom/mods.h"
#include "host/settings/settings.h"

// Only the fields whose keys appear are set; the record keeps its other values, such as the folder
// name mods_scan puts in name as the default.
void mod_ini_parse(const char* text, u64 len, ModInfo* mod) {
    u64 pos = 0;
    if (len >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) pos = 3;  // UTF-8 byte-order mark
    char line[600];
    while (pos < len) {
        u64 end = pos;
        while (end < len && text[end] != '\n') ++end;
        // A line longer than 599 characters is cut; its rest is dropped.
        u64 n = end - pos < sizeof line - 1 ? end - pos : sizeof line - 1;
        std::memcpy(line, text + pos, n);
        line[n] = 0;
        // This steps past the newline; on a last line without one, pos becomes len + 1, which
        // still ends the loop.
        pos = end + 1;

        cfg_trim(line);
        // Blank lines, lines starting with # or ;, and section lines such as [mod] are skipped; a
        // section does not limit which keys follow it.
        if (line[0] == 0 || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
        char* eq = std::strchr(line, '=');
        if (eq == nullptr) continue;
        *eq = 0;
        char* key = line;
        char* value = eq + 1;
        cfg_trim(key);
        cfg_trim(value);
        if (cfg_equal_no_case(key, "name")) {
            // An empty name is ignored so the folder-name default stays; the other text keys take
            // an empty value and clear their field.
            if (value[0] != 0) cfg_copy_text(mod->name, sizeof mod->name, value);
        } else if (cfg_equal_no_case(key, "author")) {
            cfg_copy_text(mod->author, sizeof mod->author, value);
        } else if (cfg_equal_no_case(key, "version")) {
            cfg_copy_text(mod->version, sizeof mod->version, value);
        } else if (cfg_equal_no_case(key, "description")) {
            cfg_copy_text(mod->description, sizeof mod->description, value);
        } else if (cfg_equal_no_case(key, "header")) {
            // Only yes, true (case ignored) or 1 set the flag; any other value clears it, and a
            // repeated key overrides the earlier one.
            mod->header = (cfg_equal_no_case(value, "yes") || cfg_equal_no_case(value, "true") ||
                           std::strcmp(value, "1") == 0) ? 1 : 0;
        }
    }
}
