/*
 * Reads Band1 into a fixed band table and, in a second pass over the same query, builds for each
 * band a catalogue of its Group1 groups with their channels and frequencies. LoadBandCatalog
 * clears and refills the two tables in turn. Every lookup scans only the entries the last load
 * filled and returns the first whose NO1 matches. Rows past the array sizes are dropped rather
 * than written.
 */
#include "app/BandCatalog.h"

#include "app/CheckedNumbers.h"

#include "app/CDeviceDatabase.h"

#include <cstdio>

BandEntry g_bandTable[BAND_TABLE_SIZE];
BandCatalogEntry g_bandCatalog[BAND_CATALOG_SIZE];

namespace {

// Entries filled by the last load; lookups look only at these, so a band
// numbered 0 or -1 is still found.
int s_bandTableRows = 0;
int s_catalogRows = 0;

constexpr const char* kBandQuery = "select NO1, BandID, FR1, FR2, FR3, FR4 from Band1 order by NO1 asc";

// The text from its sixth character (not byte) on; empty when it has five or fewer.
std::string WithoutFirstFiveCharacters(const std::string& text) {
    std::size_t pos = 0;
    // Each pass steps over one lead byte and then its UTF-8 continuation bytes (10xxxxxx), so a
    // multi-byte character counts once; "Group01" gives "01".
    for (int skipped = 0; skipped < 5 && pos < text.size(); ++skipped) {
        ++pos;
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    }
    return text.substr(pos);
}

void LoadBandTable() {
    for (BandEntry& entry : g_bandTable) entry = BandEntry{};
    s_bandTableRows = 0;
    const RecordsetPtr bands = g_database.GetRecordSet(kBandQuery);
    // Rows past the 64th are still walked, because MoveNext runs on continue, but they are not
    // stored, and the row count stops at the last stored k + 1.
    for (int k = 0; !bands->IsEOF(); bands->MoveNext(), ++k) {
        if (k >= BAND_TABLE_SIZE) continue;
        BandEntry& entry = g_bandTable[k];
        entry.NO1 = bands->GetInt("NO1");
        entry.BandID = bands->GetText("BandID");
        entry.FR1 = StoredFloat(bands->GetDouble("FR1"));
        entry.FR2 = StoredFloat(bands->GetDouble("FR2"));
        entry.FR3 = StoredFloat(bands->GetDouble("FR3"));
        entry.FR4 = StoredFloat(bands->GetDouble("FR4"));
        s_bandTableRows = k + 1;
    }
}

void LoadGroupChannels(BandCatalogEntry& entry, int row, const std::string& bandName, const std::string& groupId) {
    entry.ChannelCount[row] = 0;
    entry.GroupName[row] = WithoutFirstFiveCharacters(groupId);
    RecordsetPtr channels = g_database.GetRecordSet(
        "select Channel, Frequency from Group1 where BandID=? and GroupID=? order by Channel", {bandName, groupId});
    for (; !channels->IsEOF(); channels->MoveNext()) {
        int& count = entry.ChannelCount[row];
        // Channels past 32 are skipped rather than ending the walk, so the first 32 in Channel
        // order are kept.
        if (count >= CHANNELS_PER_GROUP) continue;
        entry.Frequency[row][count] = channels->GetDouble("Frequency");
        entry.Channel[row][count] = channels->GetDouble("Channel");
        ++count;
    }
}

void LoadCatalogEntry(BandCatalogEntry& entry, int bandNo, const std::string& bandName) {
    entry.NO1 = bandNo;
    entry.GroupCount = 0;
    RecordsetPtr groups =
        g_database.GetRecordSet("select distinct GroupID from Group1 where BandID=? order by GroupID", {bandName});
    // This loop stops at the sixteenth group. GroupCount doubles as the row index, so groups fill
    // rows 0..15 in GroupID order.
    for (; !groups->IsEOF() && entry.GroupCount < GROUPS_PER_BAND; groups->MoveNext()) {
        LoadGroupChannels(entry, entry.GroupCount, bandName, groups->GetText("GroupID"));
        ++entry.GroupCount;
    }
}

void LoadCatalog() {
    for (BandCatalogEntry& entry : g_bandCatalog) entry = BandCatalogEntry{};
    s_catalogRows = 0;
    const RecordsetPtr bands = g_database.GetRecordSet(kBandQuery);
    for (; !bands->IsEOF() && s_catalogRows < BAND_CATALOG_SIZE; bands->MoveNext()) {
        // Each band takes one Group1 query, plus one more per group: a full catalogue of 1024
        // bands with 16 groups each runs 17408 queries.
        LoadCatalogEntry(g_bandCatalog[s_catalogRows], bands->GetInt("NO1"), bands->GetText("BandID"));
        ++s_catalogRows;
    }
}

}  // namespace

