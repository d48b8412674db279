// The open-file window and the file manager through zenity, kdialog and xdg-open.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host/platform/plat_dialog.h"

// The process environment, passed to posix_spawn so the child inherits this process's variables.
extern char** environ;

// The full path of `program` found on PATH, "" when it is not there.
static std::string plat_find_program(const char* program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return {};
    std::string dirs = path;
    size_t start = 0;
    // `<=` lets an entry at the very end of PATH be visited. Empty entries are skipped rather than
    // read as the working folder: "/usr/bin::/bin" checks only /usr/bin/<program> and
    // /bin/<program>.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start);
        if (!candidate.empty()) {
            candidate += '/';
            candidate += program;
            struct stat st {};
            // Only a regular file this process may execute counts, so a directory with the
            // program's name is passed over.
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

// Runs argv[0] with the arguments; its standard output is collected into `out` when given.
// True when it ran and ended with status 0.
static bool plat_run(const std::vector<std::string>& args, std::string* out) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // When output is wanted, the child's standard output becomes the pipe's write end, and both
    // original ends are closed in the child.
    int pipe_fd[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out != nullptr) {
        if (::pipe(pipe_fd) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return false;
        }
        posix_spawn_file_actions_adddup2(&actions, pipe_fd[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipe_fd[0]);
        posix_spawn_file_actions_addclose(&actions, pipe_fd[1]);
    }
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its own write end at once; otherwise read below would never see
    // end-of-file when the child exits.
    if (out != nullptr) ::close(pipe_fd[1]);
    if (rc != 0) {
        if (out != nullptr) ::close(pipe_fd[0]);
        return false;
    }
    if (out != nullptr) {
        char buf[512];
        ssize_t n;
        // Reads until end-of-file, retrying on EINTR. Once about 64 KiB are kept, further output
        // is still read but dropped, so the child does not stall on a full pipe.
        while ((n = ::read(pipe_fd[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0 && out->size() < 64 * 1024) out->append(buf, static_cast<size_t>(n));
        ::close(pipe_fd[0]);
    }
    int status = 0;
    // waitpid is retried on EINTR. Only a normal exit with status 0 counts as success; a child
    // ended by a signal gives false.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool plat_file_dialog_available() {
    return !plat_find_program("zenity").empty() || !plat_find_program("kdialog").empty();
}

bool plat_file_dialog_open(const char* title, const char* folder, const char* filter_name,
                           const char* patterns, PlatFileDialogDone done, void* user) {
    std::vector<std::string> args;
    std::string start = folder != nullptr && folder[0] != 0 ? folder : ".";
    if (start[0] == '-') start = "./" + start;  // never taken for an option
    // The trailing '/' marks the starting point as a folder.
    if (start.back() != '/') start += '/';
    std::string zenity = plat_find_program("zenity");
    if (!zenity.empty()) {
        // zenity takes each filter as "name | patterns". kdialog below takes "patterns|name", with
        // a newline between its two filters.
        args = {zenity, "--file-selection", std::string("--title=") + title, "--filename=" + start,
                std::string("--file-filter=") + filter_name + " | " + patterns, "--file-filter=* | *"};
    } else {
        std::string kdialog = plat_find_program("kdialog");
        if (kdialog.empty()) return false;
        args = {kdialog, "--title", title, "--getopenfilename", start,
                std::string(patterns) + "|" + filter_name + "\n*|*"};
    }
    // The lambda copies the arguments, so the caller's strings may go away once this returns. The
    // detached thread calls `done` on itself, not on the caller's thread.
    std::thread([args, done, user] {
        std::string out;
        const bool ok = plat_run(args, &out);
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        const bool one_line = out.find('\n') == std::string::npos && out.find('\0') == std::string::npos;
        done(user, ok && !out.empty() && one_line ? out.c_str() : nullptr);
    }).detach();
    return true;
}

bool plat_open_folder(const char* folder) {
    std::string opener = plat_find_program("xdg-open");
    if (opener.empty() || folder == nullptr || folder[0] == 0) return false;
    std::string target = folder;
    if (target[0] == '-') target = "./" + target;  // never taken for an option
    std::vector<std::string> args = {opener, target};
    // The program's result is not checked: true only means xdg-open was found and a thread was
    // started.
    std::thread([args] { plat_run(args, nullptr); }).detach();
    return true;
}

void plat_atomic_set(PlatAtomicFlag* flag, i32 value) {
    // std::atomic_ref gives a sequentially consistent store and load on the plain i32 in the
    // struct; the struct's alignas(4) meets atomic_ref's alignment need.
    std::atomic_ref<i32>(flag->value).store(value);
}

i32 plat_atomic_get(PlatAtomicFlag* flag) {
    return std::atomic_ref<i32>(flag->value).load();
}
