// Captured standard output and standard error.
#include "CapturedOutput.h"

#include <fcntl.h>   // Required for: open
#include <unistd.h>  // Required for: dup, dup2, close

#include <fstream>
#include <iterator>

namespace fixtures {

namespace {

const char* const file_name = "captured";

}  // namespace

CapturedOutput::CapturedOutput(std::FILE* stream_to_capture)
    : stream(stream_to_capture)
{
    if (!folder.made()) {
        return;
    }
    std::fflush(stream);
    const int descriptor = fileno(stream);
    const int file =
        open(folder.file(file_name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) {
        return;
    }
    saved = dup(descriptor);
    if (saved >= 0 && dup2(file, descriptor) < 0) {
        close(saved);
        saved = -1;
    }
    close(file);
}

CapturedOutput::~CapturedOutput()
{
    give_back();
}

void CapturedOutput::give_back()
{
    if (saved < 0) {
        return;
    }
    std::fflush(stream);
    dup2(saved, fileno(stream));
    close(saved);
    saved = -1;
}

std::string CapturedOutput::text()
{
    if (saved < 0) {
        return std::string();
    }
    give_back();
    std::ifstream file(folder.file(file_name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace fixtures
