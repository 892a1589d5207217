#include <cstdio>

#include "engine/core/world.h"

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    engine::World world;
    world.RunFrames(60);
    std::printf("Chroma Roll: engine core ran %lld frames headless\n",
                static_cast<long long>(world.time().frameCount));
    return 0;
}
