#pragma once
// One discovery run: the search socket, the receiver that lists answering
// units and the sweeper that probes every host of the swept range. The
// session owns the socket: it is bound before either worker starts and
// closed only after both have been joined, so no probe leaves a closed
// socket. Events are called on the workers' threads.

#include "devices/SweepRange.h"
#include "platform/UdpSocket.h"
#include "platform/WorkerThread.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

struct SearchSessionSettings {
    std::string bindAddress = "0.0.0.0";
    std::uint16_t port = 39020;
    SweepRange range;
    // Pause after each probe; the unit needs it, tests shorten it.
    std::chrono::milliseconds probeGap{5};
};

struct SearchSessionEvents {
    std::function<void(int host)> progress;           // before each host 2..254
    std::function<void()> sweepEnded;
    std::function<void(std::uint32_t unit)> answer;   // every valid 'W' frame
};

class SearchSession {
public:
    // Datagrams longer than this are discarded whole.
    static constexpr std::size_t RECEIVE_BUFFER = 128;

    SearchSession() = default;
    ~SearchSession() { Close(); }
    SearchSession(const SearchSession&) = delete;
    SearchSession& operator=(const SearchSession&) = delete;

    // Binds the socket, then starts the receiver and the sweeper. False (and
    // nothing started) when the socket cannot be bound.
    bool Start(const SearchSessionSettings& settings, SearchSessionEvents events, std::string* error = nullptr);

    bool Receiving() const { return m_receiver.Running(); }
    bool Sweeping() const { return m_sweeper.Running(); }

    // Ends the receiver; the sweep, if it runs, goes on.
    void StopReceiving();
    // Ends both workers and closes the socket.
    void Close();

private:
    void Receive(std::stop_token stop);
    void Sweep(std::stop_token stop);

    SearchSessionSettings m_settings;
    SearchSessionEvents m_events;
    platform::UdpSocket m_socket;
    platform::WorkerThread m_receiver;
    platform::WorkerThread m_sweeper;
};
