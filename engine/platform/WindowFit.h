#pragma once
// Where a desktop window opens and how large: the game is portrait, so the first window
// is the largest portrait one that fits the display's usable area (the screen less the
// desktop's panels), and later ones reopen at the size the player left. The size is kept
// in a small text file ("<width> <height>"); whatever that file holds is clamped.
#include <optional>
#include <string>

namespace eng {

struct WindowBox {
    int x = 0, y = 0;  // desktop pixels, the window's top-left corner
    int w = 0, h = 0;
};

struct WindowFit {
    static constexpr int kMinWidth = 270;  // smaller, the captions no longer fit their buttons
    static constexpr int kMinHeight = 480;
    static constexpr int kMaxSide = 16384;
    /// Width over height of the game's frame.
    static constexpr float kAspect = 9.0f / 16.0f;
    /// The share of the usable height a first window takes (room for its title bar).
    static constexpr float kFirstShare = 0.9f;

    /// The window for a display whose usable area is `usable`: the remembered size when
    /// there is one (clamped to the minimum and to the usable area), else the largest
    /// portrait window within kFirstShare of it; centred in the area. A zero area (no
    /// display known) gives `fallback` as it is, centred on nothing.
    static WindowBox Fit(const WindowBox& usable, std::optional<WindowBox> remembered,
                         WindowBox fallback);

    /// The size stored at `path`, clamped to [kMin*, kMaxSide]; none when the file is
    /// missing, longer than a line or not two numbers.
    static std::optional<WindowBox> Read(const std::string& path);
    /// Stores a size; false when the file cannot be written.
    static bool Write(const std::string& path, int w, int h);
};

}  // namespace eng
