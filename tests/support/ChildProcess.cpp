// Programs run as child processes: argument vectors, environments, the runner.
#include "ChildProcess.h"

#include <fcntl.h>      // Required for: open, fcntl
#include <signal.h>     // Required for: sigaction, sigprocmask, kill
#include <sys/prctl.h>  // Required for: PR_SET_PDEATHSIG
#include <sys/wait.h>   // Required for: waitpid
#include <unistd.h>     // Required for: fork, execve, dup2, chdir

#include <cerrno>
#include <thread>
#include <utility>

extern char** environ;

namespace fixtures {

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

const milliseconds poll_interval{5};

// Opens path for the child's output and puts it in place of target; false
// when it cannot. Async-signal-safe.
bool redirect_to_file(const char* path, int target)
{
    const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0 || dup2(file, target) < 0) {
        return false;
    }
    if (file != target) {
        close(file);
    }
    return true;
}

// In the child, between fork() and exec: async-signal-safe calls only.
[[noreturn]] void become_child(const ChildSetup& setup, pid_t parent, char** argv, char** envp)
{
    prctl(PR_SET_PDEATHSIG, setup.parent_death_signal);
    if (getppid() != parent) {
        _exit(126);
    }
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = SIG_DFL;
    for (int number : setup.default_signals) {
        sigaction(number, &action, nullptr);
    }
    if (!setup.default_signals.empty()) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
    }
    action.sa_handler = SIG_IGN;
    for (int number : setup.ignored_signals) {
        sigaction(number, &action, nullptr);
    }
    const bool placed =
        (setup.stdout_path.empty() || redirect_to_file(setup.stdout_path.c_str(), STDOUT_FILENO)) &&
        (setup.stderr_path.empty() || redirect_to_file(setup.stderr_path.c_str(), STDERR_FILENO)) &&
        (setup.stdout_descriptor < 0 || dup2(setup.stdout_descriptor, STDOUT_FILENO) >= 0) &&
        (setup.stderr_descriptor < 0 || dup2(setup.stderr_descriptor, STDERR_FILENO) >= 0) &&
        (setup.kept_descriptor < 0 || fcntl(setup.kept_descriptor, F_SETFD, 0) == 0) &&
        (setup.folder.empty() || chdir(setup.folder.c_str()) == 0);
    if (!placed) {
        _exit(126);
    }
    for (int descriptor : setup.closed_descriptors) {
        close(descriptor);
    }
    execve(argv[0], argv, envp);
    _exit(127);
}

}  // namespace

ArgumentVector::ArgumentVector(std::vector<std::string> given)
    : texts(std::move(given))
{
    for (std::string& text : texts) {
        pointers.push_back(&text[0]);
    }
    pointers.push_back(nullptr);
}

std::vector<std::string> environment_without(const std::vector<std::string>& names)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool dropped = false;
        for (const std::string& unwanted : names) {
            dropped = dropped || name == unwanted;
        }
        if (!dropped) {
            environment.push_back(text);
        }
    }
    return environment;
}

ChildProcess::ChildProcess(const ChildSetup& setup)
{
    ArgumentVector arguments(setup.arguments);
    ArgumentVector environment(setup.environment ? *setup.environment : environment_without({}));
    const pid_t parent = getpid();
    pid = fork();
    if (pid == 0) {
        become_child(setup, parent, arguments.argv(), environment.argv());
    }
}

ChildProcess::~ChildProcess()
{
    if (started() && !status) {
        end(milliseconds{0});
    }
}

std::optional<int> ChildProcess::wait_for_exit(milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    while (started() && !status) {
        int result = 0;
        if (waitpid(pid, &result, WNOHANG) == pid) {
            status = result;
        } else if (Clock::now() >= deadline) {
            break;
        } else {
            std::this_thread::sleep_for(poll_interval);
        }
    }
    return status;
}

void ChildProcess::send(int signal_number)
{
    if (started() && !status) {
        kill(pid, signal_number);
    }
}

void ChildProcess::end(milliseconds grace)
{
    if (!started() || status) {
        return;
    }
    if (grace.count() > 0) {
        send(SIGTERM);
        if (wait_for_exit(grace)) {
            return;
        }
    }
    kill(pid, SIGKILL);
    int result = 0;
    while (waitpid(pid, &result, 0) < 0 && errno == EINTR) {
    }
    status = result;
}

std::string describe_wait_status(int status)
{
    if (WIFEXITED(status)) {
        return "exit status " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return "killed by signal " + std::to_string(WTERMSIG(status));
    }
    return "wait status " + std::to_string(status);
}

}  // namespace fixtures
