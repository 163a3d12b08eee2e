/*
 * Formats the text of each command from printf-style fields and passes it to BuildDeviceFrame for
 * framing. The builders share no state and insert their arguments as given. Fields are fixed-width
 * decimal or hex, so a value wider than its width makes the frame longer.
 */
#include "link/CommandFrames.h"

#include "link/DeviceFrame.h"
#include "link/NameCodec.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// printf-style text; every field of a command is a few characters long.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    // vsnprintf returns the full length it wanted to write. Only the part that fit (at most 255
    // characters) is kept, and an encoding error gives an empty string.
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) return {};
    return std::string(buffer, static_cast<std::size_t>(std::min<int>(length, sizeof buffer - 1)));
}

}  // namespace

std::string BuildBandScanFrame(int rxid, int flag, int step, int port) {
    // For rxid 3, flag 1, step 25 and port 2 the text is "%A070310192", with the step in three hex
    // digits.
    return BuildDeviceFrame(Format("%%A07%02d%d%03X%d", rxid, flag, static_cast<unsigned>(step), port));
}

std::string BuildSweepRequestFrame(int unit, int levelSetting, int markerMode, int markerIndex, int centreKHz,
                                   int spanKHz, int start) {
    // Every field after the two-digit decimal unit is uppercase hex of the width shown.
    return BuildDeviceFrame(Format("%%Q18%02d%02X%02X%04X%06X%06X%02X", unit, static_cast<unsigned>(levelSetting),
                                   static_cast<unsigned>(markerMode), static_cast<unsigned>(markerIndex),
                                   static_cast<unsigned>(centreKHz), static_cast<unsigned>(spanKHz),
                                   static_cast<unsigned>(start)));
}

std::string BuildSetFrequencyFrame(int rxid, std::string_view value, int mode, int group, int port) {
    // The value goes between mode and port unchanged, and the group follows the port as two hex
    // digits.
    std::string text = Format("%%C0B%02d%d", rxid, mode);
    text += value;
    text += Format("%d%02X", port, static_cast<unsigned>(group));
    return BuildDeviceFrame(text);
}

std::string BuildStatusQueryFrame(int rxid, int port) { return BuildDeviceFrame(Format("%%D03%02d%d", rxid, port)); }

std::string BuildSyncFrame(int rxid, int port) { return BuildDeviceFrame(Format("%%E03%02d%d", rxid, port)); }

std::string BuildSetRxidFrame(int oldRxid, int newRxid, int port) {
    return BuildDeviceFrame(Format("%%I05%02d%02d%d", oldRxid, newRxid, port));
}

// This command has no fields, so its text is fixed.
std::string BuildStopReportsFrame() { return BuildDeviceFrame("%K0211"); }

std::string BuildPortListFrame(int port, std::span<const int> rxids) {
    // For port 1 and RXIDs 2, 5, 7 the length is 2*3+3 = 9, giving "%L09103020507". RXIDs past the
    // 64th are left out.
    const int count = static_cast<int>(std::min<std::size_t>(rxids.size(), PORT_LIST_MAX_RXIDS));
    // The length field of this command is decimal, unlike every other one.
    std::string text = Format("%%L%02d%d%02d", 2 * count + 3, port, count);
    for (int i = 0; i < count; ++i) text += Format("%02d", rxids[static_cast<std::size_t>(i)]);
    return BuildDeviceFrame(text);
}

std::string BuildSetNameFrame(int rxid, std::string_view name, int port) {
    std::string text = Format("%%N09%02d", rxid);
    // NameToWire supplies the six wire bytes of the name. The port digit follows them directly.
    text += NameToWire(name, NAME_WIRE_LENGTH);
    text += Format("%d", port);
    return BuildDeviceFrame(text);
}

std::string BuildSettingsFrame(int rxid, int mode, int squelch, int settingA, int volume, int settingB, int rxLock,
                               int settingC, int txLock, int settingD, int port) {
    // Port travels between settingC and txLock.
    return BuildDeviceFrame(Format("%%Z0D%02d%d%X%d%02X%d%d%d%d%d%d", rxid, mode, static_cast<unsigned>(squelch),
                                   settingA, static_cast<unsigned>(volume), settingB, rxLock, settingC, port, txLock,
                                   settingD));
}

std::string BuildHostAddressFrame(std::uint32_t hostAddress, int udpPort) {
    return BuildDeviceFrame(Format("%%X01,06,%03u%03u%03u%03u,%d,", hostAddress >> 24, (hostAddress >> 16) & 0xFF,
                                   (hostAddress >> 8) & 0xFF, hostAddress & 0xFF, udpPort));
}
