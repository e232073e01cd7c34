// Opening the data files: regular files only.
#include "KzFile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "Fixtures.h"

namespace {

// What each kind of file gives: a regular file opens and reads; a FIFO that
// no one writes, a device, a folder and a socket (which open() refuses with
// ENXIO before the file's kind is seen) are refused at once as not regular; a
// missing file is refused with errno. A file opened is closed on exec, and
// descriptor 0, when free, is a descriptor like any other.
TEST(OpenRegularFile, OpensRegularFilesOnlyAndNeverWaits)
{
    const std::string folder = fixtures::temporary_folder();
    const std::string regular = folder + "/regular.dat";
    std::FILE* written = std::fopen(regular.c_str(), "wb");
    ASSERT_NE(written, nullptr);
    std::fputs("tovo", written);
    std::fclose(written);
    const std::string fifo = folder + "/fifo.dat";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    const std::string link_to_device = folder + "/zero.dat";
    ASSERT_EQ(symlink("/dev/zero", link_to_device.c_str()), 0) << std::strerror(errno);
    const std::string socket_path = folder + "/socket.dat";
    ASSERT_TRUE(fixtures::make_socket(socket_path)) << std::strerror(errno);

    const struct {
        const char* name;
        std::string path;
        bool opens;
        bool not_regular;
        bool on_descriptor_0 = false;  // opened while descriptor 0 is closed
    } cases[] = {
        {"a regular file", regular, true, false},
        {"a FIFO", fifo, false, true},
        {"a character device", "/dev/null", false, true},
        {"a link to a device", link_to_device, false, true},
        {"a folder", folder, false, true},
        {"a socket", socket_path, false, true},
        {"a missing file", folder + "/missing.dat", false, false},
        {"a regular file on descriptor 0", regular, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool not_regular = !c.not_regular;
        const int standard_input = c.on_descriptor_0 ? dup(0) : -1;
        if (c.on_descriptor_0) {
            ASSERT_NE(standard_input, -1) << std::strerror(errno);
            close(0);
        }
        errno = 0;
        std::FILE* file = kz::open_regular_file(c.path.c_str(), not_regular);
        const int reason = errno;
        EXPECT_EQ(file != nullptr, c.opens);
        EXPECT_EQ(not_regular, c.not_regular);
        if (file != nullptr) {
            EXPECT_EQ(fileno(file) == 0, c.on_descriptor_0);
            EXPECT_NE(fcntl(fileno(file), F_GETFD) & FD_CLOEXEC, 0);
            char text[8] = {};
            EXPECT_EQ(std::fread(text, 1, sizeof text, file), 4u);
            EXPECT_STREQ(text, "tovo");
            std::fclose(file);
        } else if (!c.not_regular) {
            EXPECT_EQ(reason, ENOENT);
        }
        if (c.on_descriptor_0) {
            dup2(standard_input, 0);
            close(standard_input);
        }
    }
}

}  // namespace
