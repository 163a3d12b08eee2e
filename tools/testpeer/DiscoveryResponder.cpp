/*
 * Answers 'W' probes whose check holds with a 'W' reply that carries the peer's own bound address
 * as digits.
 */
#include "tools/testpeer/DiscoveryResponder.h"

#include "devices/DiscoveryFrames.h"
#include "link/DeviceFrame.h"

namespace testpeer {

std::string BuildDiscoveryAnswer(std::uint32_t unitAddress) {
    return BuildReply('W', ",01,00," + FormatAddressDigits(unitAddress) + ",");
}

void AnswerDiscovery(TestPeer& peer) {
    // An address that does not parse as IPv4 is announced as 0.
    const auto self = platform::ParseIpv4(peer.Address()).value_or(0);
    peer.SetResponder('W', [self](const std::string& probe) {
        if (!IsAcceptedFrame(probe)) return std::vector<std::string>{};
        return std::vector<std::string>{BuildDiscoveryAnswer(self)};
    });
}

}  // namespace testpeer
