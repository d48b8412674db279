// Reading a script file into commands.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/platform/platform.h"
#include "host/script/script.h"
#include "machine/bus.h"
#include "machine/wram.h"

ScriptCmd* script_cmds = nullptr;
i32 script_count = 0;
// Grows from 64 by doubling in add_command; script_begin keeps it, so a new parse reuses the
// array.
static i32 script_capacity = 0;
// Frames of `wait` collected for the next command.
static i64 script_pending_delay = 0;
// Lines that could not be understood (each reported with its number).
static i32 script_bad_lines = 0;
// The number of the line being parsed, from 1.
static i32 script_line_number = 0;

#include "host/script/script_internal.h"

namespace {

// Character limits of the four words (command, then three arguments); each fits the 128-byte slots
// with its terminator.
constexpr i32 WORD_LIMITS[4] = {31, 127, 127, 63};
constexpr i32 INT_MAX_VALUE = 0x7FFFFFFF;

struct ScriptWords {
    char w[4][128];
    i32 count;
};

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Up to four blank-separated words, each cut to its limit (the rest of a long word is dropped).
ScriptWords split_words(const char* line) {
    ScriptWords out{};
    const char* p = line;
    while (out.count < 4) {
        while (is_blank(*p)) ++p;
        if (*p == 0) break;
        i32 n = 0;
        while (*p != 0 && !is_blank(*p)) {
            // Characters past the limit are consumed but dropped, so a long word is cut, not split
            // into two; words after the fourth are not read here (until rescans the line for its
            // timeout).
            if (n < WORD_LIMITS[out.count]) out.w[out.count][n++] = *p;
            ++p;
        }
        out.w[out.count][n] = 0;
        ++out.count;
    }
    return out;
}

// A count: a word of decimal digits only, clamped to 2^31-1. False for anything else (a sign, a
// letter, nothing).
bool count_value(const char* word, i32* out) {
    // An empty word is refused, so a missing argument fails here.
    if (word[0] == 0) return false;
    for (const char* p = word; *p != 0; ++p)
        if (*p < '0' || *p > '9') return false;
    // Digits only, so strtoull sees no sign; overflow saturates and is clamped, e.g. "99999999999"
    // gives 2147483647.
    const unsigned long long v = std::strtoull(word, nullptr, 10);
    *out = v > static_cast<unsigned long long>(INT_MAX_VALUE) ? INT_MAX_VALUE : static_cast<i32>(v);
    return true;
}

// A signed decimal number clamped to -2^31..2^31-1.
i32 signed_value(const char* word) {
    // No check: a word that is not a number gives 0; the low clamp is -2147483647, e.g.
    // "-5000000000".
    const long long v = std::strtoll(word, nullptr, 10);
    return v < -INT_MAX_VALUE ? -INT_MAX_VALUE : v > INT_MAX_VALUE ? INT_MAX_VALUE : static_cast<i32>(v);
}

// A hexadecimal number; false when the word does not start with one. Large values saturate.
bool hex_value(const char* word, u64* out) {
    char* end = nullptr;
    // strtoull takes leading blanks, a sign and a "0x" prefix and ignores trailing characters
    // ("1Fzz" reads 0x1F); "-1" wraps to a huge value that in_wram refuses.
    const unsigned long long v = std::strtoull(word, &end, 16);
    if (end == word) return false;
    *out = v;
    return true;
}

i32 hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The buttons named; false (with the first unknown name in `unknown`) when a name is not a button.
bool button_bits(const char* names, u16* out, char (&unknown)[32]) {
    static const struct {
        const char* name;
        u16 bit;
    } BUTTONS[] = {
        {"a", JOY_A},         {"b", JOY_B},       {"x", JOY_X},         {"y", JOY_Y},
        {"l", JOY_L},         {"r", JOY_R},       {"start", JOY_START}, {"select", JOY_SELECT},
        {"up", JOY_UP},       {"down", JOY_DOWN}, {"left", JOY_LEFT},   {"right", JOY_RIGHT},
    };
    u16 bits = 0;
    const char* p = names;
    for (;;) {
        // Names are separated by +, comma or |, e.g. "a+start" gives JOY_A|JOY_START; an empty
        // name, as in "a++b", "a+" or a missing argument, matches nothing and is refused.
        const u64 len = std::strcspn(p, "+,|");
        bool known = false;
        for (const auto& b : BUTTONS) {
            if (std::strlen(b.name) == len && std::strncmp(p, b.name, len) == 0) {
                bits |= b.bit;
                known = true;
            }
        }
        if (!known) {
            // The unknown name is cut to 31 characters for the message.
            const u64 n = len < sizeof unknown - 1 ? len : sizeof unknown - 1;
            std::memcpy(unknown, p, n);
            unknown[n] = 0;
            return false;
        }
        p += len;
        if (*p == 0) break;
        ++p;
    }
    *out = bits;
    return true;
}

// A line that is not run: reported with its number; the waits before it are dropped.
void refuse(const char* what, const char* line) {
    std::fprintf(stderr, "script: line %d: %s: %s\n", script_line_number, what, line);
    // The waits before a refused line do not carry over to the next command.
    script_pending_delay = 0;
    ++script_bad_lines;
}

// True when `len` bytes at `address` lie inside work RAM.
bool in_wram(u64 address, u64 len) {
    // The address is checked first so the subtraction cannot wrap: with 131,072 bytes, 0x1FFFF
    // takes 1 byte but not 2.
    return address <= MACH_WRAM_SIZE && len <= MACH_WRAM_SIZE - address;
}

bool add_command(const ScriptCmd& cmd) {
    // When realloc fails the old array stays valid and parsing stops there.
    if (script_count == script_capacity) {
        const i32 next = script_capacity == 0 ? 64 : script_capacity * 2;
        auto* grown = static_cast<ScriptCmd*>(std::realloc(script_cmds, sizeof(ScriptCmd) * static_cast<size_t>(next)));
        if (grown == nullptr) {
            std::fprintf(stderr, "script: out of memory; the rest of the script is left out\n");
            return false;
        }
        script_cmds = grown;
        script_capacity = next;
    }
    script_cmds[script_count] = cmd;
    // The pending wait is consumed by the next command: "wait 10", "wait 5", "press a" gives the
    // press a delay of 15; the clamp in the wait branch keeps the cast in range.
    script_cmds[script_count].delay = static_cast<i32>(script_pending_delay);
    ++script_count;
    script_pending_delay = 0;
    return true;
}

// One line (at most 511 characters); false when no more commands can be taken.
bool parse_line(const char* line) {
    const ScriptWords words = split_words(line);
    // Blank lines and comments add nothing and leave the pending wait for the next command.
    if (words.count == 0 || words.w[0][0] == '#') return true;
    const char* cmd = words.w[0];
    const char* a1 = words.count > 1 ? words.w[1] : "";
    const char* a2 = words.count > 2 ? words.w[2] : "";
    const char* a3 = words.count > 3 ? words.w[3] : "";
    ScriptCmd c{};
    c.frames = 1;

    if (std::strcmp(cmd, "wait") == 0) {
        i32 n = 0;
        if (!count_value(a1, &n)) {
            refuse("wait needs a number of frames (0 or more)", line);
            return true;
        }
        // Summed in 64 bits, then clamped, so repeated huge waits cannot overflow.
        script_pending_delay += n;
        if (script_pending_delay > INT_MAX_VALUE) script_pending_delay = INT_MAX_VALUE;
        return true;
    }
    if (std::strcmp(cmd, "press") == 0) {
        c.kind = SCRIPT_PRESS;
        char unknown[32];
        if (!button_bits(a1, &c.buttons, unknown)) {
            char what[96];
            std::snprintf(what, sizeof what, "\"%s\" is not a button (a b x y l r start select up down left right)",
                          unknown);
            refuse(what, line);
            return true;
        }
        // A given count must be valid; 0 is allowed.
        if (words.count > 2 && !count_value(a2, &c.frames)) {
            refuse("press lasts a number of frames (0 or more)", line);
            return true;
        }
    } else if (std::strcmp(cmd, "dump") == 0) {
        if (!script_dump_name_ok(a1)) {
            refuse("a dump name is letters, digits, '.', '_' and '-', not starting with '.'", line);
            return true;
        }
        c.kind = SCRIPT_DUMP;
        // script_dump_name_ok checked the length below 64, so the copy with its terminator fits.
        std::memcpy(c.name, a1, std::strlen(a1) + 1);  // checked shorter than the field
    } else if (std::strcmp(cmd, "poke") == 0) {
        u64 address = 0;
        if (!hex_value(a1, &address)) {
            refuse("poke needs a work-RAM offset", line);
            return true;
        }
        c.kind = SCRIPT_POKE;
        const u64 hex_len = std::strlen(a2);
        // Pairs are taken until a non-hex digit or 64 bytes; an odd last digit is ignored. "poke
        // 7E10 0aFF" writes two bytes at 0x7E10; with no bytes, any address up to the RAM size
        // passes.
        for (u64 i = 0; i + 2 <= hex_len; i += 2) {
            const i32 hi = hex_digit(a2[i]);
            const i32 lo = hex_digit(a2[i + 1]);
            if (hi < 0 || lo < 0 || c.data_len == SCRIPT_POKE_MAX) break;
            c.data[c.data_len++] = static_cast<u8>(hi << 4 | lo);
        }
        if (!in_wram(address, static_cast<u64>(c.data_len))) {
            refuse("poke beyond work RAM refused", line);
            return true;
        }
        c.address = static_cast<u32>(address);
    } else if (std::strcmp(cmd, "until") == 0 || std::strcmp(cmd, "until16") == 0) {
        u64 address = 0;
        u64 value = 0;
        c.kind = SCRIPT_UNTIL;
        // cmd[5] is '1' for "until16" and the terminator for "until".
        c.width = cmd[5] == '1' ? 2 : 1;
        if (!hex_value(a1, &address) || !in_wram(address, static_cast<u64>(c.width))) {
            refuse("until beyond work RAM refused", line);
            return true;
        }
        c.address = static_cast<u32>(address);
        // Only a leading '!' is looked at; any other operator word means equals.
        c.negate = a2[0] == '!' ? 1 : 0;
        if (!hex_value(a3, &value)) {
            refuse("until needs an operator and a value (hex)", line);
            return true;
        }
        c.value = static_cast<u16>(value);
        // The timeout is the fifth word of the line: the fourth word slot holds the value.
        const char* rest = line;
        // Skips four words of the raw line, so the full original words are stepped over, not the
        // cut copies.
        for (int skip = 0; skip < 4; ++skip) {
            while (is_blank(*rest)) ++rest;
            while (*rest != 0 && !is_blank(*rest)) ++rest;
        }
        while (is_blank(*rest)) ++rest;
        char timeout[32] = {};
        // The timeout word is copied up to 31 characters before count_value sees it.
        for (u64 n = 0; n + 1 < sizeof timeout && rest[n] != 0 && !is_blank(rest[n]); ++n) timeout[n] = rest[n];
        c.timeout = SCRIPT_UNTIL_TIMEOUT;
        if (*rest != 0 && !count_value(timeout, &c.timeout)) {
            refuse("until gives up after a number of frames (0 or more)", line);
            return true;
        }
    } else if (std::strcmp(cmd, "mouse") == 0) {
        c.kind = SCRIPT_MOUSE;
        // Coordinates are not checked; a missing one is 0 and -3 is stored as 0xFFFFFFFD (x) or
        // 0xFFFD (y).
        c.address = static_cast<u32>(signed_value(a1));
        c.value = static_cast<u16>(signed_value(a2));
        // A missing or unknown action is a plain move.
        c.width = std::strcmp(a3, "left") == 0    ? SCRIPT_MOUSE_LEFT
                  : std::strcmp(a3, "right") == 0 ? SCRIPT_MOUSE_RIGHT
                  : std::strcmp(a3, "up") == 0    ? SCRIPT_MOUSE_UP
                                                  : SCRIPT_MOUSE_MOVE;
    } else if (std::strcmp(cmd, "bag") == 0) {
        c.kind = SCRIPT_BAG;
        i32 n = 3;
        if (words.count > 1 && !count_value(a1, &n)) {
            refuse("bag lasts a number of frames (0 or more)", line);
            return true;
        }
        // Clamped to 65535 to fit the 16-bit field.
        c.value = static_cast<u16>(n > 0xFFFF ? 0xFFFF : n);
    } else if (std::strcmp(cmd, "turbo") == 0) {
        c.kind = SCRIPT_TURBO;
    } else if (std::strcmp(cmd, "quit") == 0) {
        c.kind = SCRIPT_QUIT;
    } else {
        refuse("unknown command", line);
        return true;
    }
    // False only when memory ran out, which stops further lines being parsed.
    return add_command(c);
}

}  // namespace

