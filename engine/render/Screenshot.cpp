/*
 * Checks that the pixel block covers the stated size, then hands it to stb_image_write.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace eng {

bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int w, int h) {
    // The cast comes first so the product is taken in size_t, not int.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * h * 4) {
        Log::Error("Screenshot " + path + " not written: empty frame");
        return false;
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        Log::Error("Screenshot " + path + " could not be written");
        return false;
    }
    return true;
}

}  // namespace eng
