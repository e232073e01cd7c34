// Opening a data file without waiting: O_NONBLOCK makes the open of a FIFO
// return at once, fstat64 tells what was opened, and a regular file then
// reads as any other (O_NONBLOCK has no effect on a regular file's reads).
// A socket, or a device whose driver is absent, cannot be opened at all: open
// says so with ENXIO (or ENODEV), and it is no regular file either.
#include "KzFile.h"

#include <fcntl.h>     // Required for: open, O_*
#include <sys/stat.h>  // Required for: fstat64, S_ISREG
#include <unistd.h>    // Required for: close

#include <cerrno>

namespace kz {

std::FILE* open_regular_file(const char* path, bool& not_regular)
{
    not_regular = false;
    if (path == nullptr) {
        errno = EFAULT;
        return nullptr;
    }
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        not_regular = errno == ENXIO || errno == ENODEV;
        return nullptr;
    }
    // fstat64: the one form of the call that the device's glibc 2.4 serves
    // too (its executables bind it to that release's, cmake/arm-device).
    struct stat64 status;
    std::FILE* file = nullptr;
    if (fstat64(descriptor, &status) != 0) {
        // errno says why
    } else if (!S_ISREG(status.st_mode)) {
        not_regular = true;
    } else {
        file = fdopen(descriptor, "rb");
    }
    if (file == nullptr) {
        const int reason = errno;
        close(descriptor);
        errno = reason;
    }
    return file;
}

}  // namespace kz
