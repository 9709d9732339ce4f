#include "engine/app/FrameLoop.h"
int main() {
    for (int i = 0; i < 10; ++i) eng::FrameLoop::RunFrame(1.0f / 60);
}
