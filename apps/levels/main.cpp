// hoplane-levels: check, play and report the game's levels (see assets/levels/README.md).
#include <iostream>

#include "apps/levels/LevelTool.h"

int main(int argc, char** argv) {
    return leveltool::Main(argc, argv, std::cout, std::cerr);
}
