#pragma once
// PNG files of frames.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

/// Writes RGBA8 pixels (rows top to bottom) as a PNG; false with an error line on failure.
bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int w, int h);

}  // namespace eng
