// kzfont-make as its users run it: the game's score font made again byte for
// byte, one line and a non-zero status for every bad input, no wait on a FIFO,
// and both files or neither.
#include <gtest/gtest.h>
#include <signal.h>    // Required for: SIGXFSZ, the stop signals
#include <sys/stat.h>  // Required for: mkfifo, mkdir, stat
#include <sys/wait.h>  // Required for: WIFEXITED, WEXITSTATUS
#include <fcntl.h>     // Required for: O_CLOEXEC
#include <unistd.h>    // Required for: pipe2, read, close

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Fixtures.h"

namespace {

const std::string font_file = TOVO_FONT_FILE;

struct ToolRun {
    int status = -1;     // the exit status, -1 when the tool did not exit
    int signal = 0;      // the signal that ended it, 0 when none did
    std::string output;  // what it wrote on the stream asked for
};

// Runs kzfont-make with arguments (each quoted for the shell) and keeps its
// stderr, or its stdout when asked.
ToolRun kzfont_make(const std::vector<std::string>& arguments, bool keep_stdout = false)
{
    std::string command = std::string("'") + KZFONT_MAKE + "'";
    for (const std::string& argument : arguments) {
        command += " '" + argument + "'";
    }
    command += keep_stdout ? " 2>/dev/null" : " 2>&1 >/dev/null";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        run.output += buffer;
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs kzfont-make in `folder` as a user runs it, as a child that must end
// within 30 seconds (killed if it does not), and keeps its stderr: with a
// file size limit in bytes when `largest_file` is not negative, as `ulimit
// -f` sets it, and with `environment` (NAME=VALUE) added. SIGXFSZ and the
// stop signals start at their default action, as a shell leaves them,
// whatever this test was given: a child inherits ignored signals.
ToolRun kzfont_make_in(const std::string& folder, const std::vector<std::string>& arguments,
                       long largest_file = -1, const std::vector<std::string>& environment = {})
{
    fixtures::ChildSetup setup;
    // No core file from a SIGQUIT.
    setup.arguments = {"/usr/bin/prlimit", "--core=0"};
    if (largest_file >= 0) {
        setup.arguments.push_back("--fsize=" + std::to_string(largest_file));
    }
    setup.arguments.push_back(KZFONT_MAKE);
    setup.arguments.insert(setup.arguments.end(), arguments.begin(), arguments.end());
    if (!environment.empty()) {
        setup.environment = fixtures::environment_without({});
        setup.environment->insert(setup.environment->end(), environment.begin(), environment.end());
    }
    setup.default_signals = {SIGXFSZ, SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    setup.folder = folder;
    // Standard error is a pipe, as a terminal would be, not a file: the
    // size limit would stop the line written to a file too. The line fits
    // the pipe's buffer, so it is read once the tool has ended.
    ToolRun run;
    int errors[2];
    if (pipe2(errors, O_CLOEXEC) != 0) {
        return run;
    }
    setup.stderr_descriptor = errors[1];
    setup.stdout_path = "/dev/null";
    std::optional<int> status;
    {
        fixtures::ChildProcess child(setup);
        status = child.wait_for_exit(std::chrono::seconds(30));
        if (!status) {
            child.end(std::chrono::milliseconds(0));
        }
    }
    close(errors[1]);
    run.status = status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    run.signal = status && WIFSIGNALED(*status) ? WTERMSIG(*status) : 0;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(errors[0], buffer, sizeof buffer)) > 0) {
        run.output.append(buffer, static_cast<std::size_t>(count));
    }
    close(errors[0]);
    return run;
}

// The names in a folder.
std::set<std::string> names_in(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

bool is_fifo(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

std::string contents(const std::string& path)
{
    std::ifstream file(path, std::ios::in | std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int lines_in(const std::string& text)
{
    int lines = 0;
    for (char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

TEST(FontMakerTest, MakesTheGamesScoreFontByteForByte)
{
    // The files that the build made with this tool, which must match the
    // digests that tests/tools/score-font.sha256 checks, made again here.
    const std::string prefix = fixtures::temporary_folder() + "/score";
    const ToolRun run = kzfont_make({font_file, TOVO_FONT_PIXELS, prefix});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    const std::string sheet = contents(prefix + ".bmp");
    const std::string widths = contents(prefix + ".dat");
    EXPECT_EQ(widths.size(), 256u);
    EXPECT_EQ(sheet.size(), 54u + 256u * 256u * 3u) << "a 24-bit BMP of 256 x 256";
    EXPECT_TRUE(sheet == contents(std::string(TOVO_RUN_DIR) + "/vera.bmp"));
    EXPECT_TRUE(widths == contents(std::string(TOVO_RUN_DIR) + "/vera.dat"));
}

TEST(FontMakerTest, TellsWhatIsWrongInOneLineWithANonZeroStatus)
{
    const std::string folder = fixtures::temporary_folder();
    const std::string not_a_font = folder + "/notes.ttf";
    std::ofstream(not_a_font) << "these are notes, not glyphs\n";
    const std::string out = folder + "/out";
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string named;  // what the line must name
    } cases[] = {
        {{folder + "/missing.ttf", TOVO_FONT_PIXELS, out}, 1, folder + "/missing.ttf"},
        {{not_a_font, TOVO_FONT_PIXELS, out}, 1, not_a_font},
        {{font_file, "16", out},
         1,
         std::string("the largest size that fits is ") + TOVO_FONT_PIXELS},
        {{font_file, TOVO_FONT_PIXELS, folder + "/no-such-folder/out"},
         1,
         folder + "/no-such-folder/out.bmp"},
        {{font_file, "0", out}, 2, "'0'"},
        {{font_file, "65", out}, 2, "'65'"},
        {{font_file, "13px", out}, 2, "'13px'"},
        {{font_file, "", out}, 2, "''"},
        {{font_file, TOVO_FONT_PIXELS}, 2, "usage: kzfont-make FONT PIXELS OUT-PREFIX"},
        {{}, 2, "usage: kzfont-make FONT PIXELS OUT-PREFIX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.arguments.size() << " arguments, naming " << c.named);
        const ToolRun run = kzfont_make(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(lines_in(run.output), 1) << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
        EXPECT_FALSE(std::ifstream(out + ".bmp").good()) << "nothing written";
        EXPECT_FALSE(std::ifstream(out + ".dat").good()) << "nothing written";
    }
}

// A FIFO or a folder in place of the font is refused at once: a FIFO would
// otherwise wait for a writer for ever.
TEST(FontMakerTest, ReadsOnlyARegularFontFile)
{
    const std::string folder = fixtures::temporary_folder();
    ASSERT_EQ(mkfifo((folder + "/fifo.ttf").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((folder + "/folder.ttf").c_str(), 0700), 0);
    for (const char* font : {"fifo.ttf", "folder.ttf"}) {
        SCOPED_TRACE(font);
        const ToolRun run = kzfont_make_in(folder, {font, TOVO_FONT_PIXELS, "out"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, std::string("kzfont-make: ") + font + ": not a regular file\n");
        EXPECT_EQ(names_in(folder), (std::set<std::string>{"fifo.ttf", "folder.ttf"}));
    }
}

// Something other than a file where an output goes (a FIFO, which would
// make the tool wait for a reader, or a folder) is refused before anything
// is written.
TEST(FontMakerTest, RefusesAnOutputPlaceThatIsNotAFile)
{
    const struct {
        const char* name;
        bool fifo;  // else a folder
    } cases[] = {
        {"out.bmp", true},
        {"out.dat", true},
        {"out.bmp", false},
        {"out.dat", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.fifo ? " a FIFO" : " a folder"));
        const std::string folder = fixtures::temporary_folder();
        const std::string place = folder + "/" + c.name;
        ASSERT_EQ(c.fifo ? mkfifo(place.c_str(), 0600) : mkdir(place.c_str(), 0700), 0);
        const ToolRun run = kzfont_make_in(folder, {font_file, TOVO_FONT_PIXELS, "out"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output,
                  std::string("kzfont-make: out") + (c.name + 3) + ": not a regular file\n");
        EXPECT_EQ(names_in(folder), std::set<std::string>{c.name}) << "nothing new";
        EXPECT_EQ(is_fifo(place), c.fifo);
    }
}

// A write that fails part way, as on a full disk, leaves neither file and no
// temporary file behind, and older files as they were; a write that succeeds
// replaces them.
TEST(FontMakerTest, WritesBothFilesOrNeither)
{
    const std::string folder = fixtures::temporary_folder();
    for (bool older_files : {false, true}) {
        SCOPED_TRACE(older_files ? "over older files" : "in an empty folder");
        if (older_files) {
            std::ofstream(folder + "/out.bmp") << "older sheet";
            std::ofstream(folder + "/out.dat") << "older widths";
        }
        const std::set<std::string> before = names_in(folder);
        // The sheet is 196,662 bytes, the width file 256.
        for (long largest_file : {1024L, 100000L, 196661L}) {
            SCOPED_TRACE(testing::Message() << "files of at most " << largest_file << " bytes");
            const ToolRun run =
                kzfont_make_in(folder, {font_file, TOVO_FONT_PIXELS, "out"}, largest_file);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.output, "kzfont-make: out.bmp: cannot write it (File too large)\n");
            EXPECT_EQ(names_in(folder), before);
            if (older_files) {
                EXPECT_EQ(contents(folder + "/out.bmp"), "older sheet");
                EXPECT_EQ(contents(folder + "/out.dat"), "older widths");
            }
        }
        const ToolRun run = kzfont_make_in(folder, {font_file, TOVO_FONT_PIXELS, "out"}, 196662);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(names_in(folder), (std::set<std::string>{"out.bmp", "out.dat"}));
        EXPECT_TRUE(contents(folder + "/out.bmp") ==
                    contents(std::string(TOVO_RUN_DIR) + "/vera.bmp"));
        EXPECT_TRUE(contents(folder + "/out.dat") ==
                    contents(std::string(TOVO_RUN_DIR) + "/vera.dat"));
        std::filesystem::remove(folder + "/out.bmp");
        std::filesystem::remove(folder + "/out.dat");
    }
}

// Under a file size limit of 0 to 100 blocks of 1024 bytes, as `(ulimit -f N;
// kzfont-make ...)` sets it (the sheet takes 193), with SIGXFSZ at its
// default action: the tool is not killed by it, but says "File too large" in
// its one line, with status 1, and leaves no file, temporary or new.
TEST(FontMakerTest, AFileSizeLimitIsAFailedWriteSaidInOneLine)
{
    const std::string folder = fixtures::temporary_folder();
    for (long blocks = 0; blocks <= 100; ++blocks) {
        SCOPED_TRACE(testing::Message() << "ulimit -f " << blocks);
        const ToolRun run =
            kzfont_make_in(folder, {font_file, TOVO_FONT_PIXELS, "old"}, blocks * 1024);
        EXPECT_EQ(run.signal, 0) << strsignal(run.signal);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "kzfont-make: old.bmp: cannot write it (File too large)\n");
        EXPECT_EQ(names_in(folder), std::set<std::string>{});
    }
}

// A stop signal that comes while the files are written (raised inside the
// first fsync, by a preloaded library) ends the tool by that signal, as it
// ends any command, once the temporary files are gone: older files stay as
// they were, and nothing is new.
TEST(FontMakerTest, AStopSignalDuringTheWriteLeavesNoTemporaryFile)
{
#ifndef TOVO_WRITE_SIGNAL_SHIM
    GTEST_SKIP() << "a cross build runs the build machine's kzfont-make";
#else
    const std::string folder = fixtures::temporary_folder();
    std::ofstream(folder + "/out.bmp") << "older sheet";
    std::ofstream(folder + "/out.dat") << "older widths";
    const char* asan_options = std::getenv("ASAN_OPTIONS");
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(number));
        const ToolRun run = kzfont_make_in(
            folder, {font_file, TOVO_FONT_PIXELS, "out"}, -1,
            {std::string("LD_PRELOAD=") + TOVO_WRITE_SIGNAL_SHIM,
             "TOVO_SHIM_SIGNAL=" + std::to_string(number),
             std::string("ASAN_OPTIONS=verify_asan_link_order=0") +
                 (asan_options != nullptr ? std::string(":") + asan_options : std::string())});
        EXPECT_EQ(run.output, "shim: raised signal " + std::to_string(number) + " in fsync\n");
        EXPECT_EQ(run.signal, number) << "exit status " << run.status;
        EXPECT_EQ(names_in(folder), (std::set<std::string>{"out.bmp", "out.dat"}));
        EXPECT_EQ(contents(folder + "/out.bmp"), "older sheet");
        EXPECT_EQ(contents(folder + "/out.dat"), "older widths");
    }
#endif
}

// A prefix must end in a file name: "" would write the hidden files .bmp and
// .dat, "fonts/" fonts/.bmp and fonts/.dat.
TEST(FontMakerTest, APrefixWithoutAFileNameIsAWrongArgument)
{
    const std::string folder = fixtures::temporary_folder();
    ASSERT_EQ(mkdir((folder + "/fonts").c_str(), 0700), 0);
    for (const char* prefix : {"", "fonts/", ".", "..", "fonts/.", "fonts/.."}) {
        SCOPED_TRACE(testing::Message() << "'" << prefix << "'");
        const ToolRun run = kzfont_make_in(folder, {font_file, TOVO_FONT_PIXELS, prefix});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output,
                  std::string("kzfont-make: OUT-PREFIX must end in a file name, not '") + prefix +
                      "'\n");
        EXPECT_EQ(names_in(folder), std::set<std::string>{"fonts"});
        EXPECT_TRUE(names_in(folder + "/fonts").empty());
    }
}

TEST(FontMakerTest, HelpTellsTheArgumentsOnStandardOutput)
{
    const ToolRun run = kzfont_make({"--help"}, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output.find("usage: kzfont-make FONT PIXELS OUT-PREFIX\n"), 0u) << run.output;
    EXPECT_NE(run.output.find("OUT-PREFIX.bmp"), std::string::npos);
    EXPECT_NE(run.output.find("Exit status"), std::string::npos);
}

}  // namespace
