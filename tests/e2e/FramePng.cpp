// A frame of the game written as a PNG file.
#include "FramePng.h"

#include "PngFile.h"  // Required for: RgbPicture, write_png

namespace e2e {

bool write_frame_png(const std::string& path, const Frame& frame, std::string& reason)
{
    RgbPicture picture(frame.width(), frame.height());
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const Rgb colour = frame.at(x, y);
            picture.set(x, y, colour.red, colour.green, colour.blue);
        }
    }
    return write_png(path, picture, reason);
}

}  // namespace e2e
