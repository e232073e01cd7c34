// What the libFuzzer harnesses share: parameters read from the front of an
// input, the folder that their files go in, SDL's video on the dummy driver,
// and checks that stop the run the way a crash does.
#ifndef TOVO_FUZZ_SUPPORT_H
#define TOVO_FUZZ_SUPPORT_H

#include <SDL/SDL.h>  // Required for: SDL_Surface, Uint8, Sint8, Uint16

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// An input read from the front: a harness's parameters first, then its
// files' bytes. Past the end every read gives 0 or nothing, so that every
// input means something.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size)
        : data(data),
          size(size)
    {
    }

    Uint8 byte();
    Sint8 signed_byte();
    Uint16 word();        // two bytes, the low one first
    Uint32 doubleword();  // four bytes, the lowest first
    // The next count bytes, or those left when fewer are.
    std::string bytes(std::size_t count);
    // Every byte not read yet.
    std::string rest();

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

// The harness's own folder of files, made at the first call and removed,
// with its files, when the run ends normally.
const std::string& folder();
// The path of a file in that folder.
std::string file_in_folder(const std::string& name);

// Writes the bytes as the whole file at path.
void write_file(const std::string& path, const std::string& bytes);
// The whole file at path.
std::string read_file(const std::string& path);

// Starts SDL's video on the dummy driver, once in the run; SDL is shut down
// when the run ends. Also sets the dummy drivers for SDL_Init calls made
// later (the game's start-up makes its own).
void use_dummy_drivers();
void start_video_once();
// Sets a 320 x 240 video mode at 8, 16, 24 or 32 bits per pixel, by the low
// two bits of choice, and returns the video surface.
SDL_Surface* set_video_mode(Uint8 choice);

// Stops the run, as a crash does, when a promise of the code under test is
// broken: prints the message and aborts, so that libFuzzer keeps the input.
void check(bool holds, const std::string& message);
// Stops the run when the harness itself cannot go on (a file it cannot
// write, a video mode it cannot set): no input is to blame.
[[noreturn]] void give_up(const std::string& message);

}  // namespace fuzz

#endif
