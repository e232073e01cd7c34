// The support library itself: folders that remove themselves, BMP files
// and pixels read back as they were written, PPM screenshots, and child
// processes.
#include <gtest/gtest.h>
#include <sys/stat.h>  // Required for: stat, S_ISDIR
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Fixtures.h"
#include "Ppm.h"
#include "TemporaryFolder.h"

namespace {

using fixtures::Rgb;
using fixtures::TemporaryFolder;

bool is_folder(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool exists(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

// A file and a folder holding another file.
void fill(const std::string& folder)
{
    std::ofstream(folder + "/a.bmp") << "a";
    ASSERT_EQ(mkdir((folder + "/inner").c_str(), 0700), 0);
    std::ofstream(folder + "/inner/b.dat") << "b";
    ASSERT_TRUE(exists(folder + "/inner/b.dat"));
}

TEST(TemporaryFolderTest, IsRemovedWithEverythingInItByItsOwnerOnly)
{
    std::string path;
    {
        TemporaryFolder folder;
        ASSERT_TRUE(folder.made()) << folder.error();
        path = folder.path();
        EXPECT_TRUE(is_folder(path));
        EXPECT_NE(path.find("/tovo-test-"), std::string::npos) << path;
        ASSERT_NO_FATAL_FAILURE(fill(path));

        // A forked child that destroys its copy leaves the folder alone.
        const pid_t child = fork();
        if (child == 0) {
            {
                TemporaryFolder copy = std::move(folder);
            }
            _exit(0);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(exists(path + "/inner/b.dat"));

        // Moved, it is removed once, by the object that holds it last.
        TemporaryFolder moved = std::move(folder);
        TemporaryFolder other("other");
        other = std::move(moved);
        EXPECT_TRUE(exists(path + "/inner/b.dat"));
    }
    EXPECT_FALSE(exists(path));
}

TEST(TemporaryFolderTest, TheFixturesFoldersGoWhenTheTestEndsOrElseWhenTheRunEnds)
{
    fixtures::FolderCleanup cleanup;
    const std::string before_test = fixtures::temporary_folder();
    const ::testing::TestInfo& info = *::testing::UnitTest::GetInstance()->current_test_info();
    cleanup.OnTestStart(info);
    const std::string first = fixtures::temporary_folder();
    const std::string second = fixtures::temporary_folder();
    EXPECT_NE(first, second);
    ASSERT_NO_FATAL_FAILURE(fill(first));
    cleanup.OnTestEnd(info);
    EXPECT_FALSE(exists(first));
    EXPECT_FALSE(exists(second));
    EXPECT_TRUE(is_folder(before_test));
    cleanup.OnTestProgramEnd(*::testing::UnitTest::GetInstance());
    EXPECT_FALSE(exists(before_test));
}

TEST(PixelsTest, ABmpFileAndASurfaceAtEveryDepthReadBackTheColoursWritten)
{
    const auto colour = [](int x, int y) {
        return Rgb{static_cast<Uint8>(x * 40), static_cast<Uint8>(y * 50), 200};
    };
    const TemporaryFolder folder;
    ASSERT_TRUE(folder.made()) << folder.error();
    const std::string path = folder.file("picture.bmp");
    ASSERT_TRUE(fixtures::try_write_bmp(path, 6, 5, colour)) << SDL_GetError();

    const fixtures::Picture picture(path);
    ASSERT_TRUE(picture.loaded()) << picture.error();
    ASSERT_EQ(picture.width(), 6);
    ASSERT_EQ(picture.height(), 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(picture.at(x, y), colour(x, y)) << "(" << x << ", " << y << ")";
        }
    }

    // Yellow, which every depth holds exactly, in the last pixel of a
    // surface of each depth; red lies in the lowest byte at 32.
    const Rgb yellow = {255, 255, 0};
    const struct {
        int bpp;
        Uint32 red, green, blue;
    } depths[] = {
        {16, 0xF800, 0x07E0, 0x001F},
        {24, 0xFF0000, 0x00FF00, 0x0000FF},
        {32, 0x0000FF, 0x00FF00, 0xFF0000},
    };
    for (const auto& depth : depths) {
        SCOPED_TRACE(depth.bpp);
        SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 7, 3, depth.bpp, depth.red,
                                                    depth.green, depth.blue, 0);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        fixtures::clear(surface, Rgb{0, 0, 0});
        SDL_Rect pixel = {6, 2, 1, 1};
        SDL_FillRect(surface, &pixel, SDL_MapRGB(surface->format, 255, 255, 0));
        EXPECT_EQ(fixtures::pixel_at(surface, 6, 2), yellow);
        EXPECT_EQ(fixtures::pixel_at(surface, 5, 2), (Rgb{0, 0, 0}));
        SDL_FreeSurface(surface);
    }
}

// The child gets the environment given, its folder and its output file; one
// that outlives the wait is still running, and is ended and reaped.
// A screenshot reads back pixel for pixel; a file that is not a binary PPM
// of 8-bit channels within the size limits, or is cut short, reads as none.
TEST(PpmTest, AScreenshotReadsBackAndAnythingElseIsRefused)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.made()) << folder.error();
    const std::string pixels("\x01\x02\x03\xff\x00\x80", 6);  // two pixels
    const std::string side = std::to_string(fixtures::largest_ppm_side);
    const std::string beyond = std::to_string(fixtures::largest_ppm_side + 1);
    struct Case {
        std::string contents;
        bool read;
    };
    const Case cases[] = {
        {"P6\n2 1\n255\n" + pixels, true},
        {"P6 1 2 255\n" + pixels, true},
        {"P6\n2 1\n255\n" + pixels.substr(0, 5), false},
        {"P3\n2 1\n255\n" + pixels, false},
        {"P6\n2 1\n65535\n" + pixels, false},
        {"P6\n2 1\n254\n" + pixels, false},
        {"P6\n0 1\n255\n" + pixels, false},
        {"P6\n2 0\n255\n" + pixels, false},
        {"P6\n" + beyond + " 1\n255\n" + pixels, false},
        {"P6\n1 " + beyond + "\n255\n" + pixels, false},
        {"P6\n" + side + " 1\n255\n" + pixels, false},  // the size is taken, the pixels cut short
        {"", false},
    };
    for (const Case& c : cases) {
        const std::string path = folder.file("shot.ppm");
        std::ofstream(path, std::ios::binary) << c.contents;
        std::string reason;
        const std::optional<fixtures::PpmPicture> picture = fixtures::read_ppm(path, reason);
        EXPECT_EQ(picture.has_value(), c.read) << c.contents.substr(0, 16) << ": " << reason;
        EXPECT_EQ(reason.empty(), c.read) << c.contents.substr(0, 16);
        if (picture && c.read) {
            EXPECT_EQ(picture->at(0, 0), (Rgb{1, 2, 3}));
            EXPECT_EQ(picture->at(picture->width - 1, picture->height - 1), (Rgb{255, 0, 128}));
            EXPECT_EQ(picture->pixels.size(), 2u);
        }
    }
    std::string reason;
    EXPECT_FALSE(fixtures::read_ppm(folder.file("missing.ppm"), reason));
    EXPECT_FALSE(reason.empty());
}

