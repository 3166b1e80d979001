/*
 * Turns SIGTERM and SIGINT into a byte in a pipe, which a QSocketNotifier drains in the Qt event
 * loop. install creates the pipe once and sets the handlers; reassert and the HeldSignals
 * destructor set them again if another handler took over; watch connects a callback. g_signal
 * keeps the signal for requested(), and a second signal ends the process.
 */
#include "core/Termination.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace Termination {
namespace {

int g_pipe[2] = {-1, -1};
std::atomic<int> g_signal{0};
bool g_installed = false;

void handler(int signal)
{
    // exchange both stores the signal and tells whether one was already taken. On the second, the
    // default action is restored and the signal raised again, which ends the process.
    if (g_signal.exchange(signal) != 0) {
        // Asked twice: the first request is still being served, or stuck; end now.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    const char byte = char(signal);
    // write may change errno, and the interrupted code may be about to read it.
    const int saved = errno;
    // The pipe is non-blocking, so a full pipe drops the byte instead of blocking the handler; the
    // callback reads the signal from g_signal, not from the byte.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

bool ours(int signal)
{
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    // Used so that a handler already ours is not set again.
    return current.sa_handler == &handler;
}

void setHandlers()
{
    struct sigaction action {};
    action.sa_handler = &handler;
    sigemptyset(&action.sa_mask);
    // A system call interrupted by the signal resumes instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT})
        if (!ours(signal)) sigaction(signal, &action, nullptr);
}

} // namespace

void install()
{
    if (g_installed) return;
    // O_NONBLOCK lets the drain loop stop on an empty pipe, and O_CLOEXEC keeps the pipe from
    // child programs. If pipe2 fails nothing is installed, and watch does nothing.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_installed = true;
    setHandlers();
}

void reassert()
{
    if (g_installed) setHandlers();
}

int requested() { return g_signal.load(); }

HeldSignals::HeldSignals()
{
    static_assert(sizeof(sigset_t) <= sizeof(m_previous));
    if (!g_installed) return;
    sigset_t both, previous;
    sigemptyset(&both);
    sigaddset(&both, SIGTERM);
    sigaddset(&both, SIGINT);
    if (pthread_sigmask(SIG_BLOCK, &both, &previous) != 0) return;
    std::memcpy(m_previous, &previous, sizeof previous);
    m_held = true;
}

HeldSignals::~HeldSignals()
{
    if (!m_held) return;
    // The handlers are put back before the mask is restored, so a signal held meanwhile is
    // delivered to ours.
    reassert();
    sigset_t previous;
    std::memcpy(&previous, m_previous, sizeof previous);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void watch(QObject *context, std::function<void(int)> onSignal)
{
    install();
    if (!g_installed) return;
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [onSignal = std::move(onSignal)] {
        char byte = 0;
        // All queued bytes are drained first, so several signals lead to a single call.
        while (::read(g_pipe[0], &byte, 1) == 1) {
        }
        if (const int signal = requested()) onSignal(signal);
    });
}

} // namespace Termination
