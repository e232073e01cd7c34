// The files of the build machine's tools: an input read only when it is a
// regular file, so that a FIFO or a device cannot make a tool wait, and
// outputs that appear together or not at all, so that a failure leaves no
// half-written or half-made set behind.
#ifndef TOVO_TOOLS_TOOL_FILES_H
#define TOVO_TOOLS_TOOL_FILES_H

#include <string>
#include <vector>

// The whole of the file at path. False, with the reason in error (one line,
// naming the file), when it cannot be opened or read, or when it is anything
// but a regular file (a FIFO, a device, a folder, a socket), which is refused
// without waiting for it.
bool read_regular_file(const std::string& path, std::vector<unsigned char>& bytes,
                       std::string& error);

// Whether path ends in a file name: it is not empty, does not end in '/',
// and its last part is neither "." nor "..".
bool ends_in_file_name(const std::string& path);

// One output file: where it goes, and what it holds.
struct OutputFile {
    std::string path;
    std::vector<unsigned char> bytes;
};

// Writes every file, or none. Each is written whole under a temporary name
// in its own folder (".NAME.XXXXXX", beside it); once all of them are, each is
// renamed into place, replacing an older file there. Something other than a
// regular file in place of one (a folder, a FIFO, a device) is refused before
// anything is written. False, with the reason in error (one line, naming the
// file), when a file cannot be written: then the temporary files are gone,
// and no file is new. A rename that fails after others succeeded takes back
// out those that had no older file in their place; an older file that one of
// them replaced stays replaced. The stop signals (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) wait while temporary files exist: one that comes before the
// renames removes them, and then ends the process by its usual action (a
// program that handles it gets false instead); one that comes during the
// renames waits until they are done.
bool write_all_or_nothing(const std::vector<OutputFile>& files, std::string& error);

#endif
