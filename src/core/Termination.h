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
// Holds SIGTERM and SIGINT back from the calling thread (and the threads it starts) while it
// lives, when the handlers are installed; a signal that came meanwhile is served by ours after.
// Around the engine's loading, so that a signal in that moment never reaches the engine's
// handlers, which it puts in place before the wrapper can put ours back.
class HeldSignals {
public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals &) = delete;
    HeldSignals &operator=(const HeldSignals &) = delete;

private:
    bool m_held = false;
    unsigned char m_previous[128]; // the thread's signal mask before (a sigset_t)
};

// Calls `onSignal` from the event loop of `context`'s thread when a signal arrives.
void watch(QObject *context, std::function<void(int)> onSignal);

} // namespace Termination
