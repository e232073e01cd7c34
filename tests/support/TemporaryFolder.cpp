// Temporary folders that remove themselves.
#include "TemporaryFolder.h"

#include <unistd.h>  // Required for: getpid

#include <cerrno>
#include <cstdlib>  // Required for: mkdtemp
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fixtures {

TemporaryFolder::TemporaryFolder(const std::string& purpose)
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) {
        failure = "no folder for temporary files: " + error.message();
        return;
    }
    std::string pattern = (base / ("tovo-" + purpose + "-XXXXXX")).string();
    if (mkdtemp(&pattern[0]) == nullptr) {
        failure = pattern + ": " + std::strerror(errno);
        return;
    }
    folder = pattern;
    owner = getpid();
}

TemporaryFolder::~TemporaryFolder()
{
    remove();
}

TemporaryFolder::TemporaryFolder(TemporaryFolder&& other) noexcept
    : folder(std::exchange(other.folder, std::string())),
      failure(std::move(other.failure)),
      owner(std::exchange(other.owner, -1))
{
}

TemporaryFolder& TemporaryFolder::operator=(TemporaryFolder&& other) noexcept
{
    if (this != &other) {
        remove();
        folder = std::exchange(other.folder, std::string());
        failure = std::move(other.failure);
        owner = std::exchange(other.owner, -1);
    }
    return *this;
}

void TemporaryFolder::remove()
{
    if (!folder.empty() && owner == getpid()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    folder.clear();
}

}  // namespace fixtures
