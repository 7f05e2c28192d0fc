// The error box on SDL, beside the magazine: SDL's message box blocks its caller (and on X11
// forks a helper that keeps the magazine's window alive), so each box runs in a process of
// its own, this program started again with kBoxArgument. The process leads a process group of
// its own and holds the read end of a pipe whose write end only the magazine has; when that
// closes (the box's owner goes, or the magazine's process ends however it ends) the group,
// SDL's helper with it, is killed.
#include "platform/platform_sdl.h"
#include "platform/error_box.h"
#include "platform/program_file.h"

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quarnex {

namespace {

constexpr const char* kBoxArgument = "--quarnex-error-box-process";
// The box process's end of the pipe.
constexpr int kLifelineFd = 3;

// Between fork and exec only system calls: the magazine has other threads.
[[noreturn]] void execBox(int lifeline, const char* program, const char* const* argv)
{
    if (lifeline == kLifelineFd)
        fcntl(kLifelineFd, F_SETFD, 0);
    else
        dup2(lifeline, kLifelineFd);
    close_range(kLifelineFd + 1, ~0U, 0);
    setpgid(0, 0);
    execv(program, const_cast<char* const*>(argv));
    _exit(127);
}

}  // namespace

SdlErrorBoxes::~SdlErrorBoxes()
{
    std::lock_guard lock(mutex_);
    for (const Box& box : boxes_) {
        close(box.lifeline);
        while (waitpid(box.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

void SdlErrorBoxes::show(std::string_view text)
{
    const std::string message(text);
    // By its name, so that the box's process is called what the magazine is.
    std::string program = programFile().string();
    if (program.empty())
        program = "/proc/self/exe";
    const char* const argv[] = {"quarnex", kBoxArgument, message.c_str(), nullptr};
    std::lock_guard lock(mutex_);
    std::erase_if(boxes_, [](const Box& box) {
        if (waitpid(box.pid, nullptr, WNOHANG) != box.pid)
            return false;
        close(box.lifeline);
        return true;
    });
    int lifeline[2];
    if (pipe2(lifeline, O_CLOEXEC) != 0) {
        showStderrErrorBox(text);
        return;
    }
    const pid_t pid = fork();
    if (pid == 0)
        execBox(lifeline[0], program.c_str(), argv);
    close(lifeline[0]);
    if (pid < 0) {
        close(lifeline[1]);
        showStderrErrorBox(text);
        return;
    }
    boxes_.push_back(Box{pid, lifeline[1]});
}

int runSdlErrorBoxProcess(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], kBoxArgument) != 0)
        return -1;
    // Only a process that SdlErrorBoxes started leads its own group and holds the lifeline.
    struct stat lifeline {};
    if (getpgrp() != getpid() || fstat(kLifelineFd, &lifeline) != 0 || !S_ISFIFO(lifeline.st_mode))
        return -1;
    std::thread([] {
        char byte = 0;
        while (read(kLifelineFd, &byte, 1) < 0 && errno == EINTR) {
        }
        kill(0, SIGKILL);
    }).detach();
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", argv[2], nullptr) != 0)
        showStderrErrorBox(argv[2]);
    return 0;
}

}  // namespace quarnex
