#pragma once
// The stop signals (SIGTERM, SIGINT, SIGHUP: kill, Ctrl+C in the terminal,
// the terminal going away) turned into a call on the UI thread. The signal
// handler only counts the signal into an eventfd, with write(), which is
// safe in a handler; a socket notifier on the UI thread reads the count and
// makes the calls. One notifier at a time; while it lives the signals no
// longer end the process (one ignored when it came stays ignored), and it
// gives them their earlier handling back as it goes.

#include <csignal>
#include <functional>
#include <iterator>
#include <memory>

class QSocketNotifier;

namespace platform {

class StopSignalNotifier {
public:
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

    // Called on the UI thread once for each signal taken, in turn.
    using Handler = std::function<void()>;

    // On the UI thread, with the application up.
    explicit StopSignalNotifier(Handler handler);
    ~StopSignalNotifier();
    StopSignalNotifier(const StopSignalNotifier&) = delete;
    StopSignalNotifier& operator=(const StopSignalNotifier&) = delete;

    // False when the eventfd or a handler could not be set up: those signals
    // then keep their earlier handling.
    bool Installed() const { return m_installed; }

private:
    void TakeSignals();

    Handler m_handler;
    int m_wakeFd = -1;
    bool m_installed = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previous[std::size(kSignals)] = {};
    bool m_replaced[std::size(kSignals)] = {};  // its previous handling is to be given back
};

}  // namespace platform
