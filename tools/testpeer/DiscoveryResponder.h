#pragma once
// Makes a test peer answer discovery probes with a 'W' frame naming itself.

#include "tools/testpeer/TestPeer.h"

namespace testpeer {

// The answer a unit at unitAddress gives to a probe.
std::string BuildDiscoveryAnswer(std::uint32_t unitAddress);

// Installs the 'W' responder; it answers only a probe whose CRC holds.
void AnswerDiscovery(TestPeer& peer);

}  // namespace testpeer
