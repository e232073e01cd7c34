// The score font: glyphs rendered from a TrueType font with FreeType into a
// glyph sheet and a width table in KzFont's format.
//
//   vera.bmp  256 x 256, 16 x 16 cells of 16 x 16 pixels; the cell of code c
//             holds the glyph of Unicode code point c (Latin-1 above 127),
//             drawn in one light colour on black, without anti-aliasing, so
//             that no dark fringe shows once black is made transparent. All
//             glyphs share one baseline and one pixel size: the largest at
//             which every glyph fits its cell. Control codes and codes the
//             font has no glyph for get an empty cell.
//   vera.dat  256 bytes, the advance of each code in pixels: the font's
//             advance rounded, at most 16; 0 for an empty cell. The ten
//             digits share the widest digit's advance, so that numbers keep
//             their width as they change.
#ifndef TOVO_TOOLS_FONT_SHEET_H
#define TOVO_TOOLS_FONT_SHEET_H

#include <string>

// Writes vera.bmp and vera.dat into folder, rendered from font_file. False,
// with the reason on stderr, when the font cannot be read or a file cannot be
// written.
bool write_font(const std::string& folder, const std::string& font_file);

#endif
