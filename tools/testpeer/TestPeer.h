#pragma once
// Test equipment: plays the networked unit over UDP on a loopback address.
// It records every datagram the program sends, answers commands through
// responders chosen by command letter (by default the hello "%X01,06," gets
// an 'X' reply), and can be told to send any text to the program, malformed
// frames included. It only ever binds and sends to 127.0.0.0/8.

#include "platform/UdpSocket.h"
#include "tools/testpeer/ReplyBuilders.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testpeer {

// The sweep settings the default 'X' reply reports: level 10, marker mode 1,
// marker index 26, centre 600000 kHz, span 240000 kHz.
constexpr std::string_view DEFAULT_SWEEP_SETTINGS = "0A01001A0927C003A980";

// "%" + letter + fields + CRC + "#".
std::string BuildReply(char letter, std::string_view fields);
// The device information reply to the hello; sweepSettings is its fourth
// comma-separated field (20 hex digits).
std::string BuildHelloReply(std::string_view sweepSettings = DEFAULT_SWEEP_SETTINGS);
// The address and port that a hello announces; nothing when it is no hello.
std::optional<platform::Ipv4Endpoint> ParseHello(const std::string& frame);

struct ReceivedDatagram {
    std::string text;
    platform::Ipv4Endpoint from;
};

class TestPeer {
public:
    struct Options {
        std::string address = "127.0.0.2";
        std::uint16_t port = 39020;  // 0: any free port (see Port())
        bool answerHello = true;
        std::string helloSweepSettings = std::string(DEFAULT_SWEEP_SETTINGS);
    };

    // Gets the text of a command the program sent; returns the frames to send back.
    using Responder = std::function<std::vector<std::string>(const std::string& command)>;

    TestPeer() = default;
    ~TestPeer();
    TestPeer(const TestPeer&) = delete;
    TestPeer& operator=(const TestPeer&) = delete;

    bool Start(const Options& options, std::string* error = nullptr);
    void Stop();

    std::uint16_t Port() const { return m_local.port; }
    std::string Address() const { return m_local.AddressText(); }

    // Answers commands with this letter (the character after "%"); an empty
    // responder removes it. Runs on the peer's thread.
    void SetResponder(char commandLetter, Responder responder);
    // Sees every datagram before the letter responders (transfers whose
    // datagrams do not each start a frame); nothing lets them answer instead.
    using StreamResponder = std::function<std::optional<std::vector<std::string>>(const std::string& datagram)>;
    void SetStreamResponder(StreamResponder responder);

    // Where scripted sends and replies go. Set by every hello (its announced
    // endpoint) unless fixed here. Only loopback addresses are accepted.
    bool SetProgramEndpoint(const std::string& address, std::uint16_t port);
    std::optional<platform::Ipv4Endpoint> ProgramEndpoint() const;

    // Sends text as one datagram to the program.
    bool SendRaw(std::string_view text);
    bool SendReply(char letter, std::string_view fields) { return SendRaw(BuildReply(letter, fields)); }
    // Sends one reply built from its field values (see ReplyBuilders.h).
    template <typename Reply>
    bool Send(const Reply& reply) {
        return SendRaw(BuildFrame(reply));
    }

    std::vector<ReceivedDatagram> Received() const;
    std::vector<std::string> ReceivedTexts() const;
    void ClearReceived();
    // Hands over what arrived since the last call and forgets it (a long run
    // does not keep every datagram).
    std::vector<ReceivedDatagram> TakeReceived();
    // Waits until at least count datagrams have arrived.
    bool WaitForReceived(std::size_t count, int timeoutMs) const;

private:
    void Run();
    void Handle(const ReceivedDatagram& datagram);

    Options m_options;
    platform::UdpSocket m_socket;
    platform::Ipv4Endpoint m_local;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_receivedChanged;
    std::vector<ReceivedDatagram> m_received;
    std::map<char, Responder> m_responders;
    StreamResponder m_streamResponder;
    std::optional<platform::Ipv4Endpoint> m_program;
    bool m_programFixed = false;
};

}  // namespace testpeer
