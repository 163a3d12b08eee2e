// Setting and identity replies: band-scan start and end, sync result, name
// confirmed, settings echo and setting done. They set the flags and values
// that the dialogs poll; only the settings echo and the name refresh strips.

#include "link/ConfirmationRouter.h"
#include "link/ReplyDispatcher.h"
#include "link/ReplyFields.h"

namespace {

constexpr int kScanValueWithoutStep = 500;  // 'F' with flag 0
constexpr unsigned int kMaxVolume = 8;      // 'T' stores only volumes 0..8

}  // namespace

// Needs the fields through position 10: flag digit at 5, three hex digits at 6 to 8, and a byte at
// 9 and 10. Value "1F4" is read as "01F4", which gives 500.
bool ReplyDispatcher::ParseReplyF(std::string_view frame, int& rxid, int& flag, int& value, int& unused) {
    const ReplyFields fields(frame);
    if (!fields.ReadRxid(10, rxid)) return false;
    flag = fields.HexDigit(5);
    value = static_cast<int>(fields.Hex(6, 3));
    unused = fields.Byte(9);
    return true;
}

// J carries only the RXID, so position 4, its last digit, is enough.
bool ReplyDispatcher::ParseReplyJ(std::string_view frame, int& rxid) {
    return ReplyFields(frame).ReadRxid(4, rxid);
}

bool ReplyDispatcher::ParseReplyG(std::string_view frame, int& rxid, int& result) {
    const ReplyFields fields(frame);
    // Position 5, the result digit, must be present too.
    if (!fields.ReadRxid(5, rxid)) return false;
    result = fields.HexDigit(5);
    return true;
}

bool ReplyDispatcher::ParseNameReply(std::string_view frame, int& rxid, std::string& name) {
    const ReplyFields fields(frame);
    // Covers(10) makes sure all six name characters at 5 to 10 are present.
    if (!fields.ReadRxid(10, rxid)) return false;
    name = std::string(fields.Text(5, 6));
    return true;
}

bool ReplyDispatcher::ParseSettingsReply(std::string_view frame, int& rxid, SettingsEcho& echo) {
    const ReplyFields fields(frame);
    // The volume is a byte at 8 and 9, so settingB starts at 10 and settingD at 14 ends the check.
    if (!fields.ReadRxid(14, rxid)) return false;
    echo.mode = fields.HexDigit(5);
    echo.squelch = fields.HexDigit(6);
    echo.settingA = fields.HexDigit(7);
    echo.volume = fields.Byte(8);
    echo.settingB = fields.HexDigit(10);
    echo.rxLock = fields.HexDigit(11);
    echo.settingC = fields.HexDigit(12);
    echo.txLock = fields.HexDigit(13);
    echo.settingD = fields.HexDigit(14);
    return true;
}

bool ReplyDispatcher::ParseReplyH(std::string_view frame, int& rxid, int& digit, int& value) {
    const ReplyFields fields(frame);
    if (!fields.ReadRxid(10, rxid)) return false;
    digit = fields.HexDigit(5);
    // Five hex digits at 6 to 10; the odd count is read with a "0" in front.
    value = static_cast<int>(fields.Hex(6, 5));
    return true;
}

void ReplyDispatcher::HandleReplyF(std::string_view frame) {
    int n = 0, flag = 0, value = 0, unused = 0;
    if (!ParseReplyF(frame, n, flag, value, unused)) return;
    {
        SharedTablesLock lock;
        // n passed ReadRxid's range check before it indexes the status table.
        ChannelStatus& r = g_linkData.status[n];
        // A flag other than 0 or 1, or an offline receiver, drops the reply without a
        // confirmation.
        if (!r.online || (flag != 0 && flag != 1)) return;
        r.scanValue = flag == 0 ? kScanValueWithoutStep : value;
    }
    // Raised after the lock is released.
    RaiseConfirmation(Confirmation::ScanStart, n);
}

void ReplyDispatcher::HandleReplyJ(std::string_view frame) {
    int n = 0;
    if (!ParseReplyJ(frame, n)) return;
    {
        SharedTablesLock lock;
        if (!g_linkData.status[n].online) return;
    }
    RaiseConfirmation(Confirmation::ScanEnd, n);
}

void ReplyDispatcher::HandleReplyG(std::string_view frame) {
    int n = 0, result = 0;
    if (!ParseReplyG(frame, n, result)) return;
    // Confirmed with its result digit, whether or not the receiver is online.
    RaiseConfirmation(Confirmation::Sync, n, result);
}

void ReplyDispatcher::HandleNameReply(std::string_view frame) {
    int n = 0;
    std::string name;
    if (!ParseNameReply(frame, n, name)) return;
    // The strips show the name the settings dialog stored before it sent it.
    m_effects.UpdateNameLabel(n);
}

void ReplyDispatcher::HandleSettingsReply(std::string_view frame) {
    int n = 0;
    SettingsEcho echo;
    if (!ParseSettingsReply(frame, n, echo)) return;
    {
        SharedTablesLock lock;
        ChannelStatus& r = g_linkData.status[n];
        if (!r.online) return;
        r.mode = echo.mode;
        r.squelch = echo.squelch;
        r.settingA = echo.settingA;
        // Byte gives 0 to 255; a volume above 8, such as 0xFF, leaves the stored volume as it was.
        if (static_cast<unsigned int>(echo.volume) <= kMaxVolume) r.volume = echo.volume;
        r.settingB = echo.settingB;
        r.rxLock = echo.rxLock;
        r.settingC = echo.settingC;
        r.txLock = echo.txLock;
        r.settingD = echo.settingD;
    }
    // The strip is refreshed after the lock is released.
    m_effects.RefreshStrip(n);
}

void ReplyDispatcher::HandleReplyH(std::string_view frame) {
    int n = 0, digit = 0, value = 0;
    if (!ParseReplyH(frame, n, digit, value)) return;
    {
        SharedTablesLock lock;
        ChannelStatus& r = g_linkData.status[n];
        if (!r.online) return;
        // HandleLevelReply marks a record online only when its rxid equals its index, so this also
        // lets later level replies bring the receiver online.
        r.rxid = n;
    }
    RaiseConfirmation(Confirmation::SettingDone, n);
}
