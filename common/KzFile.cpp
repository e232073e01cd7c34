// Opening a data file without waiting: O_NONBLOCK makes the open of a FIFO
// return at once, fstat tells what was opened, and a regular file then reads
// as any other (O_NONBLOCK has no effect on one, and is cleared all the same).
#include "KzFile.h"

#include <fcntl.h>     // Required for: open, fcntl, O_*
#include <sys/stat.h>  // Required for: fstat, S_ISREG
#include <unistd.h>    // Required for: close

#include <cerrno>

namespace kz {

std::FILE* open_regular_file(const char* path, bool& not_regular)
{
    not_regular = false;
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat status;
    const int flags = fcntl(descriptor, F_GETFL);
    std::FILE* file = nullptr;
    if (fstat(descriptor, &status) != 0 || flags < 0) {
        // errno says why
    } else if (!S_ISREG(status.st_mode)) {
        not_regular = true;
    } else if (fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0) {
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
