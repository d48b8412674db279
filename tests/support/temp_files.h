// Test helpers for files: a temporary folder per test and whole-file reads and writes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/types.h"

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder followed by "/" and `name`.
    std::string path(const std::string& name = "") const;

    std::filesystem::path dir;
};

void write_file(const std::string& path, const std::string& text);
void write_file(const std::string& path, const std::vector<u8>& bytes);
std::string read_text(const std::string& path);
std::vector<u8> read_bytes(const std::string& path);
bool file_exists(const std::string& path);
// Names in a folder, sorted.
std::vector<std::string> folder_names(const std::string& dir);
