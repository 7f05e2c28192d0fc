// Runs ca65 and ld65 in a private temporary folder and reports their complaints.
#include "tools/sidsong/assemble.h"

#include "platform/files.h"
#include "platform/program_file.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

// Turns generated assembly source into a finished tune file by running two external programs in
// turn. Source, object and log live in a fresh temporary folder that is removed at the end,
// whether or not the programs succeeded. Both programs write to the same log, and its text becomes
// the returned problem when one fails; an empty string means success.
extern char** environ;

namespace quarnex::sidsong {
namespace {

namespace fs = std::filesystem;

// Pads to four digits, so 0x801 gives $0801. The same text serves as a linker value and in
// messages.
std::string hexAddress(int address)
{
    char text[8];
    std::snprintf(text, sizeof text, "$%04X", address);
    return text;
}

// Runs a program found on PATH with its output going to `log`; true when it exits with 0.
bool run(const std::vector<std::string>& arguments, const fs::path& log)
{
    // The pointers borrow the text of the argument strings, which must stay unchanged until the
    // program has been started. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Appending keeps what an earlier program wrote to the shared log.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // File actions run in the order they were added, so standard output is already the log when
    // standard error is made a copy of it.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // The reason goes into the log because the caller reads its message from there.
        std::ofstream(log, std::ios::app) << "cannot run " << arguments[0] << " (install cc65)\n";
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    // A program ended by a signal has no exit code and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What the assembler and linker said, without the last line's end.
std::string readLog(const fs::path& path)
{
    constexpr size_t kMaxLogBytes = size_t(1) << 20;
    std::string text, error;
    if (!readTextFile(path, kMaxLogBytes, text, error))
        return error;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

}  // namespace

std::string playerDirectory()
{
    // An installed quarnex-gen finds the routine installed beside it, a built one in the
    // source tree it was built from.
    const fs::path program = programFile();
    // Going up twice turns PREFIX/bin/quarnex-gen into PREFIX. Both files must be present,
    // otherwise the built-in folder is used.
    if (!program.empty()) {
        const fs::path installed = program.parent_path().parent_path() / "share" / "quarnex" / "sidsong";
        std::error_code ec;
        if (fs::is_regular_file(installed / "player.s", ec) && fs::is_regular_file(installed / "tune.cfg", ec))
            return installed.string();
    }
    return SIDSONG_PLAYER_DIR;
}

std::string assemble(const std::string& assembly, int load, const std::string& output)
{
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
    // folder path is taken only afterwards.
    std::string folderName = (fs::temp_directory_path() / "sidsong-XXXXXX").string();
    if (!mkdtemp(folderName.data()))
        return "cannot make a temporary folder";
    const fs::path folder = folderName;
    const fs::path source = folder / "tune.s";
    const fs::path object = folder / "tune.o";
    const fs::path log = folder / "log.txt";
    // A tune below $D000 has to end before the I/O area, a higher one before the 6502 vectors at
    // $FFFA: load $1000 gives $D000, load $E000 gives $FFFA.
    const std::string end = hexAddress(load < 0xD000 ? 0xD000 : 0xFFFA);
    std::string problem;
    const bool written =
        writeFile(source, {reinterpret_cast<const uint8_t*>(assembly.data()), assembly.size()}, problem);
    if (written && !run({"ca65", "-I", playerDirectory(), "-o", object.string(), source.string()}, log))
        problem = "ca65: " + readLog(log);
    else if (written && !run({"ld65", "-C", playerDirectory() + "/tune.cfg", "-D", "__LOAD__=" + hexAddress(load),
                              "-D", "__END__=" + end, "-o", output, object.string()},
                             log))
    {
        const std::string complaint = readLog(log);
        problem = complaint.find("overflow") != std::string::npos
                      ? "the tune does not fit between " + hexAddress(load) + " and " + end + " (" + complaint + ")"
                      : "ld65: " + complaint;
    }
    std::error_code ignored;
    // The log has been read by now. A failure to clean up does not change the result.
    fs::remove_all(folder, ignored);
    return problem;
}

}  // namespace quarnex::sidsong
