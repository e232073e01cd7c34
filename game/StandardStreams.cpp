// Descriptors 0, 1 and 2 held on /dev/null where they were closed.
#include "StandardStreams.h"

#include <fcntl.h>   // Required for: open, O_RDWR
#include <unistd.h>  // Required for: close, STDERR_FILENO

namespace tovo {

bool open_closed_standard_streams()
{
    // open() takes the lowest free descriptor: each open fills the lowest
    // closed one of 0, 1 and 2, until it returns one above them all.
    for (;;) {
        const int descriptor = open("/dev/null", O_RDWR | O_NOCTTY);
        if (descriptor < 0) {
            return false;
        }
        if (descriptor > STDERR_FILENO) {
            close(descriptor);
            return true;
        }
    }
}

}  // namespace tovo
