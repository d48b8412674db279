#include "host/file_io.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/platform/platform.h"

FileReadResult file_read_whole(const char* path, u64 max_size, FileBuffer* out) {
    *out = FileBuffer{};
    PlatPathInfo info;
    if (!plat_path_info(path, &info)) return FILE_READ_MISSING;
    if (info.kind != PLAT_PATH_FILE) return FILE_READ_NOT_FILE;
    std::FILE* f = plat_open_regular(path);
    if (f == nullptr) return FILE_READ_MISSING;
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
    u8* data = static_cast<u8*>(std::malloc(size > 0 ? size : 1));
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

bool file_write_atomic(const char* path, std::span<const std::span<const u8>> pieces) {
    if (path == nullptr || path[0] == 0) return false;
    // The temporary name is unique to this process and attempt, beside the target so that the
    // rename stays within one file system.
    static u32 attempt = 0;
    char tmp[1400];
    int n = std::snprintf(tmp, sizeof tmp, "%s.tmp%llu-%u", path,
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
    if (!plat_close_synced(f)) ok = false;
    if (ok) ok = plat_rename_over(tmp, path);
    if (!ok) plat_remove(tmp);
    return ok;
}

bool file_write_atomic(const char* path, const void* data, u64 size) {
    const std::span<const u8> piece(static_cast<const u8*>(data), size);
    return file_write_atomic(path, std::span<const std::span<const u8>>(&piece, 1));
}
