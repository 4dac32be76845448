// ServerProcess: runs the real umbrak-server program as a child process for tests.
//
// The program's path is compiled in (UMBRAK_SERVER_PROGRAM); UMBRAK_BUILD_DIR, when set, points
// at another build tree. Start waits until the server prints its "listening on HOST:PORT" line;
// Signal/Wait end it. One test thread only.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace Backend::Testing {

inline std::string ServerProgram() {
    if (const char* dir = std::getenv("UMBRAK_BUILD_DIR"); dir && *dir)
        return std::string(dir) + "/apps/umbrak-server/umbrak-server";
#ifdef UMBRAK_SERVER_PROGRAM
    return UMBRAK_SERVER_PROGRAM;
#else
    return "apps/umbrak-server/umbrak-server";
#endif
}

struct ProgramResult {
    int ExitCode = -1;
    std::string Output;  // stdout and stderr together
};

// Runs the program to completion; with a timeout, a program still running then is ended
// (exit code 124) rather than hanging the test.
inline ProgramResult RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                                int timeoutSeconds = 0) {
    std::string command;
    for (const std::string& e : env) command += e + " ";
    if (timeoutSeconds > 0) command += "timeout " + std::to_string(timeoutSeconds) + " ";
    command += "'" + ServerProgram() + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " 2>&1";
    ProgramResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.Output.append(buffer, n);
    int status = ::pclose(pipe);
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class ServerProcess {
public:
    ~ServerProcess() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            Wait();
        }
        if (output >= 0) ::close(output);
    }

    // Starts `umbrak-server serve --listen 127.0.0.1:0 <args>`; false if it exits instead.
    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> argv{ServerProgram(), "serve", "--listen", "127.0.0.1:0", "--no-access-log"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> cargs;
        for (auto& a : argv) cargs.push_back(a.data());
        cargs.push_back(nullptr);
        std::vector<std::string> envStrings;
        for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
        envStrings.insert(envStrings.end(), env.begin(), env.end());
        std::vector<char*> cenv;
        for (auto& e : envStrings) cenv.push_back(e.data());
        cenv.push_back(nullptr);
        int rc = posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), cenv.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        output = fds[0];
        if (rc != 0) {
            pid = -1;
            return false;
        }
        std::string line;
        char c;
        while (::read(output, &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            const std::string prefix = "listening on 127.0.0.1:";
            if (line.rfind(prefix, 0) == 0) {
                port = std::stoi(line.substr(prefix.size()));
                return true;
            }
            line.clear();
        }
        return false;  // the server ended before listening
    }

    int Port() const { return port; }
    void Signal(int signal) { ::kill(pid, signal); }
    // The exit code, or 128 + signal when a signal ended it.
    int Wait() {
        if (pid <= 0) return -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
        return -1;
    }

private:
    pid_t pid = -1;
    int output = -1;
    int port = 0;
};

}  // namespace Backend::Testing
