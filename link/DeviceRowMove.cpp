/*
 * MoveDeviceRows first reads the Device1 row by serial and compares it with what the dialog
 * loaded. It then builds the Color and Device1 statements with bound values and runs them in one
 * transaction, showing one box for any refusal or failure. MoveConfirmedDeviceRows and
 * DeleteDeviceRows build their statement lists the same way but leave the error text to the
 * caller. SerialsHoldingId lists the serials whose row holds an ID.
 */
#include "link/DeviceRowMove.h"

#include "app/CDeviceDatabase.h"
#include "app/DeviceRows.h"
#include "app/ReceiverInBox.h"
#include "platform/MessageBoxes.h"
#include "platform/PostedMessageBox.h"

namespace {

// The four outcomes of the row check; only AsLoaded lets a change proceed.
enum class RowState { QueryFailed, Missing, Changed, AsLoaded };

RowState StateOfRow(const DeviceRowChange& change, std::string& error) {
    const RecordsetPtr rows =
        g_database.TryGetRecordSet("select ID, Name, Port from Device1 where SerialID=?", {change.serialId}, error);
    // A query that failed says nothing about the row.
    if (!rows->IsOpen()) return RowState::QueryFailed;
    if (rows->IsEOF()) return RowState::Missing;
    // With no loaded values given, any existing row counts as as-loaded.
    if (!change.loaded) return RowState::AsLoaded;
    const DeviceRowAsLoaded& loaded = *change.loaded;
    // Read as the device table reads a row.
    int id = -1;
    // The port is compared as decimal text, so loaded port 1 matches a stored "1" but not "01".
    const bool same = ParseDeviceId(rows->GetText("ID"), id) && id == loaded.id &&
                      rows->GetText("Name") == loaded.name && rows->GetText("Port") == std::to_string(loaded.port);
    return same ? RowState::AsLoaded : RowState::Changed;
}

// `Receiver 9 "R9" was not set to RXID 12, name "NEW", port 2`: what the
// change would have stored.
std::string ChangeNotStored(const DeviceRowChange& change) {
    // The loaded name is used when there is one; otherwise the box shows the receiver without a
    // name.
    std::string text = "Receiver " + ReceiverInBox(change.oldId, change.loaded ? change.loaded->name : "") +
                       " was not set to RXID " + std::to_string(change.newId);
    if (change.name) text += ", name \"" + NameWithoutPadding(*change.name) + "\"";
    // The port is shown counting from one: a stored port 1 reads "port 2".
    if (change.port) text += ", port " + std::to_string(*change.port + 1);
    return text;
}

}  // namespace

bool MoveDeviceRows(const DeviceRowChange& change) {
    std::string error;
    switch (StateOfRow(change, error)) {
    case RowState::QueryFailed:
        platform::StandardMessageBox(ChangeNotStored(change) + ": Device1 could not be read from " +
                                     g_database.FilePath() + ".\n" + error);
        return false;
    case RowState::Missing:
        platform::StandardMessageBox("Device1 has no row for receiver " + std::to_string(change.oldId) +
                                     "; nothing was changed.");
        return false;
    case RowState::Changed:
        platform::StandardMessageBox("The Device1 row of receiver " + std::to_string(change.oldId) +
                                     " was changed by another program; nothing was changed.");
        return false;
    case RowState::AsLoaded:
        break;
    }
    std::vector<CDeviceDatabase::Statement> statements;
    // Colour rows move only when the ID changes. The rows are copied in rowid order before the old
    // ones are deleted, so the strip order carries over.
    if (change.newId != change.oldId) {
        statements.push_back({"insert into Color (ID, Color) select ?, Color from Color where ID=? order by rowid",
                              {change.newId, change.oldId}});
        statements.push_back({"delete from Color where ID=?", {change.oldId}});
    }
    std::string update = "update Device1 set ID=?";
    // Parameters follow the placeholders as the text grows: the new ID, then the name and port
    // when given, then the serial last.
    platform::SqlParams params{change.newId};
    if (change.name) {
        update += ", Name=?";
        params.push_back(*change.name);
    }
    if (change.port) {
        update += ", Port=?";
        params.push_back(*change.port);
    }
    update += " where SerialID=?";
    params.push_back(change.serialId);
    statements.push_back({update, params});
    if (g_database.TryExecuteInTransaction(statements, error)) return true;
    platform::StandardMessageBox(ChangeNotStored(change) + ": " + g_database.FilePath() + " did not store it.\n" +
                                 error);
    return false;
}

bool MoveConfirmedDeviceRows(int oldId, int newId, const std::vector<int>& serialIds, std::string& error) {
    // An unchanged ID or an empty serial list returns true without touching the database.
    if (oldId == newId || serialIds.empty()) return true;
    // The delete under newId comes first, so the copied rows replace any left there rather than
    // adding to them. Reordering these three statements would change the result.
    std::vector<CDeviceDatabase::Statement> statements{
        {"delete from Color where ID=?", {newId}},
        {"insert into Color (ID, Color) select ?, Color from Color where ID=? order by rowid", {newId, oldId}},
        {"delete from Color where ID=?", {oldId}},
    };
    for (const int serialId : serialIds) {
        // One update per serial, all inside the same transaction.
        statements.push_back({"update Device1 set ID=? where SerialID=?", {newId, serialId}});
    }
    return g_database.TryExecuteInTransaction(statements, error);
}

CDeviceDatabase::Statement DeleteDeviceRowStatement(int serialId) {
    return {"delete from Device1 where SerialID=?", {serialId}};
}

bool DeleteDeviceRows(const std::vector<int>& serialIds, std::string& error) {
    std::vector<CDeviceDatabase::Statement> statements;
    for (const int serialId : serialIds) statements.push_back(DeleteDeviceRowStatement(serialId));
    // An empty list returns true without opening a transaction.
    return statements.empty() || g_database.TryExecuteInTransaction(statements, error);
}

std::optional<std::vector<int>> SerialsHoldingId(int id, std::string& error) {
    std::vector<int> serials;
    const RecordsetPtr rows = g_database.TryGetRecordSet("select SerialID from Device1 where ID=?", {id}, error);
    // A null or unopened result gives nothing. An empty vector means the query ran and found no
    // row.
    if (!rows || !rows->IsOpen()) return std::nullopt;
    for (; !rows->IsEOF(); rows->MoveNext()) serials.push_back(rows->GetInt("SerialID"));
    return serials;
}

std::optional<std::vector<int>> SerialsHoldingId(int id) {
    std::string error;
    std::optional<std::vector<int>> serials = SerialsHoldingId(id, error);
    // The box is posted rather than shown here, and the result is still returned.
    if (!serials) platform::PostStandardMessageBox(error);
    return serials;
}
