/*
 * Runs the built program through the shell for the runtime tests and gathers what the run reports.
 * Each word is single-quoted and passed to `env`, after a change into the run's folder and after
 * the per-user folder assignments. Standard output is thrown away and standard error goes to
 * `<folder>/.stderr`, which is read back and then removed. The remaining helpers build paths under
 * the build and source trees, and ask the shell whether a command can be found.
 */
#include "tests/host_runtime/runtime_test_util.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

// Quotes a word for the shell. Each `'` becomes `'\''`, which closes the quote, adds an escaped
// quote and opens a new one: `it's` becomes `'it'\''s'`.
static std::string quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

ProgramRun run_program(const std::string& folder, const std::vector<std::string>& env,
                       const std::vector<std::string>& words) {
    const std::string err_path = folder + "/.stderr";
    std::ostringstream cmd;
    cmd << "cd " << quoted(folder) << " && env";
    // The per-user folders lie in the run's folder, so that no run reaches the real ones (a test's
    // own assignments come later and win).
    cmd << ' ' << quoted("XDG_CONFIG_HOME=" + folder + "/.user/config") << ' '
        << quoted("XDG_DATA_HOME=" + folder + "/.user/data");
    for (const std::string& e : env) cmd << ' ' << quoted(e);
    for (const std::string& w : words) cmd << ' ' << quoted(w);
    cmd << " >/dev/null 2>" << quoted(err_path);
    // Any fixed `.stderr` file left by an earlier run in the same folder is overwritten here.
    const int status = std::system(cmd.str().c_str());
    ProgramRun run{-1, {}};
    // The exit code stays -1 when `system` itself fails or the program did not exit normally, for
    // instance when a signal stopped it.
    if (status != -1 && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    const std::vector<u8> err = read_bytes(err_path);
    run.err.assign(err.begin(), err.end());
    std::remove(err_path.c_str());
    return run;
}

std::string program_path() {
    return std::string(TL_BINARY_DIR) + "/tillvale";
}

std::string standin_rom_tool_path() {
    return std::string(TL_BINARY_DIR) + "/make_standin_rom";
}

bool have_command(const std::string& name) {
    // `command -v` exits with 0 only when the name resolves, so the exit status alone answers the
    // question.
    return std::system(("command -v " + quoted(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// The screen description is passed as one word after `-s`, so its blanks reach the script as a
// single argument.
std::vector<std::string> virtual_display_words(const std::string& screen) {
    return {std::string(TL_SOURCE_DIR) + "/tests/support/run-in-xvfb.sh", "-s", "-screen 0 " + screen};
}

bool have_virtual_display() {
    return have_command("Xvfb");
}
