#pragma once

#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace testsupport {

// A shell command run to its end: what it printed on its standard output
// (a command ending in 2>&1 sends its errors there too), and how it ended as
// pclose reports it, -1 when it could not be started.
struct ShellRun {
    int status = -1;
    std::string output;

    // Its exit code, or -1 when it did not exit of its own.
    int exitCode() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

inline ShellRun RunShell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    run.status = pclose(pipe);
    return run;
}

}  // namespace testsupport
