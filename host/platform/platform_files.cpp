// Opening, creating, renaming and removing files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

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
