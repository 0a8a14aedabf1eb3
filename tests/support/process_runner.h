// Runs a tool as a separate process through the shell and collects what it prints, for the
// tests of the command-line tools.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace support {

struct ProgramRun {
    int status = -1; // the exit status, or -1 when it did not start or did not exit
    std::string output;
};

// Runs `command` in the working folder and collects its standard output.
inline ProgramRun runProgram(const std::string& command) {
    ProgramRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.output.append(buffer, got);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace support
