/*
 * Chooses the size and corner of a desktop window and keeps its size between runs in a small text
 * file. At start, PlaceWindow passes what Read returns to Fit; at Shutdown the last windowed size
 * goes to Write.
 */
#include "engine/platform/WindowFit.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>

namespace eng {

WindowBox WindowFit::Fit(const WindowBox& usable, std::optional<WindowBox> remembered,
                         WindowBox fallback) {
    // With no known display area the size passes through unclamped, and the 0, 0 corner makes
    // MakeWindow centre the window.
    if (usable.w <= 0 || usable.h <= 0) {
        WindowBox box = remembered ? *remembered : fallback;
        box.x = box.y = 0;
        return box;
    }
    WindowBox box;
    if (remembered) {
        // The inner max keeps the bounds in order on a display below the minimum; std::clamp is
        // undefined when low exceeds high.
        box.w = std::clamp(remembered->w, kMinWidth, std::max(kMinWidth, usable.w));
        box.h = std::clamp(remembered->h, kMinHeight, std::max(kMinHeight, usable.h));
    } else {
        box.h = static_cast<int>(static_cast<float>(usable.h) * kFirstShare);
        box.w = static_cast<int>(static_cast<float>(box.h) * kAspect + 0.5f);
        const int maxW = static_cast<int>(static_cast<float>(usable.w) * kFirstShare);
        if (box.w > maxW) {
            box.w = maxW;
            box.h = static_cast<int>(static_cast<float>(box.w) / kAspect + 0.5f);
        }
        box.w = std::max(box.w, kMinWidth);
        box.h = std::max(box.h, kMinHeight);
    }
    // A box larger than the area starts at the area's corner, not before it.
    box.x = usable.x + std::max(0, (usable.w - box.w) / 2);
    box.y = usable.y + std::max(0, (usable.h - box.h) / 2);
    return box;
}

std::optional<WindowBox> WindowFit::Read(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    char buf[64] = {};
    const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    // A 64th byte means the text was cut at 63, so it is refused.
    const bool more = std::fgetc(f) != EOF;
    std::fclose(f);
    if (more || n == 0) return std::nullopt;
    // Two decimal numbers, spaces between and around; anything else is not a size.
    const char* p = buf;
    const char* end = buf + n;
    long values[2] = {};
    for (long& v : values) {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
        // Fails on a missing number or one too big for long.
        const auto r = std::from_chars(p, end, v);
        if (r.ec != std::errc()) return std::nullopt;
        p = r.ptr;
    }
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    if (p != end) return std::nullopt;
    const long w = values[0], h = values[1];
    WindowBox box;
    // Clamped while still long, so the cast to int cannot wrap.
    box.w = static_cast<int>(std::clamp<long>(w, kMinWidth, kMaxSide));
    box.h = static_cast<int>(std::clamp<long>(h, kMinHeight, kMaxSide));
    return box;
}

bool WindowFit::Write(const std::string& path, int w, int h) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << w << ' ' << h << '\n';
    // Flushing here lets a failed disk write reach the result.
    return static_cast<bool>(out.flush());
}

}  // namespace eng
