#include "host/file_io.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/platform/platform.h"

// Nothing there is a missing file; anything else that stops the read is a failure.
static FileReadResult file_absent_or_failed(const char* path) {
    return plat_path_missing(path) ? FILE_READ_MISSING : FILE_READ_FAILED;
}

FileReadResult file_read_whole(const char* path, u64 max_size, FileBuffer* out) {
    *out = FileBuffer{};
    PlatPathInfo info;
    if (!plat_path_info(path, &info)) return file_absent_or_failed(path);
    if (info.kind != PLAT_PATH_FILE) return FILE_READ_NOT_FILE;
    std::FILE* f = plat_open_regular(path);
    if (f == nullptr) return file_absent_or_failed(path);
    if (std::fseek(f, 0, SEEK_END) != 0) {
        std::fclose(f);
        return FILE_READ_FAILED;
    }
    long end = std::ftell(f);
    if (end < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return FILE_READ_FAILED;
    }
    u64 size = static_cast<u64>(end);
    if (size > max_size) {
        std::fclose(f);
        return FILE_READ_TOO_BIG;
    }
    u8* data = static_cast<u8*>(plat_alloc_large(size));
    if (data == nullptr) {
        std::fclose(f);
        return FILE_READ_NO_MEMORY;
    }
    u64 got = size > 0 ? std::fread(data, 1, size, f) : 0;
    // One more byte readable means the file grew while it was read: not a whole read.
    bool grew = std::fgetc(f) != EOF;
    bool error = std::ferror(f) != 0;
    std::fclose(f);
    if (got != size || grew || error) {
        std::free(data);
        return FILE_READ_FAILED;
    }
    out->data = data;
    out->size = size;
    return FILE_READ_OK;
}

void file_buffer_free(FileBuffer* buf) {
    std::free(buf->data);
    *buf = FileBuffer{};
}

// Removes "<name>.tmp<process>-<n>" files in `folder` whose process is gone (or is this one: a
// write of this process removes its own temporary when it fails, so one still there is another
// process's that had the same number).
static void file_remove_stale_temporaries(const std::string& folder, const std::string& name) {
    const std::string prefix = name + ".tmp";
    for (const std::string& entry : plat_glob(folder.c_str(), (prefix + "*").c_str(), false)) {
        if (entry.compare(0, prefix.size(), prefix) != 0) continue;
        const char* p = entry.c_str() + prefix.size();
        char* end = nullptr;
        const unsigned long long process = std::strtoull(p, &end, 10);
        if (end == p || *end != '-' || end[1] == 0) continue;
        bool digits = true;
        for (const char* q = end + 1; *q != 0; ++q) digits = digits && *q >= '0' && *q <= '9';
        if (!digits) continue;
        if (process == plat_process_id() || !plat_process_alive(process)) plat_remove((folder + entry).c_str());
    }
}

bool file_write_atomic(const char* path, std::span<const std::span<const u8>> pieces) {
    if (path == nullptr || path[0] == 0) return false;
    // A symbolic link stays: the file it leads to is the one replaced, in its own folder.
    std::string target;
    if (!plat_link_target(path, &target) || target.empty()) return false;
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty()) return false;
    file_remove_stale_temporaries(folder, name);

    // The temporary name is unique to this process and attempt, beside the target so that the
    // rename stays within one file system.
    static u32 attempt = 0;
    char tmp[1400];
    int n = std::snprintf(tmp, sizeof tmp, "%s.tmp%llu-%u", target.c_str(),
                          static_cast<unsigned long long>(plat_process_id()), ++attempt);
    if (n < 0 || static_cast<size_t>(n) >= sizeof tmp) return false;
    std::FILE* f = plat_create_new(tmp);
    if (f == nullptr) return false;
    bool ok = true;
    for (std::span<const u8> piece : pieces) {
        if (!piece.empty() && std::fwrite(piece.data(), 1, piece.size(), f) != piece.size()) {
            ok = false;
            break;
        }
    }
    // The new file keeps the permission bits of the one it replaces.
    u32 mode = 0;
    if (ok && plat_file_mode(target.c_str(), &mode)) ok = plat_set_file_mode(f, mode);
    if (!plat_close_synced(f)) ok = false;
    if (ok) ok = plat_rename_over(tmp, target.c_str());
    if (!ok) {
        plat_remove(tmp);
        return false;
    }
    plat_sync_folder(folder.c_str());  // best effort: the file itself is whole either way
    return true;
}

bool file_write_atomic(const char* path, const void* data, u64 size) {
    const std::span<const u8> piece(static_cast<const u8*>(data), size);
    return file_write_atomic(path, std::span<const std::span<const u8>>(&piece, 1));
}
