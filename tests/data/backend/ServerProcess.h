// ServerProcess: the built umbrak-server run as a child process on a loopback port with a fresh
// SQLite file — migrated, the real content imported, then serving — for tests of the client
// over real HTTP. The binary is found through UMBRAK_BUILD_DIR, which umbrak_test sets.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Prepares a database and runs the server binary on it as a child process, so that tests can talk
// to it over HTTP. Start runs the migrate and import commands to their end, then launches the
// server and reads its output through a pipe until it announces its port. Spawn launches the child
// for both kinds of run and stores its pid; Run waits for the child, while a serving child is left
// for Stop. BaseUrl is useful only after Start has returned an empty text.
extern char** environ;

namespace InGameData::Testing {

class ServerProcess {
public:
    // Without the variable the path is taken relative to the working directory, under "build".
    static std::filesystem::path Binary() {
        const char* build = std::getenv("UMBRAK_BUILD_DIR");
        return std::filesystem::path(build ? build : "build") / "apps" / "umbrak-server" / "umbrak-server";
    }

    // Returns an empty text on success, else what went wrong.
    std::string Start(const std::filesystem::path& dir) {
        std::string database = "sqlite:" + (dir / "server.db").string();
        logPath = (dir / "server.log").string();
        if (Run({"migrate", "--db", database}) != 0) return "migrate failed; see " + logPath;
        // The content directory is relative too, so the tests have to run from the directory that
        // holds it.
        if (Run({"import", "--db", database, "--content", "content", "--schedule-start", "now"}) != 0)
            return "import failed; see " + logPath;

        int fds[2];
        if (pipe(fds) != 0) return "pipe failed";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // Appends, so the server's errors follow the output of migrate and import in one log.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        // Port 0 lets the system choose a free port; the server's output then tells which one.
        int spawned = Spawn({"serve", "--db", database, "--listen", "127.0.0.1:0", "--threads", "4"}, &actions);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its copy of the write end, or the reading loop would never see the
        // end of the stream if the server exits early.
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            return "cannot start " + Binary().string();
        }
        output = fdopen(fds[0], "r");
        char line[256];
        // Blocks until the server prints its port or closes its output; the latter ends the loop
        // and leads to the error below.
        while (output && std::fgets(line, sizeof line, output)) {
            std::string text(line);
            const std::string prefix = "listening on 127.0.0.1:";
            if (text.rfind(prefix, 0) == 0) {
                port = std::stoi(text.substr(prefix.size()));
                return {};
            }
        }
        return "the server exited before listening; see " + logPath;
    }

    // Asks the child to end and waits for it, so no zombie is left. Both parts reset their member,
    // so a second call, such as the destructor's, does nothing.
    void Stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
            pid = -1;
        }
        // Closed after the child has ended, so the server never writes into a pipe without a
        // reader.
        if (output) {
            std::fclose(output);
            output = nullptr;
        }
    }

    ~ServerProcess() { Stop(); }

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }
    int Port() const { return port; }

private:
    std::vector<std::string> Environment() const {
        std::vector<std::string> env;
        // Drops an inherited key first, so the child sees exactly one value, the one added below.
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("UMBRAK_SECRET_KEY=", 0) != 0) env.emplace_back(*e);
        env.emplace_back("UMBRAK_SECRET_KEY=client-test-secret");
        return env;
    }

    // Puts the binary in front as argv[0]. The pointer arrays refer to the strings in args and
    // env, which must stay unchanged until posix_spawn returns. Gives 0 on success, else an error
    // number.
    int Spawn(std::vector<std::string> args, posix_spawn_file_actions_t* actions) {
        std::string binary = Binary().string();
        args.insert(args.begin(), binary);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = Environment();
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        return posix_spawn(&pid, binary.c_str(), actions, nullptr, argv.data(), envp.data());
    }

    // Runs one command to its end and returns its exit code, or -1 if it could not be started or
    // was ended by a signal.
    int Run(std::vector<std::string> args) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        int spawned = Spawn(std::move(args), &actions);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        // The child is already reaped; keeping its pid would let Stop signal an unrelated process
        // that got the same number.
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid = -1;
    FILE* output = nullptr;
    int port = 0;
    std::string logPath;
};

}  // namespace InGameData::Testing
