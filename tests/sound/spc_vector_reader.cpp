/*
 * Loads a gzip-compressed JSON vector file into SpcVector records. read_gzip inflates the whole
 * file into one string, and spc_vectors_load walks it with Json, a cursor over that text. Json
 * only ever clears its ok flag, so one unexpected character fails the whole parse and every loop
 * checks ok before reading on. The top level must be an array of objects. vector and state take
 * the keys they know and skip the rest.
 */
#include "tests/sound/spc_vector_reader.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace {

// A small JSON walker for the vector files' fixed shape; anything unexpected fails the parse.
struct Json {
    const char* p;
    const char* end;
    // Once false it stays false. expect leaves p where the mismatch was, so the offset reported on
    // failure points near the first bad character.
    bool ok = true;

    void ws() {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    }
    bool peek(char ch) {
        ws();
        return p < end && *p == ch;
    }
    void expect(char ch) {
        ws();
        if (p < end && *p == ch)
            ++p;
        else
            ok = false;
    }
    // The next element separator of a list; false at its closing bracket.
    bool more(char close) {
        ws();
        if (p < end && *p == ',') {
            ++p;
            return true;
        }
        // The closing character is left unconsumed so the caller's expect(close) takes it; any
        // other character fails the parse.
        if (p < end && *p == close) return false;
        ok = false;
        return false;
    }
    std::string str() {
        expect('"');
        const char* start = p;
        while (ok && p < end && *p != '"') ++p;
        // The string ends at the first quote, with no escape handling. An unterminated string
        // fails and returns empty.
        if (p >= end) ok = false;
        std::string s(start, ok ? static_cast<size_t>(p - start) : 0);
        if (ok) ++p;
        return s;
    }
    // A number, or -1 for null.
    long num() {
        ws();
        if (end - p >= 4 && std::memcmp(p, "null", 4) == 0) {
            p += 4;
            return -1;
        }
        // Only unsigned decimal digits are read, so "255" gives 255. A minus sign as the first
        // character reads no digits and fails.
        long v = 0;
        const char* start = p;
        while (p < end && *p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
        if (p == start) ok = false;
        return v;
    }
    void skip_value() {
        ws();
        if (p >= end) {
            ok = false;
        } else if (*p == '"') {
            str();
        } else if (*p == '[' || *p == '{') {
            const char close = *p == '[' ? ']' : '}';
            ++p;
            if (peek(close)) {
                ++p;
                return;
            }
            do {
                if (close == '}') {
                    str();
                    expect(':');
                }
                skip_value();
            } while (ok && more(close));
            expect(close);
        } else {
            // Any other value is read as a number, so true or false fails the parse.
            num();
        }
    }
    // Counts the elements of a list without looking into them.
    u32 count_list() {
        expect('[');
        u32 n = 0;
        if (peek(']')) {
            ++p;
            return 0;
        }
        // Only top-level elements are counted, so [1,[2,3],null] gives 3.
        do {
            skip_value();
            ++n;
        } while (ok && more(']'));
        expect(']');
        return n;
    }
    void state(SpcVectorState& s) {
        expect('{');
        do {
            const std::string key = str();
            expect(':');
            if (key == "ram") {
                expect('[');
                if (peek(']')) {
                    ++p;
                    // continue in a do-while jumps to the loop condition, so the next key after an
                    // empty "ram" list is still read through more('}').
                    continue;
                }
                do {
                    expect('[');
                    const long address = num();
                    expect(',');
                    const long value = num();
                    expect(']');
                    // Values are truncated by the casts, and a null address or value (-1) becomes
                    // $FFFF or $FF.
                    s.ram.emplace_back(static_cast<u16>(address), static_cast<u8>(value));
                } while (ok && more(']'));
                expect(']');
            } else {
                const long v = num();
                if (key == "pc") s.pc = static_cast<u16>(v);
                else if (key == "a") s.a = static_cast<u8>(v);
                else if (key == "x") s.x = static_cast<u8>(v);
                else if (key == "y") s.y = static_cast<u8>(v);
                else if (key == "sp") s.sp = static_cast<u8>(v);
                else if (key == "psw") s.psw = static_cast<u8>(v);
            }
        } while (ok && more('}'));
        expect('}');
    }
    void vector(SpcVector& v) {
        expect('{');
        do {
            const std::string key = str();
            expect(':');
            if (key == "name") v.name = str();
            else if (key == "initial") state(v.initial);
            else if (key == "final") state(v.final);
            else if (key == "cycles") v.clocks = count_list();
            else skip_value();
        } while (ok && more('}'));
        expect('}');
    }
};

// gzread returns a positive count per chunk, 0 at the end and a negative value on error, so only a
// loop that ended at 0 counts as success. Data is appended to text.
bool read_gzip(const std::string& path, std::string& text) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    char buf[1 << 16];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    const bool ok = n == 0;
    gzclose(f);
    return ok;
}

}  // namespace

bool spc_vectors_load(const std::string& path, std::vector<SpcVector>& out, std::string& error) {
    std::string text;
    if (!read_gzip(path, text)) {
        error = "cannot read " + path;
        return false;
    }
    Json j{text.data(), text.data() + text.size()};
    j.expect('[');
    // An empty top-level array fails, because vector() demands '{'. out is appended to and keeps a
    // partial record when the parse fails.
    do {
        out.emplace_back();
        j.vector(out.back());
    } while (j.ok && j.more(']'));
    j.expect(']');
    if (!j.ok) {
        // The offset counts bytes of the decompressed text, not of the file.
        error = "malformed vector file " + path + " near byte " + std::to_string(j.p - text.data());
        return false;
    }
    return true;
}
