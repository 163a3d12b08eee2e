#pragma once
// The values of one receiver that a channel strip shows, copied out of the
// shared tables under their lock so that the strip never holds it while it
// draws.

#include <cstdint>
#include <string>

struct StripRecord {
    int rf1Level = 0;
    int rf2Level = 0;
    int afLevel = 0;
    int battery = 0;
    int mode = 0;
    int channel = 0;
    int squelch = 0;
    int volume = 0;
    int model = 0;          // 0 without, 1 with volume control
    int rxLock = 0;
    int group = 0;          // 1-based; 0 until reported
    int rfThresholds[12] = {};
    int afThresholds[12] = {};
    bool antennaA = false;
    bool antennaB = false;
    bool warning = false;
    bool batteryAlarm = false;
    bool online = false;
    bool linkUp = true;         // the link was up when the record was read
    bool unitAnswered = false;  // the unit has answered the link
    std::string name;
    std::string groupName;  // of the record's band and group; empty when unknown
    std::string bandName;   // BandID of the record's band; empty when unknown
    float frequencyKhz = 0.0f;
};

// The record of an RXID as the strip shows it. A receiver counts as online
// only while the link is up, and the record says whether it was: a refresh
// queued before a disconnect, or a level frame decoded after it, must not
// light a strip again. An RXID outside 0..63 gives an empty, offline record.
StripRecord ReadStripRecord(int rxid);
