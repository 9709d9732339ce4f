// Preloaded into the game by bench/startup/startup.py: at the first buffer swap (the first
// frame a player sees) it writes the monotonic clock, in nanoseconds, to the file named by
// HOPLANE_FIRST_FRAME_FILE and ends the process there, so nothing after that frame counts.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;

void SDL_GL_SwapWindow(SDL_Window* window) {
    void (*real)(SDL_Window*) = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (real) real(window);
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* path = getenv("HOPLANE_FIRST_FRAME_FILE");
    if (path) {
        FILE* f = fopen(path, "w");
        if (f) {
            fprintf(f, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
            fclose(f);
        }
    }
    _exit(0);
}
