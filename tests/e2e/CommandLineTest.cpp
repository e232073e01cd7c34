// The real tovo asked for its usage and its version: it answers on stdout
// and ends with status 0 without starting SDL. It runs where no game can
// start: in an empty folder, with no display and a video driver that does not
// exist, so that SDL_Init fails there; a run that got as far as SDL would end
// with status 1 and one line naming SDL_Init.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TemporaryFolder.h"

extern char** environ;

namespace {

// What a run of the game said and how it ended.
struct Outcome {
    int status = -1;  // the exit status; -1 when it did not exit by itself
    std::string out;
    std::string err;
};

std::string contents(const std::string& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Runs the real tovo with arguments in an empty folder, with no display and
// an unknown video driver; stdout goes to stdout_path, or to a file that the
// run reads back when that is empty.
Outcome run_tovo(const std::vector<std::string>& arguments, const std::string& stdout_path = "")
{
    Outcome run;
    const fixtures::TemporaryFolder folder("command-line");
    EXPECT_TRUE(folder.made()) << folder.error();
    const std::string out_path = stdout_path.empty() ? folder.file("out") : stdout_path;
    const std::string err_path = folder.file("err");

    std::vector<std::string> texts = {TOVO_EXECUTABLE};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "SDL_VIDEODRIVER") {
            environment.push_back(text);
        }
    }
    environment.push_back("SDL_VIDEODRIVER=tovo-test-no-video");
    std::vector<char*> argv, envp;
    for (std::string& text : texts) {
        argv.push_back(&text[0]);
    }
    argv.push_back(nullptr);
    for (std::string& text : environment) {
        envp.push_back(&text[0]);
    }
    envp.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (chdir(folder.path().c_str()) != 0 || out < 0 || err < 0 ||
            dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) {
            _exit(126);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    EXPECT_GT(child, 0) << "fork";
    if (child <= 0) {
        return run;
    }

    // Ample for a sanitized build on a loaded machine; the answer is at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "tovo did not end within 30 s";
    } else if (WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    if (stdout_path.empty()) {
        run.out = contents(out_path);
    }
    run.err = contents(err_path);
    return run;
}

std::string trace(const std::vector<std::string>& arguments)
{
    std::ostringstream text;
    text << "tovo";
    for (const std::string& argument : arguments) {
        text << " '" << argument << "'";
    }
    return text.str();
}

TEST(CommandLineTest, WithoutHelpOrVersionFirstTheGameTriesToStartAndCannotHere)
{
    const std::vector<std::string> cases[] = {{}, {"3"}, {"3", "--help"}, {"--helpme"}, {"-h"}};
    for (const auto& arguments : cases) {
        SCOPED_TRACE(trace(arguments));
        const Outcome run = run_tovo(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("tovo: SDL_Init: ", 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
}

TEST(CommandLineTest, VersionPrintsTheProjectsVersionAndExitsWithoutAWindow)
{
    const std::vector<std::string> cases[] = {{"--version"}, {"--version", "3"}};
    for (const auto& arguments : cases) {
        SCOPED_TRACE(trace(arguments));
        const Outcome run = run_tovo(arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "tovo " TOVO_PROJECT_VERSION "\n");
        EXPECT_EQ(run.err, "");
    }
}

TEST(CommandLineTest, HelpPrintsTheUsageAndExitsWithoutAWindow)
{
    const std::vector<std::string> cases[] = {{"--help"}, {"--help", "--version"}};
    for (const auto& arguments : cases) {
        SCOPED_TRACE(trace(arguments));
        const Outcome run = run_tovo(arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.rfind("Usage: tovo [DIFFICULTY]\n", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("TOVO_SCALE"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST(CommandLineTest, AnAnswerThatCannotBeWrittenEndsWithStatusOne)
{
    const std::vector<std::string> cases[] = {{"--help"}, {"--version"}};
    for (const auto& arguments : cases) {
        SCOPED_TRACE(trace(arguments));
        const Outcome run = run_tovo(arguments, "/dev/full");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind("tovo: standard output: ", 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
}

}  // namespace
