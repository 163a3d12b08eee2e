/*
 * Implements the loopback UDP peer. Start checks the address, opens the socket, installs the
 * default hello responder and starts a thread running Run. Run polls the socket and passes each
 * datagram to Handle. Handle picks the program endpoint and a responder while holding m_mutex,
 * sends the replies after releasing it, and only then records the datagram and wakes waiters. The
 * test side reads and changes the same state (m_received, m_responders, m_program) under that
 * mutex, and the destructor calls Stop so the thread never outlives the object.
 */
#include "tools/testpeer/TestPeer.h"

#include "link/DeviceFrame.h"

#include <chrono>
#include <cstdlib>
#include <utility>

namespace testpeer {

namespace {

// 65536 bytes is more than any UDP payload, so ReceiveFrom never has to cut a datagram short.
constexpr std::size_t kMaxDatagram = 65536;
// How long Run waits for input before it checks m_stop again, so Stop is noticed within about this
// time.
constexpr int kPollMs = 20;

}  // namespace

std::string BuildReply(char letter, std::string_view fields) {
    std::string text = "%";
    text += letter;
    text += fields;
    return BuildDeviceFrame(text);
}

// With the default settings the text becomes "%X01,06,00,0A01001A0927C003A980," before the frame
// builder adds the CRC. The trailing comma separates the settings from that CRC.
std::string BuildHelloReply(std::string_view sweepSettings) {
    std::string fields = "01,06,00,";
    fields += sweepSettings;
    fields += ',';
    return BuildReply('X', fields);
}

// The address is 12 digits, three per octet. For example, "127000000001" becomes 127, 0, 0, 1, and
// each part is shifted in as the next lower byte to give 0x7F000001.
std::optional<platform::Ipv4Endpoint> ParseHello(const std::string& frame) {
    // %X01,06,AAABBBCCCDDD,PORT,CRC#
    const std::string head = "%X01,06,";
    if (frame.rfind(head, 0) != 0 || !PassesFrameCheck(frame)) return std::nullopt;
    const std::size_t addressAt = head.size();
    const std::size_t portComma = frame.find(',', addressAt);
    // Exactly 12 characters must lie between the address start and the port's comma, or the frame
    // is not taken as a hello.
    if (portComma != addressAt + 12) return std::nullopt;
    std::uint32_t address = 0;
    for (int i = 0; i < 4; ++i) {
        const int part = std::atoi(frame.substr(addressAt + 3 * i, 3).c_str());
        if (part < 0 || part > 255) return std::nullopt;
        address = (address << 8) | static_cast<std::uint32_t>(part);
    }
    // The port ends at the comma before the CRC. Without that comma no endpoint is returned.
    const std::size_t portEnd = frame.find(',', portComma + 1);
    if (portEnd == std::string::npos) return std::nullopt;
    const int port = std::atoi(frame.substr(portComma + 1, portEnd - portComma - 1).c_str());
    if (port <= 0 || port > 65535) return std::nullopt;
    return platform::Ipv4Endpoint{address, static_cast<std::uint16_t>(port)};
}

TestPeer::~TestPeer() { Stop(); }

bool TestPeer::Start(const Options& options, std::string* error) {
    // Stopping first lets Start be called again: the old thread is joined and the old socket
    // closed before anything new opens.
    Stop();
    const auto address = platform::ParseIpv4(options.address);
    if (!address || !platform::IsLoopbackAddress(*address)) {
        if (error) *error = "the test peer binds only loopback addresses";
        return false;
    }
    m_options = options;
    platform::UdpSocketOptions socketOptions;
    socketOptions.bindAddress = options.address;
    socketOptions.port = options.port;
    if (!m_socket.Open(socketOptions, error)) return false;
    // With port 0 the system picks the port, and LocalEndpoint reports the one it chose. The
    // requested endpoint is used only when that query gives nothing.
    m_local = m_socket.LocalEndpoint().value_or(platform::Ipv4Endpoint{*address, options.port});
    if (options.answerHello) {
        const std::string settings = options.helloSweepSettings;
        // The settings are copied into the lambda. Only a frame that ParseHello accepts gets the
        // reply; any other 'X' frame gets none.
        SetResponder('X', [settings](const std::string& command) {
            return ParseHello(command) ? std::vector<std::string>{BuildHelloReply(settings)}
                                       : std::vector<std::string>{};
        });
    }
    // Stop left the flag true, so it must be cleared before the thread starts or Run would return
    // at once.
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void TestPeer::Stop() {
    m_stop = true;
    // The thread sees m_stop within one poll period, and the socket is closed only after the join,
    // so Run never reads from a closed socket.
    if (m_thread.joinable()) m_thread.join();
    m_socket.Close();
}

void TestPeer::SetResponder(char commandLetter, Responder responder) {
    std::lock_guard lock(m_mutex);
    if (responder) m_responders[commandLetter] = std::move(responder);
    else m_responders.erase(commandLetter);
}

void TestPeer::SetStreamResponder(StreamResponder responder) {
    std::lock_guard lock(m_mutex);
    m_streamResponder = std::move(responder);
}

// Once fixed, the endpoint is no longer replaced by hellos or by the sender of a datagram (see
// Handle).
bool TestPeer::SetProgramEndpoint(const std::string& address, std::uint16_t port) {
    const auto parsed = platform::ParseIpv4(address);
    if (!parsed || !platform::IsLoopbackAddress(*parsed)) return false;
    std::lock_guard lock(m_mutex);
    m_program = platform::Ipv4Endpoint{*parsed, port};
    m_programFixed = true;
    return true;
}

std::optional<platform::Ipv4Endpoint> TestPeer::ProgramEndpoint() const {
    std::lock_guard lock(m_mutex);
    return m_program;
}

bool TestPeer::SendRaw(std::string_view text) {
    const auto program = ProgramEndpoint();
    // Sending fails while no endpoint is known, that is before any datagram arrives or an endpoint
    // is fixed.
    if (!program || !platform::IsLoopbackAddress(program->address)) return false;
    return m_socket.SendTo(text.data(), text.size(), *program);
}

std::vector<ReceivedDatagram> TestPeer::Received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}

std::vector<std::string> TestPeer::ReceivedTexts() const {
    std::vector<std::string> texts;
    for (const ReceivedDatagram& datagram : Received()) texts.push_back(datagram.text);
    return texts;
}

void TestPeer::ClearReceived() {
    std::lock_guard lock(m_mutex);
    m_received.clear();
}

std::vector<ReceivedDatagram> TestPeer::TakeReceived() {
    std::lock_guard lock(m_mutex);
    // The stored list is swapped for an empty one, so each datagram is returned by exactly one
    // call.
    return std::exchange(m_received, {});
}

bool TestPeer::WaitForReceived(std::size_t count, int timeoutMs) const {
    std::unique_lock lock(m_mutex);
    // Returns true at once when enough datagrams are already stored, and false on timeout.
    // Handle's notify_all wakes it. The count includes everything since the last ClearReceived or
    // TakeReceived.
    return m_receivedChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                      [&] { return m_received.size() >= count; });
}

