/*
 * Turns each reply struct into the text of its body: fixed-width hex, decimal or padded-text
 * fields joined in the order a unit sends them. Most bodies go through Head, which puts the letter
 * and a two-digit length field first. The 'V', 'Y' and 'X' bodies are spelled out directly
 * instead. FrameOf puts "%" in front and hands the text to BuildDeviceFrame, and PatchBody lets a
 * test overwrite characters of a body before it is framed.
 */
#include "tools/testpeer/ReplyBuilders.h"

#include "link/DeviceFrame.h"

#include <cstdarg>
#include <cstdio>

namespace testpeer {

namespace {

constexpr std::size_t kNameLength = 6;

// Formats into a fixed 64-byte buffer, so vsnprintf cuts longer output to 63 characters and the
// result never exceeds that.
std::string Format(const char* format, ...) {
    char text[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Digit and Byte mask first, so an out-of-range value wraps and the field stays one or two
// characters wide: Byte(0x1A3) gives "A3" and Digit(-1) gives "F". Hex does not mask, so a value
// that needs more digits than width makes the field longer. Rxid is decimal, so 7 gives "07".
std::string Digit(int value) { return Format("%X", static_cast<unsigned int>(value) & 0xF); }
std::string Byte(int value) { return Format("%02X", static_cast<unsigned int>(value) & 0xFF); }
std::string Hex(int value, int width) { return Format("%0*X", width, static_cast<unsigned int>(value)); }
std::string Rxid(int rxid) { return Format("%02d", rxid); }

// Pads with blanks or cuts to exactly six characters so that later field positions stay fixed:
// "RX7" becomes "RX7   ".
std::string Name(std::string name) {
    name.resize(kNameLength, ' ');
    return name;
}

// Letter, then the length field (not read by the program: the number of
// characters that follow it, modulo 256).
std::string Head(char letter, const std::string& rest) {
    // Byte masks the size, so a 300-character rest gets the length field "2C".
    return std::string(1, letter) + Byte(static_cast<int>(rest.size())) + rest;
}

}  // namespace

std::string ReplyBody(const StatusReply& r) {
    // The order here is the order of positions in an 'S' body; reordering these terms shifts every
    // later field.
    std::string rest = Rxid(r.rxid) + Digit(r.squelch) + Digit(r.mode) + Hex(r.channelOrKhz, 5) + Digit(r.settingC) +
                       Digit(r.rxLock) + Byte(r.bandNo) + Digit(r.settingA) + Byte(r.volume) + Digit(r.settingB) +
                       Digit(r.txLock) + Digit(r.settingD) + Name(r.name) + Byte(r.group);
    for (int value : r.rfThresholds) rest += Byte(value);
    for (int value : r.afThresholds) rest += Byte(value);
    rest += std::string(22, '0');  // eleven bytes the program does not use
    return Head('S', rest);
}

std::string ReplyBody(const LevelReply& r) {
    // The battery takes the low three bits of its digit and the alarm the top bit, so battery 5
    // with the alarm set gives "D". The flag digit holds mode's lowest bit, antenna B as bit 2 and
    // antenna A as bit 3.
    const int batteryDigit = (r.battery & 0x7) | (r.batteryAlarm ? 0x8 : 0);
    const int flagDigit = (r.mode & 1) | (r.antennaB ? 0x4 : 0) | (r.antennaA ? 0x8 : 0);
    const int statusDigit = (r.scanPoint ? 0x1 : 0) | (r.statusBit ? 0x8 : 0);
    return Head('B', Rxid(r.rxid) + Byte(r.rf1Level) + Byte(r.rf2Level) + Byte(r.afLevel) + Digit(batteryDigit) +
                         Digit(flagDigit) + Hex(r.channelOrKhz, 5) + Byte(r.bandNo) + Digit(statusDigit) +
                         Byte(r.group));
}

std::string ReplyBody(const ScanStartReply& r) {
    // The trailing Byte(0) always writes "00".
    return Head('F', Rxid(r.rxid) + Digit(r.flag) + Hex(r.value, 3) + Byte(0));
}

std::string ReplyBody(const ScanEndReply& r) { return Head('J', Rxid(r.rxid)); }

std::string ReplyBody(const SyncReply& r) { return Head('G', Rxid(r.rxid) + Digit(r.result)); }

std::string ReplyBody(const NameReply& r) { return Head('M', Rxid(r.rxid) + Name(r.name)); }

std::string ReplyBody(const SettingsReply& r) {
    return Head('T', Rxid(r.rxid) + Digit(r.mode) + Digit(r.squelch) + Digit(r.settingA) + Byte(r.volume) +
                         Digit(r.settingB) + Digit(r.rxLock) + Digit(r.settingC) + Digit(r.txLock) +
                         Digit(r.settingD));
}

std::string ReplyBody(const SettingDoneReply& r) {
    return Head('H', Rxid(r.rxid) + Digit(r.digit) + Hex(r.value, 5));
}

std::string ReplyBody(const RxidChangeReply& r) {
    return Head('P', Rxid(r.oldRxid) + Rxid(r.newRxid) + Digit(r.digit));
}

std::string ReplyBody(const SweepReply& r) {
    // Positions 1-5: the length field and three characters the program skips.
    std::string body = "V00000" + Hex(r.centreKHz, 6) + Hex(r.spanKHz, 6) + Hex(r.markerIndex, 4);
    // Each of the 430 levels adds two hex characters, so the level block is 860 characters long
    // and the marker fields follow it.
    for (int level : r.levels) body += Byte(level);
    body += Hex(r.markerFrequencyKHz, 6) + Byte(r.markerLevel);
    return body;
}

std::string ReplyBody(const ScanPointReply& r) {
    // Also bypasses Head. The frequency is decimal, zero-padded to seven digits, unlike the hex
    // fields around it.
    return "Y0000" + Hex(r.index, 5) + Hex(r.total, 5) + Format("%07d", r.frequency) + Hex(r.level, 3);
}

std::string ReplyBody(const DeviceInfoReply& r) {
    // The start is literal text with commas; only the five fields after it vary.
    return "X01,06,00," + Byte(r.levelSetting) + Byte(r.markerMode) + Hex(r.markerIndex, 4) + Hex(r.centreKHz, 6) +
           Hex(r.spanKHz, 6) + ",";
}

std::string FrameOf(std::string_view body) {
    std::string text = "%";
    text += body;
    return BuildDeviceFrame(text);
}

std::string PatchBody(std::string body, std::size_t position, std::string_view text) {
    // Grows the body with '0' characters when the patch runs past the end. Patching "AB" at
    // position 10 of an 8-character body first makes it 12 long, leaving '0' at indices 8 and 9.
    if (body.size() < position + text.size()) body.resize(position + text.size(), '0');
    body.replace(position, text.size(), text);
    return body;
}

}  // namespace testpeer
