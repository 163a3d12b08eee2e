#pragma once
// Loopback addresses for one test process. CTest runs test processes side by
// side, so each process takes its own 127.x.y.0/24 slice (from its process
// id): the program on .1, the test peer on .2, a stranger on .3.

#include <string>
#include <unistd.h>

namespace linktest {

inline std::string LoopbackAddress(int host) {
    const unsigned int pid = static_cast<unsigned int>(::getpid());
    return "127." + std::to_string(1 + pid % 250) + "." + std::to_string(1 + (pid / 250) % 250) + "." +
           std::to_string(host);
}

inline std::string ProgramAddress() { return LoopbackAddress(1); }
inline std::string PeerAddress() { return LoopbackAddress(2); }
inline std::string StrangerAddress() { return LoopbackAddress(3); }

}  // namespace linktest