void TestPeer::Run() {
    std::string buffer(kMaxDatagram, '\0');
    while (!m_stop) {
        if (!m_socket.WaitReadable(kPollMs)) continue;
        std::size_t length = 0;
        platform::Ipv4Endpoint from;
        // Statuses other than a datagram are skipped and the loop polls again.
        if (m_socket.ReceiveFrom(buffer.data(), buffer.size(), length, from) != platform::ReceiveStatus::Datagram)
            continue;
        Handle({buffer.substr(0, length), from});
    }
}

void TestPeer::Handle(const ReceivedDatagram& datagram) {
    Responder responder;
    StreamResponder streamResponder;
    {
        std::lock_guard lock(m_mutex);
        // A hello that announces a loopback endpoint replaces it every time. Otherwise the sender
        // of the first datagram becomes the endpoint and is kept.
        if (!m_programFixed) {
            const auto announced = ParseHello(datagram.text);
            if (announced && platform::IsLoopbackAddress(announced->address)) m_program = announced;
            else if (!m_program) m_program = datagram.from;
        }
        // Copies are taken under the lock and called after it is released. A responder can then
        // call SetResponder or SendRaw, both of which lock the non-recursive m_mutex, without
        // deadlocking.
        streamResponder = m_streamResponder;
        if (datagram.text.size() >= 2) {
            // The character after "%" selects the responder. A datagram shorter than two
            // characters matches none.
            const auto found = m_responders.find(datagram.text[1]);
            if (found != m_responders.end()) responder = found->second;
        }
    }
    // Replies go out before the datagram counts as received, so a test that
    // waited for it finds the replies already sent.
    std::optional<std::vector<std::string>> replies;
    if (streamResponder) replies = streamResponder(datagram.text);
    // An engaged but empty result from the stream responder counts as handled with nothing to
    // send. Only nullopt passes the datagram on to the letter responder.
    if (!replies && responder) replies = responder(datagram.text);
    if (replies) {
        for (const std::string& reply : *replies) SendRaw(reply);
    }
    {
        std::lock_guard lock(m_mutex);
        m_received.push_back(datagram);
    }
    // Waiters are notified after the lock is released, so they can take it as soon as they wake.
    m_receivedChanged.notify_all();
}

}  // namespace testpeer