bool script_dump_name_ok(const char* name) {
    const u64 len = std::strlen(name);
    // Below 64 so the name fits ScriptCmd::name with its terminator.
    if (len == 0 || len >= SCRIPT_NAME_MAX || name[0] == '.') return false;
    for (u64 i = 0; i < len; ++i) {
        const char c = name[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Collects characters into lines of at most 511 characters (the rest of a longer line and NUL
// bytes are dropped) and parses each finished line.
struct ScriptLineReader {
    char line[SCRIPT_LINE_MAX + 1];
    u64 n;
    bool more;  // false once no more commands can be taken
};

static void script_reader_feed(ScriptLineReader* r, char c) {
    if (!r->more) return;
    if (c == '\n') {
        r->line[r->n] = 0;
        // Counted for every finished line, blank and comment lines included, so the numbers match
        // the file's lines.
        ++script_line_number;
        r->more = parse_line(r->line);
        r->n = 0;
    } else if (r->n < SCRIPT_LINE_MAX && c != 0) {
        r->line[r->n++] = c;
    }
}

static void script_reader_end(ScriptLineReader* r) {
    // A last line without a newline is still parsed.
    if (r->n > 0) script_reader_feed(r, '\n');
    // The runner starts even when parsing stopped early.
    script_runner_start();
}

static void script_begin(ScriptLineReader* r) {
    // The count is reset but the array is kept; script_parse_reset frees it.
    script_count = 0;
    script_pending_delay = 0;
    script_bad_lines = 0;
    script_line_number = 0;
    r->n = 0;
    r->more = true;
}

void script_parse_text(const char* text, u64 len) {
    ScriptLineReader r;
    script_begin(&r);
    for (u64 i = 0; i < len; ++i) script_reader_feed(&r, text[i]);
    script_reader_end(&r);
}

bool script_parse(const char* path) {
    std::FILE* f = plat_open_regular(path);
    // A file that cannot be opened leaves the commands parsed before untouched.
    if (f == nullptr) return false;
    ScriptLineReader r;
    script_begin(&r);
    char buf[4096];
    u64 got;
    // Reading stops once no more commands can be taken.
    while (r.more && (got = std::fread(buf, 1, sizeof buf, f)) > 0)
        for (u64 i = 0; i < got; ++i) script_reader_feed(&r, buf[i]);
    std::fclose(f);
    script_reader_end(&r);
    return true;
}

bool script_has_commands() {
    return script_count > 0;
}

bool script_had_errors() {
    return script_bad_lines > 0;
}

void script_parse_reset() {
    // After freeing, the next add_command reallocates from null, starting again at 64.
    std::free(script_cmds);
    script_cmds = nullptr;
    script_count = script_capacity = 0;
    script_pending_delay = 0;
    script_bad_lines = 0;
    script_line_number = 0;
}
