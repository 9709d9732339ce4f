#pragma once
namespace eng {
class Particles {
public:
    static void Install() {}
};
}  // namespace eng
