// The real tovo asked for its usage and its version: it answers on stdout
// and ends with status 0 without starting SDL. It runs where no game can
// start: in an empty folder, with no display and a video driver that does not
// exist, so that SDL_Init fails there; a run that got as far as SDL would end
// with status 1 and one line naming SDL_Init.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TemporaryFolder.h"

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

    fixtures::ChildSetup setup;
    setup.arguments = {TOVO_EXECUTABLE};
    setup.arguments.insert(setup.arguments.end(), arguments.begin(), arguments.end());
    setup.environment =
        fixtures::environment_without({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    setup.environment->push_back("SDL_VIDEODRIVER=tovo-test-no-video");
    setup.folder = folder.path();
    setup.stdout_path = out_path;
    setup.stderr_path = err_path;
    fixtures::ChildProcess child(setup);
    EXPECT_TRUE(child.started()) << "fork";
    if (!child.started()) {
        return run;
    }

    // Ample for a sanitized build on a loaded machine; the answer is at once.
    const std::optional<int> status = child.wait_for_exit(std::chrono::seconds(30));
    if (!status) {
        child.end(std::chrono::milliseconds{0});
        ADD_FAILURE() << "tovo did not end within 30 s";
    } else if (WIFEXITED(*status)) {
        run.status = WEXITSTATUS(*status);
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
        EXPECT_NE(run.out.find("DIFFICULTY is 0 to 8"), std::string::npos) << run.out;
        // The game's usage alone: the launcher adds its own variables.
        EXPECT_EQ(run.out.find("scripts/"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("TOVO_"), std::string::npos) << run.out;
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
