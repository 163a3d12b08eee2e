#include "platform/StopSignalNotifier.h"

#include <QSocketNotifier>
#include <QtDebug>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

namespace {

// Read by the handler: a lock-free atomic is safe to read there.
std::atomic<int> g_signalFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int) {
    const int savedErrno = errno;  // the interrupted code may be about to read it
    const int fd = g_signalFd.load();
    if (fd >= 0) {
        const std::uint64_t one = 1;
        // A full counter drops the signal: the ones counted already close.
        [[maybe_unused]] const ssize_t written = ::write(fd, &one, sizeof one);
    }
    errno = savedErrno;
}

}  // namespace

StopSignalNotifier::StopSignalNotifier(Handler handler) : m_handler(std::move(handler)) {
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0) {
        qWarning("stop signals: no eventfd; a stop signal ends the program at once");
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_wakeFd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { TakeSignals(); });
    g_signalFd = m_wakeFd;

    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    // The other threads' system calls go on; a socket wait with a timeout
    // still returns EINTR, which the sockets retry.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : kSignals) sigaddset(&action.sa_mask, signalNumber);
    m_installed = true;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        // A signal ignored from the start stays so: nohup ignores SIGHUP, and
        // a shell ignores SIGINT for a job it starts in the background.
        if (::sigaction(kSignals[i], nullptr, &m_previous[i]) == 0 && m_previous[i].sa_handler == SIG_IGN) continue;
        m_replaced[i] = ::sigaction(kSignals[i], &action, &m_previous[i]) == 0;
        if (!m_replaced[i]) {
            qWarning("stop signals: signal %d keeps its handling", kSignals[i]);
            m_installed = false;
        }
    }
}

StopSignalNotifier::~StopSignalNotifier() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (m_replaced[i]) ::sigaction(kSignals[i], &m_previous[i], nullptr);
    }
    g_signalFd = -1;
    m_notifier.reset();
    if (m_wakeFd >= 0) ::close(m_wakeFd);
}

void StopSignalNotifier::TakeSignals() {
    std::uint64_t count = 0;
    if (::read(m_wakeFd, &count, sizeof count) != static_cast<ssize_t>(sizeof count)) return;
    for (std::uint64_t i = 0; i < count; ++i) m_handler();
}

}  // namespace platform
