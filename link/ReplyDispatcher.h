#pragma once
// The reply decoder of the device panel: picks the handler by the reply
// letter, lets the letter's parser check and decode the frame, applies the
// values to the shared tables under their lock, and then asks the panel for
// the window effects and re-sends the per-port report lists where a reply
// calls for them. Runs on the receive thread, one frame at a time.
//
// Every parser drops a frame that fails the frame test, is shorter than its
// letter's fields, or names an RXID outside 0..63; nothing is read past the
// frame or written past a table.

#include "app/DeviceTables.h"
#include "link/DeviceCommands.h"
#include "link/IPanelEffects.h"
#include "link/IReplyDecoder.h"

#include <string>
#include <string_view>

// Values of a settings echo 'T', in the order of the settings command.
struct SettingsEcho {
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

// One sweep reply 'V'.
struct SweepFrame {
    int centreKHz = 0;
    int spanKHz = 0;
    int markerIndex = 0;
    int markerFrequencyKHz = 0;
    int markerLevel = 0;
    int levels[SWEEP_POINTS] = {};
    int frequenciesKHz[SWEEP_POINTS] = {};
    int count = 0;
};

class ReplyDispatcher : public IReplyDecoder {
public:

    // Commands go through the command service.
    explicit ReplyDispatcher(IPanelEffects& effects) : m_effects(effects) {}

    void DecodeFrame(const std::string& frame) override { DispatchReply(frame); }
    void DispatchReply(std::string_view frame);

    // Parsers. The status and level parsers write the record of the RXID
    // themselves; the others only decode. All return false and store nothing
    // for a frame they drop.
    static bool ParseStatusReply(std::string_view frame, int& rxid);
    static bool ParseLevelReply(std::string_view frame, int& rxid, int& scanPointBit);
    static bool ParseReplyF(std::string_view frame, int& rxid, int& flag, int& value, int& unused);
    static bool ParseReplyJ(std::string_view frame, int& rxid);
    static bool ParseReplyG(std::string_view frame, int& rxid, int& result);
    static bool ParseNameReply(std::string_view frame, int& rxid, std::string& name);
    static bool ParseSettingsReply(std::string_view frame, int& rxid, SettingsEcho& echo);
    static bool ParseReplyH(std::string_view frame, int& rxid, int& digit, int& value);
    static bool ParseRxidChangeReply(std::string_view frame, int& oldRxid, int& newRxid, int& digit);
    static bool ParseSweepReply(std::string_view frame, SweepFrame& sweep);
    static bool ParseScanPointReply(std::string_view frame, int& index, int& total, int& frequency, int& level);
    static bool ParseDeviceInfoReply(std::string_view frame, int& levelSetting, int& markerMode, int& markerIndex,
                                     int& centreKHz, int& spanKHz);

    // Member-wise copy of a whole status record; returns the destination.
    static ChannelStatus& MoveChannelStatus(ChannelStatus& destination, const ChannelStatus& source);

    // Channel and frequency of a record from its mode, band, group and
    // channel (the catalogue's last matching slot wins). Call with the lock held.
    static void DeriveFrequency(ChannelStatus& record);
    // Appends the record's current levels to its histories (a ring of
    // HISTORY_LENGTH samples). Call with the lock held.
    static void AppendSample(ChannelStatus& record);

private:
    void HandleStatusReply(std::string_view frame);
    void HandleLevelReply(std::string_view frame);
    void HandleReplyF(std::string_view frame);
    void HandleReplyJ(std::string_view frame);
    void HandleReplyG(std::string_view frame);
    void HandleNameReply(std::string_view frame);
    void HandleSettingsReply(std::string_view frame);
    void HandleReplyH(std::string_view frame);
    void HandleRxidChangeReply(std::string_view frame);
    // Stores the move the unit reported, whole, or refuses it.
    void ApplyRxidChange(int oldRxid, int newRxid, int digit);
    void HandleSweepReply(std::string_view frame);
    void HandleScanPointReply(std::string_view frame);
    void HandleDeviceInfoReply(std::string_view frame);

    // Moves the records of receiver o to RXID n. Call with the lock held.
    static void MoveReceiver(int oldRxid, int newRxid, bool forced);
    // The first status query of each device-table entry not yet answered,
    // then the retry timer.
    void StartStatusPoll();

    IPanelEffects& m_effects;
};
