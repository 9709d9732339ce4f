#pragma once
// Starting the GL driver is most of a windowed start: the driver and its compiler are
// loaded and relocated, and its first screen set up. GlWarmup does that on a worker, on
// a display of its own that draws nothing, while the main thread reads its files and
// connects to the window system; the window's context then finds the driver loaded.
//
//   eng::GlWarmup::Start();   // first thing in a windowed run
//   ...                       // the window and its context are made (Platform::Init)
//   eng::GlWarmup::Finish();  // the worker lets its display go and ends
//
// Where the driver cannot be reached this way (no EGL, no display without a surface),
// the worker ends at once and the window's context starts the driver as before.
namespace eng::GlWarmup {

/// Starts the worker (once; again after Finish). Touches nothing the main thread uses.
void Start();
/// Lets the worker's display go and waits for the worker to end; safe without Start and
/// safe to call twice. Platform::Init calls it once its context exists.
void Finish();
/// Whether a worker was started and has not been finished.
bool Running();

}  // namespace eng::GlWarmup
