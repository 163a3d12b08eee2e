#pragma once
// The band table (rows of Band1) and the channel catalogue (for every band its
// groups from Group1, and for every group its channels and frequencies).
// Loaded once on the UI thread before the device panel exists; read-only
// afterwards, so any thread may read it without a lock.

#include <optional>
#include <string>
#include <vector>

constexpr int BAND_TABLE_SIZE = 64;
constexpr int BAND_CATALOG_SIZE = 1024;
constexpr int GROUPS_PER_BAND = 16;
constexpr int CHANNELS_PER_GROUP = 32;

struct BandEntry {
    int NO1 = -1;  // band number; -1 when no row filled the entry
    float FR1 = 0; // lower limit, MHz
    float FR2 = 0; // upper limit, MHz
    float FR3 = 0; // highlighted inner range, MHz
    float FR4 = 0;
    std::string BandID;
};

struct BandCatalogEntry {
    int NO1 = 0;  // band number; 0 when no row filled the entry
    double Frequency[GROUPS_PER_BAND][CHANNELS_PER_GROUP] = {};  // MHz; 0 in unfilled slots
    double Channel[GROUPS_PER_BAND][CHANNELS_PER_GROUP] = {};    // channel number; 0 in unfilled slots
    std::string GroupName[GROUPS_PER_BAND];  // GroupID less its first five characters
    int ChannelCount[GROUPS_PER_BAND] = {};
    int GroupCount = 0;
};

extern BandEntry g_bandTable[BAND_TABLE_SIZE];
extern BandCatalogEntry g_bandCatalog[BAND_CATALOG_SIZE];

// Fills both tables from Band1 and Group1. Rows beyond a table's limits
// (bands, groups of a band, channels of a group) are left out.
void LoadBandCatalog();

// Lookups. Band numbers are NO1 values; groups are numbered from 1.
// Where a band number repeats, the first entry with it answers.

// BandID of band b; empty when no entry has that number.
std::string FindBandName(int bandNo);
// NO1 of the first band whose BandID equals the name exactly (case matters).
std::optional<int> FindBandNumber(const std::string& bandName);
// The band table entry of band b, or nullptr.
const BandEntry* FindBandEntry(int bandNo);
// The catalogue entry of band b, or nullptr.
const BandCatalogEntry* FindCatalogEntry(int bandNo);
// FR1 <= f <= FR2 of band b; false when there is no such band.
bool FrequencyInBand(int bandNo, double frequencyMHz);
// Frequency in MHz of channel ch in group g (1 to 16) of band b. Every slot of
// the group row is compared and the last match wins; channel 0 matches the
// unfilled slots and gives 0. No band, group or match: nullopt.
std::optional<double> FindChannelFrequency(int bandNo, int group, int channel);
// GroupName of group g (1 to 16) of band b; nullopt when there is no such band
// or g is out of range.
std::optional<std::string> FindGroupName(int bandNo, int group);
// The channels of group row r (0-based) of band b as "CH01", "CH02", ...
std::vector<std::string> ChannelLabels(int bandNo, int groupRow);
