#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace testing_support {

// Runs a program as a child process with its output (stdout and stderr together) going to a
// file, for tests of whole runs: exit codes, messages, signals. It inherits the environment.
class ChildProcess {
public:
    struct Result {
        int exitCode = -1;    // -1 when it did not exit by itself
        int signal = 0;       // the signal that ended it, 0 when it exited
        bool timedOut = false;
        std::string output;
    };

    ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& outputFile);
    ~ChildProcess();  // kills a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Signal(int signal) const;
    // Waits until it ends; one still running after `timeout` is killed and reported so.
    Result Wait(std::chrono::seconds timeout = std::chrono::seconds(120));
    std::string Output() const;

    // Start, wait, and the result.
    static Result Run(const std::vector<std::string>& args, const std::filesystem::path& outputFile,
                      std::chrono::seconds timeout = std::chrono::seconds(120));

private:
    pid_t pid_ = -1;
    std::filesystem::path outputFile_;
};

}  // namespace testing_support
