// KzFile: opening the files that the sprite engine, the font and the game
// read, so that no file can make them wait.
//
// Opening a FIFO for reading waits until a writer opens it, and reading a
// device may wait for ever; neither is a picture or a width table. A data file
// is opened without waiting, then refused unless it is a regular file.
#ifndef KZ_FILE_H
#define KZ_FILE_H

#include <cstdio>  // Required for: std::FILE

namespace kz {

// path opened for reading in binary mode, as a regular file; never waits.
// Null when it cannot be opened (errno says why), or when it is anything but
// a regular file (a FIFO, a device, a folder, a socket): then not_regular is
// set. A null path opens nothing (errno EFAULT). The caller closes the file.
std::FILE* open_regular_file(const char* path, bool& not_regular);

}  // namespace kz

#endif
