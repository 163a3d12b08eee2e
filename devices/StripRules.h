#pragma once
// What a channel strip shows for the values of a receiver's status record:
// lit meter cells, label texts and the strip's default colour. Pure functions.

#include "ui/ColorRef.h"

#include <array>
#include <string>

constexpr int RF_METER_CELLS = 6;       // the seventh cell of an RF meter is hidden
constexpr int AF_METER_CELLS = 7;
constexpr int BATTERY_METER_CELLS = 4;
constexpr int RF_THRESHOLD_COUNT = 6;
constexpr int AF_THRESHOLD_COUNT = 7;
constexpr int STRIP_GROUP_COUNT = 16;

// Lit cells of an RF meter: how many of the thresholds T0..T5 the level
// reaches, counted from T0 and stopping at the first it does not reach.
// Compared without sign, as the unit sends them.
int RfCellCount(int level, const int (&thresholds)[12]);
// Lit cells of the audio meter: k + 1 for the last threshold Ak the level reaches.
int AfCellCount(int level, const int (&thresholds)[12]);
// Battery bars as battery cells: a value above the meter shows it full, a
// negative one empty.
int BatteryCellCount(int bars);

// The group label: "--" in direct-frequency mode or for a group outside
// 1..16 (0 until the receiver has reported one). The whole group name, or only
// its last two characters for the light refresh.
std::string GroupText(int mode, int group, const std::string& groupName, bool lastTwoOnly);
std::string ChannelText(int mode, int channel);
// "--" for a band the band table does not know.
std::string BandText(const std::string& bandName);
std::string SquelchText(int squelch);
// Model 0 has no volume control.
std::string VolumeText(int model, int volume);
std::string FrequencyText(float frequencyKhz);
std::string DeviceIdText(int deviceId);

// The colour of strip position index (0..63) before a receiver's own colour:
// 64 distinct greys and tints.
COLORREF DefaultStripColour(int index);

// The nine captions of a strip, in this order.
enum StripCaption { CAPTION_ID, CAPTION_GROUP, CAPTION_CHANNEL, CAPTION_BAND, CAPTION_SQUELCH, CAPTION_VOLUME,
                    CAPTION_NAME, CAPTION_FREQUENCY, CAPTION_IP };
using StripCaptionTexts = std::array<std::string, 9>;
// The captions in a language (1 English, 2 Chinese); false for any other.
bool StripCaptions(int language, StripCaptionTexts& captions);
