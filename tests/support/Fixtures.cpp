// The GoogleTest helpers: video on the dummy driver, pictures, pixels, folders.
#include "Fixtures.h"

#include <sys/socket.h>  // Required for: socket, bind
#include <sys/un.h>      // Required for: sockaddr_un
#include <unistd.h>      // Required for: close

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "BmpPicture.h"
#include "TemporaryFolder.h"

namespace fixtures {

namespace {

// Every folder that temporary_folder() made and that is still there, oldest
// first. Whatever is left goes at exit too.
std::vector<TemporaryFolder>& folders()
{
    static std::vector<TemporaryFolder> instance;
    return instance;
}

// Removes the folders made after the first count.
void remove_folders_after(std::size_t count)
{
    std::vector<TemporaryFolder>& made = folders();
    if (count < made.size()) {
        made.erase(made.begin() + static_cast<std::ptrdiff_t>(count), made.end());
    }
}

}  // namespace

SDL_Surface* start_video(int width, int height, int bpp)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        ADD_FAILURE() << "SDL_Init: " << SDL_GetError();
        return nullptr;
    }
    SDL_Surface* screen = SDL_SetVideoMode(width, height, bpp, 0);
    if (screen == nullptr) {
        ADD_FAILURE() << "SDL_SetVideoMode: " << SDL_GetError();
    }
    return screen;
}

void stop_video()
{
    SDL_Quit();
}

const NoVideoMode no_video_modes[3] = {
    {"video subsystem without a mode", SDL_INIT_VIDEO, false},
    {"SDL_Init(0)", 0, false},
    {"after SDL_Quit", 0, true},
};

bool enter_no_video_mode(const NoVideoMode& state)
{
    stop_video();
    if (state.quit_after_a_mode) {
        if (start_video(320, 240, 32) == nullptr) {
            return false;
        }
        SDL_Quit();
        return true;
    }
    if (SDL_Init(state.subsystems) != 0) {
        ADD_FAILURE() << "SDL_Init: " << SDL_GetError();
        return false;
    }
    return true;
}

bool make_socket(const std::string& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    if (descriptor < 0) {
        return false;
    }
    const bool bound =
        bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const int reason = errno;
    close(descriptor);
    errno = reason;
    return bound;
}

std::string temporary_folder()
{
    TemporaryFolder folder;
    if (!folder.made()) {
        ADD_FAILURE() << "cannot make a temporary folder: " << folder.error();
        // Not a folder, so that nothing the test writes lands anywhere.
        return "/dev/null";
    }
    const std::string path = folder.path();
    folders().push_back(std::move(folder));
    return path;
}

void write_bmp(const std::string& path, int width, int height,
               const std::function<Rgb(int x, int y)>& colour)
{
    EXPECT_TRUE(try_write_bmp(path, width, height, colour)) << path << ": " << SDL_GetError();
}

Rgb pixel_at(SDL_Surface* surface, int x, int y)
{
    if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") lies outside the surface";
        return Rgb{0, 0, 0};
    }
    return unchecked_pixel_at(surface, x, y);
}

Rgb displayed(Rgb colour)
{
    SDL_Surface* original = new_bmp_picture(1, 1);
    if (original == nullptr) {
        ADD_FAILURE() << "SDL_CreateRGBSurface: " << SDL_GetError();
        return colour;
    }
    clear(original, colour);
    SDL_Surface* converted = SDL_DisplayFormat(original);
    SDL_FreeSurface(original);
    if (converted == nullptr) {
        ADD_FAILURE() << "SDL_DisplayFormat: " << SDL_GetError();
        return colour;
    }
    const Rgb shown = pixel_at(converted, 0, 0);
    SDL_FreeSurface(converted);
    return shown;
}

void clear(SDL_Surface* surface, Rgb colour)
{
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGB(surface->format, colour.red, colour.green, colour.blue));
}

void FolderCleanup::OnTestStart(const ::testing::TestInfo&)
{
    made_before_test = folders().size();
}

void FolderCleanup::OnTestEnd(const ::testing::TestInfo&)
{
    remove_folders_after(made_before_test);
}

void FolderCleanup::OnTestProgramEnd(const ::testing::UnitTest&)
{
    remove_folders_after(0);
}

}  // namespace fixtures
