#pragma once
// hoplane-levels view: one level file in a window, seen from a free camera, with the
// level check's lines over it; the file is read again whenever it changes on disk.
#include <ostream>
#include <string>

namespace leveltool {

struct ViewOptions {
    std::string file;
    int frames = 0;          // 0: until the window closes
    std::string screenshot;  // the last frame as PNG, when not empty
    int width = 1280, height = 720;
};

/// Opens the window and shows the level; the exit code (1: no window, or the file
/// cannot be read at the start).
int View(const ViewOptions& options, std::ostream& out, std::ostream& err);

}  // namespace leveltool
