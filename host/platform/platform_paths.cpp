// Folders, path information and folder listings.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/platform/platform.h"

namespace fs = std::filesystem;

const char* plat_base_path() {
    static const std::string path = [] {
        std::string out;
        if (char* p = SDL_GetBasePath()) {
            out = p;
            SDL_free(p);
        }
        return out;
    }();
    return path.c_str();
}

std::string plat_current_dir() {
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    if (ec) return {};
    std::string out = p.string();
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

bool plat_path_info(const char* path, PlatPathInfo* out) {
    *out = PlatPathInfo{};
    if (path == nullptr || path[0] == 0) return false;
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return false;
    if (fs::is_regular_file(st)) {
        out->kind = PLAT_PATH_FILE;
        out->size = fs::file_size(path, ec);
        if (ec) out->size = 0;
    } else if (fs::is_directory(st)) {
        out->kind = PLAT_PATH_FOLDER;
    } else {
        out->kind = PLAT_PATH_OTHER;
    }
    fs::file_time_type t = fs::last_write_time(path, ec);
    if (!ec) {
        auto sys = std::chrono::file_clock::to_sys(t);
        out->mtime_sec = std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
    }
    return true;
}

static char fold(char c, bool ignore_case) {
    return (ignore_case && c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool plat_wildcard_match(const char* pattern, const char* name, bool ignore_case) {
    // Greedy matching with one back-tracking point: the last "*" seen.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != 0) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern != 0 && (*pattern == '?' || fold(*pattern, ignore_case) == fold(*name, ignore_case))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == 0;
}

std::vector<std::string> plat_glob(const char* folder, const char* pattern, bool ignore_case) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::path dir = (folder == nullptr || folder[0] == 0) ? fs::path(".") : fs::path(folder);
    fs::directory_iterator it(dir, ec);
    if (ec) return names;
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::string name = it->path().filename().string();
        if (name == "." || name == "..") continue;
        if (plat_wildcard_match(pattern, name.c_str(), ignore_case)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}
