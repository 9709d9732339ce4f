#pragma once
namespace eng {
class UiSystem {
public:
    static void Install() {}
};
}  // namespace eng
