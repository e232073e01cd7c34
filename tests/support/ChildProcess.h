// Programs run by the tests as child processes: argument vectors, an
// environment without given variables, and one child runner that waits with
// a timeout and never leaves a child behind.
//
// NOTES: everything the child needs is prepared before fork(); between fork()
// and exec the child makes only async-signal-safe calls, as the test process
// may have threads. A child gets SIGKILL (or the signal that its setup names)
// when the test process ends, and exits at once if that has already happened.
#ifndef TOVO_TEST_CHILD_PROCESS_H
#define TOVO_TEST_CHILD_PROCESS_H

#include <signal.h>     // Required for: SIGKILL
#include <sys/types.h>  // Required for: pid_t

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace fixtures {

// Texts as the argc and argv of main() or execve(): argv ends with a null
// pointer. It owns its texts, and so cannot be copied or moved.
class ArgumentVector {
public:
    explicit ArgumentVector(std::vector<std::string> texts);
    ArgumentVector(const ArgumentVector&) = delete;
    ArgumentVector& operator=(const ArgumentVector&) = delete;

    int argc() const { return static_cast<int>(texts.size()); }
    char** argv() { return pointers.data(); }

private:
    std::vector<std::string> texts;
    std::vector<char*> pointers;
};

// This process's environment, as NAME=VALUE texts, without the variables
// named.
std::vector<std::string> environment_without(const std::vector<std::string>& names);

// How a child starts.
struct ChildSetup {
    std::vector<std::string> arguments;  // the program's path first
    // The whole environment of the child; this process's when not given.
    std::optional<std::vector<std::string>> environment;
    std::string folder;  // the child's working folder; this process's when empty
    // Where standard output and error go: a file, created or truncated, or
    // an open descriptor; this process's own when neither is given.
    std::string stdout_path;
    std::string stderr_path;
    int stdout_descriptor = -1;
    int stderr_descriptor = -1;
    int kept_descriptor = -1;             // left open across exec (close-on-exec cleared)
    std::vector<int> closed_descriptors;  // closed just before exec
    // The signals that the child starts with at their default action and
    // unblocked; then those that it ignores.
    std::vector<int> default_signals;
    std::vector<int> ignored_signals;
    int parent_death_signal = SIGKILL;
};

// A started child. The destructor kills and reaps one that is still running.
class ChildProcess {
public:
    explicit ChildProcess(const ChildSetup& setup);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Whether fork() succeeded (an exec that fails ends the child with 127,
    // a setup that fails with 126).
    bool started() const { return pid > 0; }
    pid_t id() const { return pid; }
    // Waits at most timeout for the child to end; its wait status once it has.
    std::optional<int> wait_for_exit(std::chrono::milliseconds timeout);
    bool running() { return started() && !wait_for_exit(std::chrono::milliseconds{0}); }
    void send(int signal_number);
    // Sends SIGTERM and waits up to grace (none when it is 0), then SIGKILL;
    // reaps the child either way.
    void end(std::chrono::milliseconds grace);

private:
    pid_t pid = -1;
    std::optional<int> status;
};

// A wait status in words: "exit status N", "killed by signal N".
std::string describe_wait_status(int status);

}  // namespace fixtures

#endif
