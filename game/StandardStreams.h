// Descriptors 0, 1 and 2 opened on /dev/null where the caller left them
// closed (tovo 2>&-, a launcher that closes them), before the run opens
// anything. Otherwise the first file, device or socket that the run opens
// takes one of their numbers: with standard error closed, the X connection
// becomes descriptor 2, and a failure line, or a library's message, written to
// standard error goes into the X socket and the game hangs.
#ifndef TOVO_STANDARD_STREAMS_H
#define TOVO_STANDARD_STREAMS_H

namespace tovo {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed; those
// that are open stay as they are. False when /dev/null cannot be opened.
bool open_closed_standard_streams();

}  // namespace tovo

#endif
