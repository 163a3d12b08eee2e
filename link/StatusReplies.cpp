// Status reply 'S' and level reply 'B': the state of one receiver.

#include "app/BandCatalog.h"
#include "link/LinkExchanges.h"
#include "link/NameCodec.h"
#include "link/ReplyDispatcher.h"
#include "link/ReplyFields.h"
#include "platform/Clock.h"

#include <cstring>

namespace {

constexpr int kStatusLastPosition = 77;
constexpr int kLevelLastPosition = 22;
constexpr int kNoVolume = 0xFF;  // a receiver without a volume setting

int Bit(int value, int bit) { return (value >> bit) & 1; }

// The fields of a record that say what the receiver is tuned to.
struct OwnSetting {
    int mode = 0, channel = 0, channelOrKhz = 0, group = 0;
    float frequencyKhz = 0.0f;

    static OwnSetting Of(const ChannelStatus& record) {
        return {record.mode, record.channel, record.channelOrKhz, record.group, record.frequencyKhz};
    }
    void PutBack(ChannelStatus& record) const {
        record.mode = mode;
        record.channel = channel;
        record.channelOrKhz = channelOrKhz;
        record.group = group;
        record.frequencyKhz = frequencyKhz;
    }
};

// The name field as the record keeps it: up to its first zero byte, in UTF-8.
std::string NameFromField(std::string_view field) {
    const std::size_t end = field.find('\0');
    return NameFromWire(field.substr(0, end));
}

}  // namespace

bool ReplyDispatcher::ParseStatusReply(std::string_view frame, int& rxid) {
    const ReplyFields fields(frame);
    int n = 0;
    if (!fields.ReadRxid(kStatusLastPosition, n)) return false;

    SharedTablesLock lock;
    ChannelStatus& r = g_linkData.status[n];
    r.rxid = n;
    r.squelch = fields.HexDigit(5);
    r.mode = fields.HexDigit(6);
    r.channelOrKhz = static_cast<int>(fields.Hex(7, 5));
    r.settingC = fields.HexDigit(12);
    r.rxLock = fields.HexDigit(13);
    r.bandNo = fields.Byte(14);
    r.settingA = fields.HexDigit(16);
    const int volume = fields.Byte(17);
    r.typeId = volume == kNoVolume ? 0 : 1;
    r.volume = volume == kNoVolume ? 0 : volume;
    r.settingB = fields.HexDigit(19);
    r.txLock = fields.HexDigit(20);
    r.settingD = fields.HexDigit(21);
    r.name = NameFromField(fields.Text(22, 6));
    r.group = fields.Byte(28);
    for (int i = 0; i < 6; ++i) r.rfThresholds[i] = fields.Byte(30 + 2 * i);
    for (int i = 0; i < 7; ++i) r.afThresholds[i] = fields.Byte(42 + 2 * i);
    rxid = n;
    return true;
}

bool ReplyDispatcher::ParseLevelReply(std::string_view frame, int& rxid, int& scanPointBit) {
    const ReplyFields fields(frame);
    int n = 0;
    if (!fields.ReadRxid(kLevelLastPosition, n)) return false;

    SharedTablesLock lock;
    ChannelStatus& r = g_linkData.status[n];
    r.rf1Level = fields.Byte(5);
    r.rf2Level = fields.Byte(7);
    r.afLevel = fields.Byte(9);
    const int battery = fields.HexDigit(11);
    r.battery = battery & 0x7;
    r.batteryAlarm = static_cast<std::uint8_t>(Bit(battery, 3));
    const int flags = fields.HexDigit(12);
    r.mode = Bit(flags, 0);
    r.antennaB = static_cast<std::uint8_t>(Bit(flags, 2));
    r.antennaA = static_cast<std::uint8_t>(Bit(flags, 3));
    r.channelOrKhz = static_cast<int>(fields.Hex(13, 5));
    r.bandNo = fields.Byte(18);
    const int status = fields.HexDigit(20);
    r.statusBit = static_cast<std::uint8_t>(Bit(status, 3));
    r.group = fields.Byte(21);
    rxid = n;
    scanPointBit = Bit(status, 0);
    return true;
}

