#pragma once
#include <QObject>
#include <functional>

// SIGTERM and SIGINT end the program in order instead of where they happen to strike. The
// handler only writes the signal's number into a pipe; the program reads it in its event loop
// (or asks `requested()` between steps) and ends there. A second signal ends it at once.
//
// The embedded engine installs handlers of its own for both signals when it loads (at the first
// attachment) and, on a signal, shuts every connection and lets the program run on without
// them. The wrapper calls `reassert()` after each attachment, so ours stays the one that runs.
namespace Termination {

// Installs the handlers (once per process).
void install();
// Puts our handlers back if something replaced them since; nothing when not installed.
void reassert();
// The signal that arrived, or 0.
int requested();
// Calls `onSignal` from the event loop of `context`'s thread when a signal arrives.
void watch(QObject *context, std::function<void(int)> onSignal);

} // namespace Termination
