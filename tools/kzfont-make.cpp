// kzfont-make FONT PIXELS OUT-PREFIX: a KzFont's glyph sheet and width file,
// OUT-PREFIX.bmp and OUT-PREFIX.dat, rendered from a TrueType (or any other
// FreeType) font at PIXELS pixels per em (FontSheet.h).
#include <csignal>  // Required for: std::signal, SIGXFSZ
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "FontSheet.h"
#include "ToolFiles.h"  // Required for: ends_in_file_name

namespace {

// Command-line front end that checks its arguments and leaves the font work to write_font. Control
// runs straight through main: a lone help option is answered first, then the argument count and
// the pixel size are checked, and only then is write_font called. Wrong arguments end with status
// 2 and a failed run with 1, each with a message on stderr, so a calling script can tell them
// apart.
const char* const usage = "usage: kzfont-make FONT PIXELS OUT-PREFIX";

void print_help()
{
    std::printf(
        "%s\n"
        "Writes a glyph sheet and a width file for KzFont from a TrueType font.\n"
        "\n"
        "  FONT        the font file (TrueType, OpenType, or any FreeType reads); a\n"
        "              regular file, not a FIFO or a device\n"
        "  PIXELS      the size in pixels per em, 1 to %d; every glyph must fit\n"
        "              its 16 x 16 cell at that size\n"
        "  OUT-PREFIX  where to write, a path that ends in a file name:\n"
        "              OUT-PREFIX.bmp, 256 x 256 pixels, 16 x 16 cells, the glyph of\n"
        "              code c in cell c; OUT-PREFIX.dat, 256 bytes, the advance of\n"
        "              each code in pixels\n"
        "\n"
        "Glyphs are drawn without anti-aliasing in one light colour on black, which\n"
        "KzFont makes transparent. Codes 0 to 255 are the Unicode code points 0 to\n"
        "255 (ASCII and Latin-1); control codes and missing glyphs get an empty cell\n"
        "and a width of 0. The ten digits share one width.\n"
        "\n"
        "Both files are written under temporary names beside their places and renamed\n"
        "into place once both are whole: a failure, a file size limit or a stop\n"
        "signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) during the write leaves neither new\n"
        "file behind.\n"
        "An OUT-PREFIX.bmp or OUT-PREFIX.dat that is not a regular file (a folder, a\n"
        "FIFO) is refused.\n"
        "\n"
        "Example: kzfont-make /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf 13 vera\n"
        "\n"
        "Exit status: 0 when both files are written; 1 when the font cannot be read,\n"
        "its glyphs do not fit at that size, or a file cannot be written; 2 for\n"
        "wrong arguments, an OUT-PREFIX without a file name among them.\n",
        usage, max_pixel_size);
}

// PIXELS as a whole number from 1 to max_pixel_size; 0 for anything else.
int parse_pixels(const char* text)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The whole text must be the number: "13" passes, but "13px" stops at the p and "" has no
    // digits, so both give 0. The range is tested on the long, before the cast to int could cut it
    // short.
    if (end == text || *end != '\0' || value < 1 || value > max_pixel_size) {
        return 0;
    }
    return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv)
{
    // A write past the file size limit (ulimit -f) fails with "File too
    // large", which the tool reports in its one line and cleans up after,
    // instead of SIGXFSZ ending it with a partial temporary file left.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        print_help();
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (argc != 4) {
        std::fprintf(stderr, "%s (kzfont-make --help tells more)\n", usage);
        return 2;
    }
    const int pixels = parse_pixels(argv[2]);
    if (pixels == 0) {
        std::fprintf(stderr, "kzfont-make: PIXELS must be a whole number from 1 to %d, not '%s'\n",
                     max_pixel_size, argv[2]);
        return 2;
    }
    if (!ends_in_file_name(argv[3])) {
        std::fprintf(stderr, "kzfont-make: OUT-PREFIX must end in a file name, not '%s'\n",
                     argv[3]);
        return 2;
    }
    std::string error;
    try {
        if (write_font(argv[1], pixels, argv[3], error)) {
            return 0;
        }
    } catch (const std::exception&) {  // std::bad_alloc, for a font too large to hold
        error = std::string(argv[1]) + ": not enough memory";
    }
    std::fprintf(stderr, "kzfont-make: %s\n", error.c_str());
    return 1;
}
