#pragma once
// The size of the frame being drawn, in pixels. The platform layer keeps it in step
// with the window's drawable size; headless runs and tests set it themselves
// (540 x 960 portrait until told otherwise).
namespace eng {

class Screen {
public:
    /// Frame width and height, pixels.
    static int Width() { return _width; }
    static int Height() { return _height; }
    /// Sets the frame size (platform layer, tests); values below 1 become 1.
    static void SetSize(int width, int height) {
        _width = width < 1 ? 1 : width;
        _height = height < 1 ? 1 : height;
    }
    /// Back to 540 x 960 (tests).
    static void Reset() { SetSize(540, 960); }

private:
    static inline int _width = 540;
    static inline int _height = 960;
};

}  // namespace eng
