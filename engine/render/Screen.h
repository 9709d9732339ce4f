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
    /// Where the frame sits in the window's drawable, pixels from its bottom-left corner
    /// (a window wider than the game's portrait frame shows it centred, bars beside it).
    static int OriginX() { return _originX; }
    static int OriginY() { return _originY; }
    static void SetOrigin(int x, int y) {
        _originX = x < 0 ? 0 : x;
        _originY = y < 0 ? 0 : y;
    }
    /// Back to 540 x 960 at the window's corner (tests).
    static void Reset() {
        SetSize(540, 960);
        SetOrigin(0, 0);
    }

private:
    static inline int _originX = 0;
    static inline int _originY = 0;
    static inline int _width = 540;
    static inline int _height = 960;
};

}  // namespace eng
