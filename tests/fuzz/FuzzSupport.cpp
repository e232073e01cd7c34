// What the libFuzzer harnesses share: parameters, files, video, checks.
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "TemporaryFolder.h"

namespace fuzz {

Uint8 InputReader::byte()
{
    return at < size ? data[at++] : 0;
}

Sint8 InputReader::signed_byte()
{
    const Uint8 bits = byte();
    return static_cast<Sint8>(bits > 127 ? bits - 256 : bits);
}

Uint16 InputReader::word()
{
    const Uint16 low = byte();
    return static_cast<Uint16>(low | byte() << 8);
}

Uint32 InputReader::doubleword()
{
    const Uint32 low = word();
    return low | static_cast<Uint32>(word()) << 16;
}

std::string InputReader::bytes(std::size_t count)
{
    const std::size_t taken = count < size - at ? count : size - at;
    std::string result(reinterpret_cast<const char*>(data + at), taken);
    at += taken;
    return result;
}

std::string InputReader::rest()
{
    return bytes(size - at);
}

const std::string& folder()
{
    static const fixtures::TemporaryFolder made("fuzz");
    if (!made.made()) {
        give_up(made.error());
    }
    return made.path();
}

std::string file_in_folder(const std::string& name)
{
    return folder() + "/" + name;
}

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        give_up("cannot write " + path);
    }
}

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        give_up("cannot read " + path);
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void use_dummy_drivers()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void start_video_once()
{
    static const bool started = [] {
        use_dummy_drivers();
        if (SDL_Init(SDL_INIT_VIDEO) < 0) {
            give_up(std::string("SDL_Init: ") + SDL_GetError());
        }
        std::atexit(SDL_Quit);
        return true;
    }();
    (void)started;
}

SDL_Surface* set_video_mode(Uint8 choice)
{
    static const int depths[4] = {8, 16, 24, 32};
    const int depth = depths[choice & 3];
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (screen == nullptr || screen->format->BitsPerPixel != depth) {
        screen = SDL_SetVideoMode(320, 240, depth, 0);
    }
    if (screen == nullptr) {
        give_up(std::string("SDL_SetVideoMode: ") + SDL_GetError());
    }
    return screen;
}

void check(bool holds, const std::string& message)
{
    if (!holds) {
        std::fprintf(stderr, "broken promise: %s\n", message.c_str());
        std::abort();
    }
}

void give_up(const std::string& message)
{
    std::fprintf(stderr, "fuzz harness: %s\n", message.c_str());
    std::exit(2);
}

}  // namespace fuzz