const BandCatalogEntry* FindCatalogEntry(int bandNo) {
    for (int k = 0; k < s_catalogRows; ++k) {
        if (g_bandCatalog[k].NO1 == bandNo) return &g_bandCatalog[k];
    }
    return nullptr;
}

void LoadBandCatalog() {
    // The loads are independent, so a failed Band1 query empties only the table being loaded.
    LoadBandTable();
    LoadCatalog();
}

const BandEntry* FindBandEntry(int bandNo) {
    for (int k = 0; k < s_bandTableRows; ++k) {
        if (g_bandTable[k].NO1 == bandNo) return &g_bandTable[k];
    }
    return nullptr;
}

std::string FindBandName(int bandNo) {
    const BandEntry* entry = FindBandEntry(bandNo);
    return entry != nullptr ? entry->BandID : std::string();
}

std::optional<int> FindBandNumber(const std::string& bandName) {
    for (int k = 0; k < s_bandTableRows; ++k) {
        if (g_bandTable[k].BandID == bandName) return g_bandTable[k].NO1;
    }
    return std::nullopt;
}

bool FrequencyInBand(int bandNo, double frequencyMHz) {
    const BandEntry* entry = FindBandEntry(bandNo);
    // FR1 and FR2 are floats widened to double. With FR2 stored from 100.1, a frequency of exactly
    // 100.1 compares above it and is out of band.
    return entry != nullptr && entry->FR1 <= frequencyMHz && frequencyMHz <= entry->FR2;
}

std::optional<double> FindChannelFrequency(int bandNo, int group, int channel) {
    const BandCatalogEntry* entry = FindCatalogEntry(bandNo);
    if (entry == nullptr || group < 1 || group > GROUPS_PER_BAND) return std::nullopt;
    std::optional<double> frequency;
    for (int slot = 0; slot < CHANNELS_PER_GROUP; ++slot) {
        if (entry->Channel[group - 1][slot] == channel) frequency = entry->Frequency[group - 1][slot];
    }
    return frequency;
}

std::optional<std::string> FindGroupName(int bandNo, int group) {
    const BandCatalogEntry* entry = FindCatalogEntry(bandNo);
    if (entry == nullptr || group < 1 || group > GROUPS_PER_BAND) return std::nullopt;
    return entry->GroupName[group - 1];
}

std::vector<std::string> ChannelLabels(int bandNo, int groupRow) {
    std::vector<std::string> labels;
    const BandCatalogEntry* entry = FindCatalogEntry(bandNo);
    if (entry == nullptr || groupRow < 0 || groupRow >= GROUPS_PER_BAND) return labels;
    // Labels count positions, not stored Channel values, so three channels give CH01, CH02 and
    // CH03 whatever their numbers; with at most 32 slots the field stays two digits.
    for (int c = 0; c < entry->ChannelCount[groupRow]; ++c) {
        char label[16];
        std::snprintf(label, sizeof label, "CH%02d", c + 1);
        labels.emplace_back(label);
    }
    return labels;
}
