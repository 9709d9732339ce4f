#pragma once
// Starting the GL driver is most of a windowed start: the driver and its compiler are
// loaded and relocated, and its first screen set up. GlWarmup does that on a worker, on
// a display of its own that draws nothing, while the main thread reads its files and
// connects to the window system; the window's context then finds the driver loaded.
//
//   eng::GlWarmup::Start();    // first thing in a windowed run
//   ...                        // the window and its context are made (Platform::Init)
//   eng::GlWarmup::Release();  // the worker lets its display go when done, and ends
//   ...
//   eng::GlWarmup::Finish();   // waits for the worker to have ended (Platform::Shutdown)
//
// Where the driver cannot be reached this way (no EGL, no display without a surface),
// the worker ends at once and the window's context starts the driver as before.
namespace eng::GlWarmup {

/// Starts the worker (once; again after Finish). Touches nothing the main thread uses.
void Start();
/// Tells the worker to let its display go and end once its set-up is done; does not wait
/// (the start-up never waits on the worker). Platform::Init calls it once its context
/// exists; safe without Start and safe to call twice.
void Release();
/// Release, then waits for the worker to end; safe without Start and safe to call twice.
/// Platform::Shutdown calls it, and a program must before it returns from main: the exit
/// would end the statics of the driver the worker may still be loading.
void Finish();
/// Whether a worker was started and has not been waited for.
bool Running();

}  // namespace eng::GlWarmup
