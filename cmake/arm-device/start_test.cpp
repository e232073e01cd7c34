// The test of the device's start file (start.c), run under the emulator on
// the build's C library, which serves the old versions that the start file
// asks for. Not a GoogleTest suite: GoogleTest finds its tests through
// static constructors, so without them it would run none and pass.
//
// Each check prints a line on stderr when it fails; when all pass, main
// prints "main ran" and a static destructor then prints "destructor ran".
// CTest wants those two lines as the end of the output, which shows that
// the destructors ran, and only once.
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>

namespace {

int constructor_runs = 0;

struct CountsConstruction {
    CountsConstruction() { ++constructor_runs; }
};
CountsConstruction counts_construction;

struct ReportsDestruction {
    ~ReportsDestruction() { std::puts("destructor ran"); }
};
ReportsDestruction reports_destruction;

bool check(bool passed, const char* what)
{
    if (!passed) {
        std::fprintf(stderr, "start_test: %s\n", what);
    }
    return passed;
}

// std::call_once goes through pthread_once, bound to its version of glibc 2.4.
bool call_once_calls_once()
{
    std::once_flag flag;
    int calls = 0;
    for (int i = 0; i < 3; ++i) {
        std::call_once(flag, [&calls] { ++calls; });
    }
    return calls == 1;
}

// fstat64 goes through __fxstat64 of glibc 2.4, given the stat layout version.
bool fstat64_gives_the_size_of_a_file()
{
    char path[] = "/tmp/tovo-start-test-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        return false;
    }
    const std::string content(1234, 'x');
    const bool written =
        write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    struct stat64 status {};
    const bool stated = fstat64(fd, &status) == 0;
    close(fd);
    unlink(path);
    return written && stated && status.st_size == 1234 && S_ISREG(status.st_mode);
}

bool fstat64_fails_on_a_closed_descriptor()
{
    struct stat64 status {};
    errno = 0;
    return fstat64(-1, &status) == -1 && errno == EBADF;
}

[[noreturn]] void throw_runtime_error()
{
    throw std::runtime_error("thrown");
}

// The static libgcc unwinds through the ARM exception tables, found with
// the C library's __gnu_Unwind_Find_exidx.
bool an_exception_is_caught()
{
    try {
        throw_runtime_error();
    } catch (const std::runtime_error& error) {
        return std::string(error.what()) == "thrown";
    }
    return false;
}

// pthread_create and pthread_join go through their versions of glibc 2.4: a
// thread runs, and its result comes back.
void* doubles(void* number)
{
    *static_cast<int*>(number) *= 2;
    return number;
}

bool a_thread_runs_and_is_joined()
{
    int number = 21;
    pthread_t thread;
    if (pthread_create(&thread, nullptr, &doubles, &number) != 0) {
        return false;
    }
    void* result = nullptr;
    return pthread_join(thread, &result) == 0 && result == &number && number == 42;
}

}  // namespace

int main()
{
    bool passed = check(constructor_runs == 1, "the static constructor did not run exactly once");
    passed = check(call_once_calls_once(), "std::call_once did not call exactly once") && passed;
    passed = check(fstat64_gives_the_size_of_a_file(), "fstat64 gave no size, or the wrong one") &&
             passed;
    passed = check(fstat64_fails_on_a_closed_descriptor(), "fstat64(-1) did not fail with EBADF") &&
             passed;
    passed = check(an_exception_is_caught(), "the exception was not caught") && passed;
    passed =
        check(a_thread_runs_and_is_joined(), "no thread ran, or its result was lost") && passed;
    if (!passed) {
        return EXIT_FAILURE;
    }
    std::puts("main ran");
    return EXIT_SUCCESS;
}
