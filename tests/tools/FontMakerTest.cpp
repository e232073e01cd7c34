// kzfont-make as its users run it: the game's score font made again byte for
// byte, and one line and a non-zero status for every bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>  // Required for: WIFEXITED, WEXITSTATUS

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Fixtures.h"

namespace {

const std::string font_file = TOVO_FONT_FILE;

struct ToolRun {
    int status = -1;     // the exit status, -1 when the tool did not exit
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

TEST(FontMakerTest, HelpTellsTheArgumentsOnStandardOutput)
{
    const ToolRun run = kzfont_make({"--help"}, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output.find("usage: kzfont-make FONT PIXELS OUT-PREFIX\n"), 0u) << run.output;
    EXPECT_NE(run.output.find("OUT-PREFIX.bmp"), std::string::npos);
    EXPECT_NE(run.output.find("Exit status"), std::string::npos);
}

}  // namespace
