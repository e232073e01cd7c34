// A KzFont from a TrueType font: its glyphs rendered with FreeType into a
// glyph sheet and a width file in KzFont's format.
//
//   PREFIX.bmp  256 x 256, 16 x 16 cells of 16 x 16 pixels; the cell of code
//               c holds the glyph of Unicode code point c (Latin-1 above
//               127), drawn in one light colour on black, without
//               anti-aliasing, so that no dark fringe shows once black is
//               made transparent. All glyphs share one baseline, set so that
//               the tallest fits and the spare rows split above and below.
//               Control codes and codes the font has no glyph for get an
//               empty cell; a glyph that overhangs its pen position is
//               pulled inside its cell.
//   PREFIX.dat  256 bytes, the advance of each code in pixels: the font's
//               advance rounded, at most 16; 0 for an empty cell. The ten
//               digits share the widest digit's advance, so that numbers
//               keep their width as they change.
#ifndef TOVO_TOOLS_FONT_SHEET_H
#define TOVO_TOOLS_FONT_SHEET_H

#include <string>

// The largest pixel size that write_font takes.
const int max_pixel_size = 64;

// Writes PREFIX.bmp and PREFIX.dat, rendered from font_file at pixel_size
// pixels per em: both or neither (write_all_or_nothing, ToolFiles.h). False,
// with the reason in error (one line, naming the file), when the font cannot
// be opened or read or is not a regular file, the size is outside 1 to
// max_pixel_size or does not fit every glyph into its 16 x 16 cell, or a
// file cannot be written.
bool write_font(const std::string& font_file, int pixel_size, const std::string& prefix,
                std::string& error);

#endif