void ReplyDispatcher::DeriveFrequency(ChannelStatus& record) {
    if (record.mode == 1) {
        record.frequencyKhz = static_cast<float>(record.channelOrKhz);
        record.channel = 0;
        return;
    }
    if (record.mode != 0) return;
    const int g = record.group;
    if (g < 1 || g > GROUPS_PER_BAND) return;
    const double channel = static_cast<double>(static_cast<unsigned int>(record.channelOrKhz));
    // Every catalogue entry of the band and every slot of the group row is
    // compared; the last match wins.
    for (const BandCatalogEntry& band : g_bandCatalog) {
        if (band.NO1 != record.bandNo) continue;
        for (int slot = 0; slot < CHANNELS_PER_GROUP; ++slot) {
            if (band.Channel[g - 1][slot] != channel) continue;
            record.frequencyKhz = static_cast<float>(band.Frequency[g - 1][slot] * 1000.0);
            record.channel = record.channelOrKhz;
        }
    }
}

void ReplyDispatcher::AppendSample(ChannelStatus& record) {
    int at = record.historyCount;
    if (at < 0) at = 0;  // a count someone else broke must not index before the rings
    if (at >= HISTORY_LENGTH) {
        // Full: drop the oldest sample of every history.
        std::memmove(record.rf1History, record.rf1History + 1, (HISTORY_LENGTH - 1) * sizeof(int));
        std::memmove(record.rf2History, record.rf2History + 1, (HISTORY_LENGTH - 1) * sizeof(int));
        std::memmove(record.afHistory, record.afHistory + 1, (HISTORY_LENGTH - 1) * sizeof(int));
        std::memmove(record.batteryHistory, record.batteryHistory + 1, (HISTORY_LENGTH - 1) * sizeof(int));
        std::memmove(record.frequencyHistory, record.frequencyHistory + 1, (HISTORY_LENGTH - 1) * sizeof(double));
        at = HISTORY_LENGTH - 1;
    }
    record.rf1History[at] = record.rf1Level;
    record.rf2History[at] = record.rf2Level;
    record.afHistory[at] = record.afLevel;
    record.batteryHistory[at] = record.battery;
    record.frequencyHistory[at] = static_cast<double>(record.frequencyKhz);
    record.historyCount = at + 1;
}

void ReplyDispatcher::HandleStatusReply(std::string_view frame) {
    int n = 0;
    {
        SharedTablesLock lock;
        if (!ParseStatusReply(frame, n)) return;
        ChannelStatus& r = g_linkData.status[n];
        for (int i = 0; i < g_deviceCount; ++i) {
            if (g_deviceTable[i].id != n) continue;
            g_deviceTable[i].name = r.name;
            g_deviceTable[i].bandNo = r.bandNo;
            g_deviceTable[i].typeId = r.typeId;
        }
        r.lastSeen = platform::CurrentClock().MonotonicMs();
        DeriveFrequency(r);
        if (r.mode == 0 || r.mode == 1) r.online = 1;
        for (int i = 0; i < g_deviceCount; ++i) {
            if (g_deviceTable[i].id != n) continue;
            g_deviceTable[i].frequencyKhz = r.frequencyKhz;
            g_deviceTable[i].bandNo = r.bandNo;
            g_deviceTable[i].answered = 1;
        }
        g_onlineReceivers.Append(n);
    }
    m_effects.RefreshStrip(n);
    TheLinkExchanges().RequestReportLists();
}

void ReplyDispatcher::HandleLevelReply(std::string_view frame) {
    int n = 0, scanPoint = 0;
    {
        SharedTablesLock lock;
        // A scan point measures one frequency of the band: the receiver stays
        // on its own setting, which the end of its scan sets it back to.
        int peeked = 0;
        const bool known = ReplyFields(frame).ReadRxid(kLevelLastPosition, peeked);
        const OwnSetting own = known ? OwnSetting::Of(g_linkData.status[peeked]) : OwnSetting{};
        if (!ParseLevelReply(frame, n, scanPoint)) return;
        ChannelStatus& r = g_linkData.status[n];
        DeriveFrequency(r);
        if (scanPoint == 0) {
            r.lastSeen = platform::CurrentClock().MonotonicMs();
            // Levels alone do not make a receiver: its status reply gives the record its RXID.
            if (r.rxid == n) r.online = 1;
            // Scan points not taken yet stay ready: only their taker clears the mark.
            if (r.recording) AppendSample(r);
        } else {
            r.recording = 0;
            r.scanPointsReady = 1;
            AppendSample(r);
            own.PutBack(r);
        }
    }
    m_effects.RefreshLevels(n);
    m_effects.RefreshIndicator(n);
}
