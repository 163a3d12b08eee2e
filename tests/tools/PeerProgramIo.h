#pragma once
// Reading the test peer program as an operator's script does: its printed
// lines through a pipe, and the datagrams it sends to a program's socket.

#include "platform/UdpSocket.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

namespace peerprogram {

// Reads the peer's output until a line matches; the line, or nothing once the
// peer has ended or printed nothing for waitMs. Every line read joins lines.
inline std::optional<QString> WaitForLine(QProcess& peer, QStringList& lines, const QRegularExpression& pattern,
                                          int waitMs) {
    while (true) {
        while (peer.canReadLine()) {
            const QString line = QString::fromUtf8(peer.readLine()).trimmed();
            lines << line;
            if (pattern.match(line).hasMatch()) return line;
        }
        if (peer.state() == QProcess::NotRunning || !peer.waitForReadyRead(waitMs)) return std::nullopt;
    }
}

// The next datagram on the socket that satisfies the condition; nothing when
// none came for waitMs.
inline std::optional<std::string> NextDatagram(platform::UdpSocket& socket,
                                               const std::function<bool(const std::string&)>& wanted, int waitMs) {
    char buffer[2048];
    for (int i = 0; i < 2000 && socket.WaitReadable(waitMs); ++i) {
        std::size_t length = 0;
        platform::Ipv4Endpoint from;
        if (socket.ReceiveFrom(buffer, sizeof buffer, length, from) != platform::ReceiveStatus::Datagram) continue;
        const std::string text(buffer, length);
        if (wanted(text)) return text;
    }
    return std::nullopt;
}

}  // namespace peerprogram
