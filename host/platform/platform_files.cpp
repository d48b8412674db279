// Opening, creating, renaming and removing files.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "host/platform/platform.h"

std::FILE* plat_open_regular(const char* path) {
    if (path == nullptr || path[0] == 0) return nullptr;
    // Non-blocking, so that a pipe without a writer does not hang the open; checked on the open
    // file itself, so that the file cannot be swapped between the check and the read.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "rb");
    if (f == nullptr) ::close(fd);
    return f;
}

std::FILE* plat_create_new(const char* path) {
    int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "wb");
    if (f == nullptr) {
        ::close(fd);
        ::unlink(path);
    }
    return f;
}

bool plat_close_synced(std::FILE* f) {
    bool ok = std::fflush(f) == 0 && std::ferror(f) == 0;
    if (ok) ok = ::fsync(::fileno(f)) == 0;
    if (std::fclose(f) != 0) ok = false;
    return ok;
}

bool plat_rename_over(const char* from, const char* to) {
    return std::rename(from, to) == 0;
}

bool plat_remove(const char* path) {
    return std::remove(path) == 0;
}

u64 plat_process_id() {
    return static_cast<u64>(::getpid());
}

bool plat_process_alive(u64 id) {
    if (id == 0 || id > 0x7FFFFFFF) return false;
    // A process of another user still runs: the signal is refused, not unanswered.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

void plat_process_setup() {
    ::signal(SIGXFSZ, SIG_IGN);
}

bool plat_link_target(const char* path, std::string* out) {
    std::string at = path != nullptr ? path : "";
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *out = at;
            return true;
        }
        char target[4096];
        const ssize_t n = ::readlink(at.c_str(), target, sizeof target);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof target) return false;
        const std::string link(target, static_cast<size_t>(n));
        // A relative target is taken from the link's own folder.
        const size_t slash = at.rfind('/');
        at = (link[0] == '/' || slash == std::string::npos) ? link : at.substr(0, slash + 1) + link;
    }
    return false;
}

bool plat_file_mode(const char* path, u32* mode) {
    struct stat st {};
    if (::stat(path, &st) != 0) return false;
    *mode = static_cast<u32>(st.st_mode & 07777);
    return true;
}

bool plat_set_file_mode(std::FILE* f, u32 mode) {
    return ::fchmod(::fileno(f), static_cast<mode_t>(mode & 07777)) == 0;
}

bool plat_sync_folder(const char* folder) {
    const int fd = ::open(folder != nullptr && folder[0] != 0 ? folder : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
