// Whole-file reads and safe whole-file writes for the host's files (ROMs, patches, battery saves,
// states, settings).
//
// Reads open regular files only and never take more than the caller's limit; a file that is there but
// cannot be opened is a failed read, never a missing file. Writes go to a new temporary file beside
// the target, which is flushed to the disk and then renamed over the target, so the target is either
// the old file or the whole new one, never a part. A target that is a symbolic link is written
// through to the link's target (the link stays), with the old file's permission bits.
#pragma once

#include <span>

#include "base/types.h"

enum FileReadResult : i32 {
    FILE_READ_OK = 0,
    FILE_READ_MISSING = 1,     // no such file
    FILE_READ_NOT_FILE = 2,    // a folder, pipe or device
    FILE_READ_TOO_BIG = 3,     // larger than the caller's limit
    FILE_READ_NO_MEMORY = 4,
    FILE_READ_FAILED = 5,      // there but not readable: no access, a loop of links, a read error,
                               // or a file that changed size while read
};

// A buffer taken with the C allocator; release it with file_buffer_free.
struct FileBuffer {
    u8* data;
    u64 size;
};

// Reads the whole regular file at `path`, at most `max_size` bytes. On success `out` holds the bytes
// (data is non-null even for an empty file). On failure `out` is empty.
FileReadResult file_read_whole(const char* path, u64 max_size, FileBuffer* out);
void file_buffer_free(FileBuffer* buf);

// Writes the pieces one after another as the whole new content of `path` (temporary file beside it,
// then renamed over it, then the folder flushed). False, with the old file untouched and no temporary
// left, on any failure. Temporaries of the same file left by a write that was killed (their process
// is gone) are removed first.
bool file_write_atomic(const char* path, std::span<const std::span<const u8>> pieces);
bool file_write_atomic(const char* path, const void* data, u64 size);
