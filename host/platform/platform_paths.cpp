// Folders, path information and folder listings.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/env.h"
#include "host/platform/platform.h"

namespace fs = std::filesystem;

// The path is worked out on the first call and kept in a function-local static, so the returned
// pointer stays valid for the whole process.
const char* plat_base_path() {
    static const std::string path = [] {
        // The running program's file as the kernel names it, cut after its last separator.
        std::string out(256, '\0');
        // readlink neither terminates the text nor reports truncation, so a result that fills the
        // buffer may be cut; the buffer doubles from 256 until the length is shorter than it.
        for (;;) {
            const ssize_t n = ::readlink("/proc/self/exe", out.data(), out.size());
            // A failed readlink caches "" for the rest of the run.
            if (n < 0) return std::string();
            if (static_cast<size_t>(n) < out.size()) {
                out.resize(static_cast<size_t>(n));
                break;
            }
            out.resize(out.size() * 2);
        }
        const size_t slash = out.rfind('/');
        // For example, /opt/app/bin/run gives /opt/app/bin/.
        return slash == std::string::npos ? std::string() : out.substr(0, slash + 1);
    }();
    return path.c_str();
}

std::string plat_current_dir() {
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    if (ec) return {};
    std::string out = p.string();
    // The root "/" already ends in the separator and gets no second one.
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

bool plat_path_info(const char* path, PlatPathInfo* out) {
    *out = PlatPathInfo{};
    if (path == nullptr || path[0] == 0) return false;
    std::error_code ec;
    // fs::status follows links, so a link that points nowhere reports false here.
    fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return false;
    if (fs::is_regular_file(st)) {
        out->kind = PLAT_PATH_FILE;
        out->size = fs::file_size(path, ec);
        // A failed size query gives 0, but the call still returns true.
        if (ec) out->size = 0;
    } else if (fs::is_directory(st)) {
        out->kind = PLAT_PATH_FOLDER;
    } else {
        out->kind = PLAT_PATH_OTHER;
    }
    fs::file_time_type t = fs::last_write_time(path, ec);
    if (!ec) {
        // file_clock is converted to the system clock, whose epoch is 1970 UTC; if the time query
        // failed, mtime_sec stays 0.
        auto sys = std::chrono::file_clock::to_sys(t);
        out->mtime_sec = std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
    }
    return true;
}

bool plat_path_missing(const char* path) {
    if (path == nullptr || path[0] == 0) return true;
    struct stat st {};
    if (::stat(path, &st) == 0) return false;
    // stat follows links; ENOENT covers a missing entry or a dangling link, and ENOTDIR a file in
    // the middle of the path. Any other error, such as EACCES, means something may be there, so
    // the result is false.
    return errno == ENOENT || errno == ENOTDIR;
}

// $<variable>/tillvale/, else $HOME/<fallback>/tillvale/.
static std::string plat_user_folder(const char* variable, const char* fallback) {
    const char* base = std::getenv(variable);
    std::string out;
    // The convention ignores a relative path in the variable.
    if (base != nullptr && base[0] == '/') {
        out = base;
    } else {
        const char* home = std::getenv("HOME");
        // An empty HOME counts as unset, so the result is "" and not a folder at the root.
        if (home == nullptr || home[0] == 0) return {};
        out = std::string(home) + "/" + fallback;
    }
    // out is never empty here, because base starts with '/' or HOME is non-empty; the separator is
    // added only once, so "/x/" and "/x" give the same folder.
    if (out.back() != '/') out += '/';
    return out + "tillvale/";
}

std::string plat_user_config_folder() {
    return plat_user_folder("XDG_CONFIG_HOME", ".config");
}

std::string plat_user_data_folder() {
    return plat_user_folder("XDG_DATA_HOME", ".local/share");
}

bool plat_make_folders(const char* folder) {
    if (folder == nullptr || folder[0] == 0) return false;
    std::error_code ec;
    // The result of create_directories is ignored; the check that follows decides, so a folder
    // that already exists counts as success and a file at the path counts as failure.
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec);
}

// The folder as one spelling: absolute, links resolved, no separator at the end.
static std::string plat_folder_key(const char* folder) {
    std::error_code ec;
    // weakly_canonical resolves the part of the path that exists and normalises the rest, so a
    // listed folder that does not exist yet can still compare equal; "" becomes the working
    // folder.
    fs::path p = fs::weakly_canonical(fs::absolute(folder[0] != 0 ? fs::path(folder) : fs::path("."), ec), ec);
    std::string s = p.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool plat_folder_writable(const char* folder) {
    if (folder == nullptr) return false;
    // The listed folders are checked before access, so the variable overrides the permission bits.
    if (const char* listed = env_text("TL_NOT_WRITABLE")) {
        const std::string key = plat_folder_key(folder);
        const char* p = listed;
        while (*p != 0) {
            const char* end = std::strchr(p, ':');
            const std::string entry = end != nullptr ? std::string(p, end) : std::string(p);
            // Empty entries, for example between "a::b", are skipped.
            if (!entry.empty() && plat_folder_key(entry.c_str()) == key) return false;
            if (end == nullptr) break;
            p = end + 1;
        }
    }
    // Creating an entry needs both write and search permission on the folder.
    return ::access(folder[0] != 0 ? folder : ".", W_OK | X_OK) == 0;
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
            // On a mismatch after a star, the star absorbs one more byte of the name and matching
            // restarts there; "a*c" against "abc" fails at 'b', then the star takes 'b' and 'c'
            // matches.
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
    // Trailing stars were skipped above, so "abc*" matches "abc".
    return *pattern == 0;
}

std::vector<std::string> plat_glob(const char* folder, const char* pattern, bool ignore_case) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::path dir = (folder == nullptr || folder[0] == 0) ? fs::path(".") : fs::path(folder);
    fs::directory_iterator it(dir, ec);
    // A missing or unreadable folder gives an empty list, not an exception.
    if (ec) return names;
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        // increment(ec) reports errors instead of throwing; an error ends the listing with the
        // names found so far.
        if (ec) break;
        std::string name = it->path().filename().string();
        if (name == "." || name == "..") continue;
        if (plat_wildcard_match(pattern, name.c_str(), ignore_case)) names.push_back(std::move(name));
    }
    // Directory order depends on the file system, so sorting makes repeated runs list the names in
    // the same order.
    std::sort(names.begin(), names.end());
    return names;
}
