/*
 * Spawns a program with its output sent to a file, then polls for its end and turns the wait
 * status into a Result. A positive pid_ means there is still a child to reap; Wait sets it to -1
 * once that is done, which tells the destructor to leave it alone.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testing_support {

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& outputFile)
    : outputFile_(outputFile) {
    std::vector<char*> argv;
    // These pointers borrow from args, which outlives the spawn call; the list must end in a null
    // pointer.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order added, so stdout is already the file when stderr is duplicated
    // from it. Both then share one file offset and do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // posix_spawn does not search PATH, so the first argument must be a path to the program.
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + args.at(0));
}

ChildProcess::~ChildProcess() {
    // The guard matters: kill with pid -1 would signal every process the user may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

void ChildProcess::Signal(int signal) const { kill(pid_, signal); }

ChildProcess::Result ChildProcess::Wait(std::chrono::seconds timeout) {
    Result result;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    // An exit with code 3 gives exitCode 3 and signal 0; a child killed at the deadline keeps
    // exitCode -1 and reports SIGKILL.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.output = Output();
    return result;
}

std::string ChildProcess::Output() const {
    std::ifstream in(outputFile_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ChildProcess::Result ChildProcess::Run(const std::vector<std::string>& args, const std::filesystem::path& outputFile,
                                       std::chrono::seconds timeout) {
    return ChildProcess(args, outputFile).Wait(timeout);
}

}  // namespace testing_support
