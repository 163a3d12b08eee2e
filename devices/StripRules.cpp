/*
 * Turns a receiver's status values into what its strip shows: lit meter cells from threshold
 * tables, label texts, a default colour for each strip position and the caption set of a language.
 * Every function reads only its arguments, so callers can use them in any order.
 */
#include "devices/StripRules.h"

#include <algorithm>
#include <cstdio>

namespace {
unsigned AsUnsigned(int value) { return static_cast<unsigned>(value); }

std::string Formatted(const char* format, auto value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
}  // namespace

int RfCellCount(int level, const int (&thresholds)[12]) {
    int cells = 0;
    while (cells < RF_THRESHOLD_COUNT && AsUnsigned(level) >= AsUnsigned(thresholds[cells])) ++cells;
    return cells;
}

int AfCellCount(int level, const int (&thresholds)[12]) {
    int cells = 0;
    // Unlike the RF meter, this keeps the highest threshold reached even after a miss. With A0..A2
    // = 5, 50, 10 and a level of 20, A0 and A2 are reached, so the result is 3 cells. Only the
    // first seven of the twelve entries are read.
    for (int k = 0; k < AF_THRESHOLD_COUNT; ++k) {
        if (AsUnsigned(level) >= AsUnsigned(thresholds[k])) cells = k + 1;
    }
    return cells;
}

// Bars pass through unchanged from 0 to 4; 9 gives 4 and -2 gives 0.
int BatteryCellCount(int bars) { return std::clamp(bars, 0, BATTERY_METER_CELLS); }

std::string GroupText(int mode, int group, const std::string& groupName, bool lastTwoOnly) {
    if (mode == 1 || group < 1 || group > STRIP_GROUP_COUNT) return "--";
    if (!lastTwoOnly) return groupName;
    // The last two characters of the UTF-8 text: step back over two lead
    // bytes, skipping the continuation bytes (10xxxxxx) of each character.
    std::size_t start = groupName.size();
    // The scan walks back one character at a time, stopping at the start of the string. "Group12"
    // gives "12", and a one-character name comes back whole.
    for (int characters = 0; characters < 2 && start > 0; ++characters) {
        do {
            --start;
        } while (start > 0 && (static_cast<unsigned char>(groupName[start]) & 0xC0) == 0x80);
    }
    return groupName.substr(start);
}

std::string ChannelText(int mode, int channel) { return mode == 1 ? "--" : std::to_string(channel); }

std::string BandText(const std::string& bandName) { return bandName.empty() ? "--" : bandName; }

// Squelch moves in steps of 5 dB, so 3 shows "15dB".
std::string SquelchText(int squelch) { return std::to_string(5 * squelch) + "dB"; }

std::string VolumeText(int model, int volume) {
    // For model 1, volume 0 shows "-6dB" and 4 shows "6dB". Any model other than 1 shows "0dB".
    return model == 1 ? std::to_string(3 * volume - 6) + "dB" : "0dB";
}

// The value is converted from kHz to MHz with three decimals: 470125 gives "470.125".
std::string FrequencyText(float frequencyKhz) { return Formatted("%0.3f", 0.001 * frequencyKhz); }

std::string DeviceIdText(int deviceId) { return std::to_string(deviceId); }

COLORREF DefaultStripColour(int index) {
    // The index is split into three base-4 digits, one each for red, green and blue, and each
    // digit lowers its channel by 48 from 207. Index 0 gives (207,207,207), index 5 gives
    // (207,159,159) and index 63 gives (63,63,63).
    const int red = 207 - 48 * (index / 16);
    const int green = 207 - 48 * ((index % 16) / 4);
    const int blue = 207 - 48 * (index % 4);
    return MakeColorRef(red, green, blue);
}

bool StripCaptions(int language, StripCaptionTexts& captions) {
    if (language == 1) {
        // The texts follow the order of the StripCaption enum, so captions[CAPTION_BAND] is the
        // band caption.
        captions = {"ID:", "GROUP:", "CH:", "BAND:", "SQ:", "VOL:", "NAME:", "FREQUENCY", "IP:"};
        return true;
    }
    if (language == 2) {
        captions = {"ID:", "组号:", "通道:", "频段:", "SQ:", "音量:", "名称:", "频率:", "IP:"};
        return true;
    }
    // For an unknown language the captions argument is left as it was.
    return false;
}
