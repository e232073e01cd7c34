// A fresh empty folder for a test's or a benchmark's files, removed with
// everything in it when the object goes.
//
// NOTES: it lies in the system's folder for temporary files ($TMPDIR, else
// /tmp) and is named tovo-PURPOSE-XXXXXX. Only the process that made it
// removes it, so that a forked child which ends normally leaves its parent's
// folder alone.
#ifndef TOVO_TEST_TEMPORARY_FOLDER_H
#define TOVO_TEST_TEMPORARY_FOLDER_H

#include <sys/types.h>  // Required for: pid_t

#include <string>

namespace fixtures {

class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& purpose = "test");  // see made()
    ~TemporaryFolder();
    TemporaryFolder(TemporaryFolder&& other) noexcept;
    TemporaryFolder& operator=(TemporaryFolder&& other) noexcept;
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Whether the folder was made; error() says why not.
    bool made() const { return !folder.empty(); }
    const std::string& error() const { return failure; }
    // The folder's path, without a trailing slash; empty when not made.
    const std::string& path() const { return folder; }
    // The path of the file name inside the folder.
    std::string file(const std::string& name) const { return folder + "/" + name; }

private:
    void remove();

    std::string folder;
    std::string failure;
    pid_t owner = -1;
};

}  // namespace fixtures

#endif
