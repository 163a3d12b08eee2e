#pragma once
// Builders of every reply the networked unit sends, one per letter, from
// chosen field values. Each gives the reply's body (from the letter up to the
// CRC digits, field position p at index p), so that a test can patch single
// characters; FrameOf adds "%", the CRC and "#".

#include <array>
#include <string>
#include <string_view>

namespace testpeer {

struct StatusReply {            // 'S'
    int rxid = 0;
    int squelch = 0;
    int mode = 0;
    int channelOrKhz = 0;
    int settingC = 0;
    int rxLock = 0;
    int bandNo = 0;
    int settingA = 0;
    int volume = 0xFF;          // 0xFF: the receiver has no volume setting
    int settingB = 0;
    int txLock = 0;
    int settingD = 0;
    std::string name = "MIC1  "; // code page 936 bytes, cut or padded with blanks to 6
    int group = 1;
    std::array<int, 6> rfThresholds{};
    std::array<int, 7> afThresholds{};
};

struct LevelReply {             // 'B'
    int rxid = 0;
    int rf1Level = 0;
    int rf2Level = 0;
    int afLevel = 0;
    int battery = 0;            // 0..7
    int batteryAlarm = 0;
    int mode = 0;               // lowest bit only
    int antennaA = 0;
    int antennaB = 0;
    int channelOrKhz = 0;
    int bandNo = 0;
    int scanPoint = 0;
    int statusBit = 0;
    int group = 1;
};

struct ScanStartReply { int rxid = 0; int flag = 0; int value = 0; };                 // 'F'
struct ScanEndReply { int rxid = 0; };                                                 // 'J'
struct SyncReply { int rxid = 0; int result = 1; };                                    // 'G'
struct NameReply { int rxid = 0; std::string name = "MIC1  "; };                      // 'M'
struct SettingsReply {                                                                 // 'T'
    int rxid = 0;
    int mode = 0;
    int squelch = 0;
    int settingA = 0;
    int volume = 0;
    int settingB = 0;
    int rxLock = 0;
    int settingC = 0;
    int txLock = 0;
    int settingD = 0;
};
struct SettingDoneReply { int rxid = 0; int digit = 0; int value = 0; };              // 'H'
struct RxidChangeReply { int oldRxid = 0; int newRxid = 0; int digit = 0; };          // 'P'

struct SweepReply {             // 'V'
    int centreKHz = 600000;
    int spanKHz = 240000;
    int markerIndex = 0;
    std::array<int, 430> levels{};
    int markerFrequencyKHz = 0;
    int markerLevel = 0;
};

struct ScanPointReply { int index = 0; int total = 0; int frequency = 0; int level = 0; };  // 'Y'

struct DeviceInfoReply {        // 'X'
    int levelSetting = 10;
    int markerMode = 1;
    int markerIndex = 26;
    int centreKHz = 600000;
    int spanKHz = 240000;
};

std::string ReplyBody(const StatusReply& reply);
std::string ReplyBody(const LevelReply& reply);
std::string ReplyBody(const ScanStartReply& reply);
std::string ReplyBody(const ScanEndReply& reply);
std::string ReplyBody(const SyncReply& reply);
std::string ReplyBody(const NameReply& reply);
std::string ReplyBody(const SettingsReply& reply);
std::string ReplyBody(const SettingDoneReply& reply);
std::string ReplyBody(const RxidChangeReply& reply);
std::string ReplyBody(const SweepReply& reply);
std::string ReplyBody(const ScanPointReply& reply);
std::string ReplyBody(const DeviceInfoReply& reply);

// "%" + body + CRC + "#".
std::string FrameOf(std::string_view body);

// The body with text written over it from field position on (the body grows
// when the text runs past its end).
std::string PatchBody(std::string body, std::size_t position, std::string_view text);

template <typename Reply>
std::string BuildFrame(const Reply& reply) {
    return FrameOf(ReplyBody(reply));
}

}  // namespace testpeer
