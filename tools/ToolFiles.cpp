// Reading a regular input file whole, and writing output files all or nothing
// through temporary files renamed into place.
#include "ToolFiles.h"

#include <signal.h>    // Required for: sigprocmask, sigpending
#include <sys/stat.h>  // Required for: stat, S_ISREG, fchmod, umask
#include <unistd.h>    // Required for: write, fsync, close, unlink

#include <cerrno>
#include <cstdio>   // Required for: std::fread, std::fclose, std::rename
#include <cstdlib>  // Required for: mkstemp
#include <cstring>  // Required for: std::strerror

#include "KzFile.h"  // Required for: kz::open_regular_file

namespace {

// "PATH: WHAT (the system's reason)".
std::string failure(const std::string& path, const char* what, int reason)
{
    return path + ": " + what + " (" + std::strerror(reason) + ")";
}

// The folder part of path, with its '/', or "" for a name alone.
std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string name_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mode that a new file gets from open(): 0666 less the umask.
mode_t new_file_mode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// Writes all of bytes to descriptor; the errno of the first failure, or 0.
int write_whole(int descriptor, const std::vector<unsigned char>& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return count < 0 ? errno : EIO;
        }
        written += static_cast<std::size_t>(count);
    }
    return 0;
}

// The stop signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT) held while temporary
// files exist, so that none ends the tool between making one and renaming or
// removing it; one that came meanwhile takes effect, with its usual action,
// once they are gone and the mask of before is back. A signal ignored stays
// ignored and is not held.
class HeldStopSignals {
public:
    HeldStopSignals()
    {
        sigemptyset(&held);
        for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            struct sigaction action = {};
            const bool ignored = sigaction(number, nullptr, &action) == 0 &&
                                 (action.sa_flags & SA_SIGINFO) == 0 &&
                                 action.sa_handler == SIG_IGN;
            if (!ignored) {
                sigaddset(&held, number);
            }
        }
        holding = sigprocmask(SIG_BLOCK, &held, &previous) == 0;
    }
    ~HeldStopSignals()
    {
        if (holding) {
            sigprocmask(SIG_SETMASK, &previous, nullptr);
        }
    }
    HeldStopSignals(const HeldStopSignals&) = delete;
    HeldStopSignals& operator=(const HeldStopSignals&) = delete;

    // Whether one of them has come and waits.
    bool one_waits() const
    {
        sigset_t pending;
        if (!holding || sigpending(&pending) != 0) {
            return false;
        }
        for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            if (sigismember(&held, number) == 1 && sigismember(&pending, number) == 1) {
                return true;
            }
        }
        return false;
    }

private:
    sigset_t held;
    sigset_t previous;
    bool holding = false;
};

// One output under its temporary name, and whether a file stood in its place
// before.
struct Staged {
    std::string temporary;
    bool replaces = false;
};

// Writes file to a new temporary file beside it; false with the reason in
// error. The temporary file is gone again on failure.
bool stage(const OutputFile& file, mode_t mode, Staged& staged, std::string& error)
{
    std::string pattern = folder_of(file.path) + "." + name_of(file.path) + ".XXXXXX";
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        error = failure(file.path, "cannot write it", errno);
        return false;
    }
    int reason = fchmod(descriptor, mode) == 0 ? 0 : errno;
    if (reason == 0) {
        reason = write_whole(descriptor, file.bytes);
    }
    // On disk before it is renamed, so that a crash cannot leave an empty
    // file in the place of a whole one.
    if (reason == 0 && fsync(descriptor) != 0) {
        reason = errno;
    }
    if (close(descriptor) != 0 && reason == 0) {
        reason = errno;
    }
    if (reason != 0) {
        unlink(pattern.c_str());
        error = failure(file.path, "cannot write it", reason);
        return false;
    }
    staged.temporary = pattern;
    return true;
}

// Whether something stands at path that is not a regular file; the other
// outcomes of stat (nothing there, a folder of the path missing) are left to
// the writing, which reports them.
bool holds_other_than_a_file(const std::string& path, bool& exists)
{
    struct stat status;
    exists = stat(path.c_str(), &status) == 0;
    return exists && !S_ISREG(status.st_mode);
}

}  // namespace

bool read_regular_file(const std::string& path, std::vector<unsigned char>& bytes,
                       std::string& error)
{
    bool not_regular = false;
    std::FILE* file = kz::open_regular_file(path.c_str(), not_regular);
    if (file == nullptr) {
        error =
            not_regular ? path + ": not a regular file" : failure(path, "cannot open it", errno);
        return false;
    }
    bytes.clear();
    unsigned char buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    const bool read = std::ferror(file) == 0;
    const int reason = errno;
    std::fclose(file);
    if (!read) {
        error = failure(path, "cannot read it", reason);
    }
    return read;
}

bool ends_in_file_name(const std::string& path)
{
    const std::string name = name_of(path);
    return !name.empty() && name != "." && name != "..";
}

bool write_all_or_nothing(const std::vector<OutputFile>& files, std::string& error)
{
    std::vector<Staged> staged(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (holds_other_than_a_file(files[i].path, staged[i].replaces)) {
            error = files[i].path + ": not a regular file";
            return false;
        }
    }
    const mode_t mode = new_file_mode();
    const HeldStopSignals stop_signals;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!stage(files[i], mode, staged[i], error)) {
            for (std::size_t done = 0; done < i; ++done) {
                unlink(staged[done].temporary.c_str());
            }
            return false;
        }
    }
    // A stop signal that came while the files were written stops the tool
    // before any of them is renamed into place: nothing is new.
    if (stop_signals.one_waits()) {
        for (const Staged& file : staged) {
            unlink(file.temporary.c_str());
        }
        error = files.front().path + ": not written: a stop signal came while it was";
        return false;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (std::rename(staged[i].temporary.c_str(), files[i].path.c_str()) != 0) {
            error = failure(files[i].path, "cannot write it", errno);
            for (std::size_t left = i; left < files.size(); ++left) {
                unlink(staged[left].temporary.c_str());
            }
            for (std::size_t done = 0; done < i; ++done) {
                if (!staged[done].replaces) {
                    unlink(files[done].path.c_str());
                }
            }
            return false;
        }
    }
    return true;
}
