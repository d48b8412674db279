/*
 * Gives each test its own fresh folder under the system's temporary folder, plus whole-file
 * helpers for writing, reading and listing. TempDir makes its folder in the constructor and
 * deletes it, with everything inside, in the destructor. path() only joins a name onto that
 * folder, so anything a test writes through it disappears with the object.
 */
#include "tests/support/temp_files.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tl_host_XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX in place, so it needs the writable buffer of tmpl; if
    // it fails, the process aborts rather than leaving dir empty.
    char* made = ::mkdtemp(tmpl.data());
    if (made == nullptr) std::abort();
    dir = made;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Using the error_code overload means a failed removal cannot throw out of the destructor.
    std::filesystem::remove_all(dir, ec);
}

std::string TempDir::path(const std::string& name) const {
    // With the default empty name, the result is the folder with a trailing slash.
    return dir.string() + "/" + name;
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // ASSERT_TRUE here only returns from this void helper, so the calling test goes on unless it
    // checks for a fatal failure.
    ASSERT_TRUE(out.good()) << path;
}

void write_file(const std::string& path, const std::vector<u8>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file reads as an empty string, because the stream simply yields nothing.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<u8> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    // Any error, such as denied access, counts as the file not existing.
    return std::filesystem::exists(path, ec);
}

std::vector<std::string> folder_names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Sorting makes the order independent of the order the file system lists entries in.
    std::sort(names.begin(), names.end());
    return names;
}
