// The test peer as a program: plays the networked unit on a loopback address.
// Prints every datagram it receives; reads commands from standard input:
//   raw TEXT       send TEXT as it stands
//   reply LFIELDS  send a frame with letter L and FIELDS, CRC appended
//   quit
// With --answer-status every status query is answered with a status reply
// (mode 1, 470 MHz plus the RXID in kHz, name "RX" and the RXID).
// --answer-discovery answers the search's probes; --receive-firmware takes a
// firmware update and prints whether the image arrived intact.
#include "tools/testpeer/DiscoveryResponder.h"
#include "tools/testpeer/FirmwareReceiver.h"
#include "tools/testpeer/TestPeer.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: sorel_testpeer [--address 127.x.y.z] [--port N] [--program 127.x.y.z:N] [--silent] [--answer-status]\n"
                 "                      [--answer-discovery] [--receive-firmware]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    testpeer::TestPeer::Options options;
    std::string program;
    bool answerStatus = false;
    bool answerDiscovery = false;
    bool receiveFirmware = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--address" && hasValue) options.address = argv[++i];
        else if (arg == "--port" && hasValue) options.port = static_cast<std::uint16_t>(std::atoi(argv[++i]));
        else if (arg == "--program" && hasValue) program = argv[++i];
        else if (arg == "--silent") options.answerHello = false;
        else if (arg == "--answer-status") answerStatus = true;
        else if (arg == "--answer-discovery") answerDiscovery = true;
        else if (arg == "--receive-firmware") receiveFirmware = true;
        else return Usage();
    }

    testpeer::TestPeer peer;
    std::string error;
    if (!peer.Start(options, &error)) {
        std::fprintf(stderr, "sorel_testpeer: %s\n", error.c_str());
        return 1;
    }
    if (answerStatus) {
        peer.SetResponder('D', [](const std::string& query) {
            testpeer::StatusReply status;
            status.rxid = query.size() > 5 ? std::atoi(query.substr(4, 2).c_str()) : 0;
            status.mode = 1;
            status.channelOrKhz = 470000 + status.rxid;
            char name[8];
            std::snprintf(name, sizeof name, "RX%02d  ", status.rxid);
            status.name = name;
            return std::vector<std::string>{testpeer::BuildFrame(status)};
        });
    }
    if (answerDiscovery) testpeer::AnswerDiscovery(peer);
    testpeer::FirmwareReceiver firmware;
    firmware.onFinished = [](bool intact, std::size_t length) {
        std::printf("firmware: %zu bytes, %s\n", length, intact ? "image intact" : "image check failed");
        std::fflush(stdout);
    };
    if (receiveFirmware) firmware.Attach(peer);
    if (!program.empty()) {
        const std::size_t colon = program.find(':');
        const std::string address = program.substr(0, colon);
        const int port = colon == std::string::npos ? options.port : std::atoi(program.c_str() + colon + 1);
        if (!peer.SetProgramEndpoint(address, static_cast<std::uint16_t>(port))) {
            std::fprintf(stderr, "sorel_testpeer: the program must be on a loopback address\n");
            return 1;
        }
    }
    std::printf("listening on %s:%u\n", peer.Address().c_str(), peer.Port());
    std::fflush(stdout);

    std::size_t printed = 0;
    const auto printReceived = [&] {
        const auto texts = peer.ReceivedTexts();
        for (; printed < texts.size(); ++printed) std::printf("<- %s\n", texts[printed].c_str());
        std::fflush(stdout);
    };
    std::string line;
    while (std::getline(std::cin, line)) {
        printReceived();
        if (line == "quit") break;
        bool sent = false;
        if (line.rfind("raw ", 0) == 0) sent = peer.SendRaw(line.substr(4));
        else if (line.rfind("reply ", 0) == 0 && line.size() > 6) sent = peer.SendReply(line[6], line.substr(7));
        else if (line.empty()) continue;
        std::printf(sent ? "sent\n" : "not sent (unknown command or no program endpoint yet)\n");
        std::fflush(stdout);
    }
    printReceived();
    peer.Stop();

    return 0;
}
