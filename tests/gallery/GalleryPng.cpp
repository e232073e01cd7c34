// A BMP file as a PNG file, for the gallery's screenshots:
//
//   gallery_png IN.bmp OUT.png
#include <cstdio>
#include <string>

#include "Pixels.h"
#include "PngFile.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: gallery_png IN.bmp OUT.png\n");
        return 2;
    }
    const fixtures::Picture bmp(argv[1]);
    if (!bmp.loaded()) {
        std::fprintf(stderr, "gallery_png: %s: %s\n", argv[1], bmp.error().c_str());
        return 1;
    }
    RgbPicture png(bmp.width(), bmp.height());
    for (int y = 0; y < bmp.height(); ++y) {
        for (int x = 0; x < bmp.width(); ++x) {
            const fixtures::Rgb colour = bmp.at(x, y);
            png.set(x, y, colour.red, colour.green, colour.blue);
        }
    }
    std::string reason;
    if (!write_png(argv[2], png, reason)) {
        std::fprintf(stderr, "gallery_png: %s: %s\n", argv[2], reason.c_str());
        return 1;
    }
    return 0;
}
