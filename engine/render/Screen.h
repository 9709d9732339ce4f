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
    /// The safe area: how far in from each edge of the frame nothing may hide behind a
    /// notch, a rounded corner or a home bar, pixels. The 3D view fills the whole frame;
    /// the UI keeps what is pinned to an edge inside.
    static int SafeLeft() { return _safe[0]; }
    static int SafeRight() { return _safe[1]; }
    static int SafeBottom() { return _safe[2]; }
    static int SafeTop() { return _safe[3]; }
    /// Sets the insets; each is kept between 0 and a third of the frame's side.
    static void SetSafeArea(int left, int right, int bottom, int top) {
        const auto clamp = [](int v, int side) {
            return v < 0 ? 0 : (v > side / 3 ? side / 3 : v);
        };
        _safe[0] = clamp(left, _width);
        _safe[1] = clamp(right, _width);
        _safe[2] = clamp(bottom, _height);
        _safe[3] = clamp(top, _height);
    }
    /// Back to 540 x 960 at the window's corner, no insets (tests).
    static void Reset() {
        SetSize(540, 960);
        SetOrigin(0, 0);
        SetSafeArea(0, 0, 0, 0);
    }

private:
    static inline int _safe[4] = {0, 0, 0, 0};
    static inline int _originX = 0;
    static inline int _originY = 0;
    static inline int _width = 540;
    static inline int _height = 960;
};

}  // namespace eng
