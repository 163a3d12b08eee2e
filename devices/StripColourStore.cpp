/*
 * Reads and replaces a receiver's strip colour in the Color table, accepting stored text only when
 * it is a decimal whole number within 24 bits.
 */
#include "devices/StripColourStore.h"

#include "app/CDeviceDatabase.h"
#include "platform/PostedMessageBox.h"

#include <charconv>

namespace {

// A stored value the program did not write (empty, text, out of range) is
// left out rather than read as black.
std::optional<COLORREF> ParseColour(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    // The whole text must be digits: "255" gives 255, while "", "-1", "12x" and 16777216 give
    // nothing.
    if (error != std::errc() || next != end || value < 0 || value > 0xFFFFFF) return std::nullopt;
    return static_cast<COLORREF>(value);
}

}  // namespace

std::optional<COLORREF> ReadStripColour(int deviceId) {
    std::optional<COLORREF> colour;
    RecordsetPtr rows = g_database.GetRecordSet("select Color from Color where ID=? order by rowid", {deviceId});
    for (; !rows->IsEOF(); rows->MoveNext()) {
        // A bad row is skipped rather than ending the read, so an earlier valid row still counts.
        if (const auto value = ParseColour(rows->GetText("Color"))) colour = value;
    }
    return colour;
}

bool SaveStripColour(int deviceId, COLORREF colour) {
    std::string error;
    if (g_database.TryExecuteInTransaction(
            {
                {"delete from Color where ID=?", {deviceId}},
                {"insert into Color (ID, Color) values (?, ?)", {deviceId, static_cast<long long>(colour)}},
            },
            error)) {
        return true;
    }
    // The transaction's error text is appended, so the box also says why the colour was not
    // stored.
    platform::PostStandardMessageBox("The strip colour of receiver " + std::to_string(deviceId) +
                                     " was not stored in " + g_database.FilePath() +
                                     "; the strip shows it until the panel reloads.\n" + error);
    return false;
}
