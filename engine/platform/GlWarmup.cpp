#include "engine/platform/GlWarmup.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <string>
#include <vector>
#define HOPLANE_GL_WARMUP 1
#endif

namespace eng::GlWarmup {
namespace {

#if HOPLANE_GL_WARMUP
// The few EGL entry points used, read at run time: the game does not link EGL.
using Display = void*;
using GetProcAddress = void* (*)(const char*);
using GetPlatformDisplay = Display (*)(unsigned, void*, const int*);
using Initialize = unsigned (*)(Display, int*, int*);
using Terminate = unsigned (*)(Display);
constexpr unsigned kPlatformSurfaceless = 0x31DD;  // EGL_PLATFORM_SURFACELESS_MESA

// The paths of the shared objects loaded now.
std::vector<std::string> LoadedObjects() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

// Keeps what the display loaded (the driver and its compiler) loaded for good: the
// window's context uses the same driver, which closing the display would otherwise unload
// (and the window would load again), taking its allocations' owner with it.
void Pin(const std::vector<std::string>& before) {
    for (const std::string& name : LoadedObjects())
        if (std::find(before.begin(), before.end(), name) == before.end())
            dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// Runs on the worker: opens a display without a surface (which loads the driver and sets
// up a screen), waits to be released, closes it. Nothing here is shared with the main
// thread but the release flag, under the mutex.
void Warm(std::mutex& m, std::condition_variable& cv, const bool& released) {
    void* lib = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;
    const std::vector<std::string> before = LoadedObjects();
    auto gpa = reinterpret_cast<GetProcAddress>(dlsym(lib, "eglGetProcAddress"));
    auto getDisplay =
        gpa ? reinterpret_cast<GetPlatformDisplay>(gpa("eglGetPlatformDisplayEXT")) : nullptr;
    auto init = gpa ? reinterpret_cast<Initialize>(gpa("eglInitialize")) : nullptr;
    auto term = gpa ? reinterpret_cast<Terminate>(gpa("eglTerminate")) : nullptr;
    Display display =
        getDisplay && init && term ? getDisplay(kPlatformSurfaceless, nullptr, nullptr) : nullptr;
    int major = 0, minor = 0;
    const bool up = display && init(display, &major, &minor);
    if (up) {
        Pin(before);
        // Held until the window's context exists: its set-up is what the window finds done.
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return released; });
        lock.unlock();
        term(display);
    }
    // The library stays loaded: the driver and the window's context share it.
}
#endif

struct Worker {
    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    std::thread thread;

    void Release() {
        {
            std::lock_guard lock(m);
            released = true;
        }
        cv.notify_all();
    }
    void Stop() {
        if (!thread.joinable()) return;
        Release();
        thread.join();
    }
    ~Worker() { Stop(); }  // a run that never opened its window still ends the worker
};

Worker& TheWorker() {
    static Worker w;
    return w;
}

}  // namespace

void Start() {
#if HOPLANE_GL_WARMUP
    Worker& w = TheWorker();
    if (w.thread.joinable()) return;
    w.released = false;
    w.thread = std::thread(Warm, std::ref(w.m), std::ref(w.cv), std::cref(w.released));
#endif
}

void Release() {
    if (TheWorker().thread.joinable()) TheWorker().Release();
}

void Finish() {
    TheWorker().Stop();
}

bool Running() {
    return TheWorker().thread.joinable();
}

}  // namespace eng::GlWarmup