TEST(ChildProcessTest, RunsWithItsSetupAndIsEndedAfterItsTimeout)
{
    setenv("TOVO_SUPPORT_DROPPED", "1", 1);
    setenv("TOVO_SUPPORT_KEPT", "2", 1);
    const std::vector<std::string> environment =
        fixtures::environment_without({"TOVO_SUPPORT_DROPPED"});
    unsetenv("TOVO_SUPPORT_DROPPED");
    unsetenv("TOVO_SUPPORT_KEPT");
    TemporaryFolder folder;
    ASSERT_TRUE(folder.made()) << folder.error();

    fixtures::ChildSetup setup;
    setup.arguments = {"/bin/sh", "-c",
                       "echo \"$PWD ${TOVO_SUPPORT_KEPT:-none} ${TOVO_SUPPORT_DROPPED:-none}\""};
    setup.environment = environment;
    setup.folder = folder.path();
    setup.stdout_path = folder.file("out");
    {
        fixtures::ChildProcess child(setup);
        ASSERT_TRUE(child.started());
        const std::optional<int> status = child.wait_for_exit(std::chrono::seconds(30));
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(fixtures::describe_wait_status(*status), "exit status 0");
    }
    std::ifstream out(folder.file("out"));
    std::string said;
    std::getline(out, said);
    EXPECT_EQ(said, folder.path() + " 2 none");

    setup.arguments = {"/bin/sh", "-c", "exec sleep 60"};
    fixtures::ChildProcess sleeper(setup);
    ASSERT_TRUE(sleeper.started());
    EXPECT_FALSE(sleeper.wait_for_exit(std::chrono::milliseconds(50)).has_value());
    EXPECT_TRUE(sleeper.running());
    sleeper.end(std::chrono::seconds(5));
    EXPECT_FALSE(sleeper.running());
    const std::optional<int> ended = sleeper.wait_for_exit(std::chrono::milliseconds(0));
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(fixtures::describe_wait_status(*ended),
              "killed by signal " + std::to_string(SIGTERM));
}

}  // namespace
