// Writes a picture as a PNG file: 8 bits a channel, RGB, every row
// unfiltered, the rows in one zlib stream. No SDL: any program that holds
// pixels can write them.
//
//   RgbPicture picture(48, 48);
//   picture.set(0, 0, 255, 150, 30);
//   std::string reason;
//   if (!write_png("tovo.png", picture, reason)) { ... reason ... }
#ifndef TOVO_TOOLS_PNG_FILE_H
#define TOVO_TOOLS_PNG_FILE_H

#include <cstddef>
#include <string>
#include <vector>

// width x height pixels, rows top to bottom, three bytes a pixel (red, green,
// blue); a new picture is black.
class RgbPicture {
public:
    RgbPicture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // (x, y) must lie inside the picture.
    void set(int x, int y, unsigned char red, unsigned char green, unsigned char blue);
    const std::vector<unsigned char>& bytes() const { return bytes_; }

private:
    int width_;
    int height_;
    std::vector<unsigned char> bytes_;
};

// Writes picture to path. False, with the reason in reason, when zlib fails
// or the file cannot be written.
bool write_png(const std::string& path, const RgbPicture& picture, std::string& reason);

#endif
