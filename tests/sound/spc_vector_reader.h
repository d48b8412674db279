// Reader for the public single-instruction test vectors of the sound CPU (tests/data/spc700): one
// gzip-compressed JSON array per opcode, each test with `initial` and `final` register sets and RAM
// bytes, and `cycles`, one entry per clock.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/types.h"

struct SpcVectorState {
    u16 pc = 0;
    u8 a = 0, x = 0, y = 0, sp = 0, psw = 0;
    std::vector<std::pair<u16, u8>> ram;
};

struct SpcVector {
    std::string name;
    SpcVectorState initial;
    SpcVectorState final;
    u32 clocks = 0;  // entries of `cycles`
};

// Reads and parses one vector file; false with `error` filled when it cannot.
bool spc_vectors_load(const std::string& path, std::vector<SpcVector>& out, std::string& error);
