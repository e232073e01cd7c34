// A frame of the game written as a PNG file, for the programs that keep
// screenshots (take_screenshot, box_screen).
#ifndef TOVO_E2E_FRAME_PNG_H
#define TOVO_E2E_FRAME_PNG_H

#include <string>

#include "RealWindow.h"  // Required for: Frame

namespace e2e {

// Writes the frame to PATH as an 8-bit RGB PNG; false, with the reason, when
// the file cannot be written.
bool write_frame_png(const std::string& path, const Frame& frame, std::string& reason);

}  // namespace e2e

#endif
