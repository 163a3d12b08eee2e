/*
 * Fills a test's database file with device, band, channel and color rows, and reads the device
 * rows back. Each filler turns its rows into lists of values in the column order of its insert and
 * hands them to InsertRows. InsertRows binds each value by its type and runs all rows of one call
 * in a single transaction. Each filler returns the object, so calls chain. Errors are reported
 * with ADD_FAILURE, which lets the test carry on.
 */
#include "tests/support/DatabaseRows.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <variant>

namespace testsupport {

namespace {

using Value = std::variant<int, double, std::string>;

// Runs one statement per row of values in one transaction; fails the test on error.
void InsertRows(const std::string& path, const char* sql, const std::vector<std::vector<Value>>& rows) {
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE the file must already exist. The handle is still closed on
    // failure, since SQLite can return one together with the error.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << ": " << path;
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    // The statement is prepared once and reused for every row.
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // rc gates every loop, so the first failed bind or step stops all later rows.
    for (std::size_t r = 0; rc == SQLITE_OK && r < rows.size(); ++r) {
        // Reset lets the prepared insert run again; every row binds all its columns, so no value
        // is left over from the row before.
        sqlite3_reset(stmt);
        for (std::size_t i = 0; rc == SQLITE_OK && i < rows[r].size(); ++i) {
            // SQLite numbers its parameters from 1: value 0 of a row binds to the first "?".
            const int index = static_cast<int>(i) + 1;
            const Value& value = rows[r][i];
            if (const int* number = std::get_if<int>(&value)) rc = sqlite3_bind_int(stmt, index, *number);
            else if (const double* real = std::get_if<double>(&value)) rc = sqlite3_bind_double(stmt, index, *real);
            else {
                const std::string& text = std::get<std::string>(value);
                // The explicit length and SQLITE_TRANSIENT, which has SQLite copy the bytes, put
                // text with quotes or other characters in exactly as given.
                rc = sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
        }
        // An insert that succeeds steps to SQLITE_DONE. Anything else, such as a constraint
        // failure, becomes the connection's error code.
        if (rc == SQLITE_OK && sqlite3_step(stmt) != SQLITE_DONE) rc = sqlite3_errcode(db);
    }
    if (rc != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
    sqlite3_finalize(stmt);
    // The commit happens only if every row went in. For example, if the second of three rows
    // fails, the rollback leaves none of the three.
    sqlite3_exec(db, rc == SQLITE_OK ? "commit" : "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace

// Lets gtest print a DeviceRow when a comparison of rows fails.
std::ostream& operator<<(std::ostream& out, const DeviceRow& row) {
    return out << "{" << row.serialId << ", " << row.id << ", " << row.name << ", " << row.band << ", " << row.port
               << ", type " << row.typeId << "}";
}

const DatabaseRows& DatabaseRows::Devices(const std::vector<DeviceRow>& rows) const {
    std::vector<std::vector<Value>> values;
    for (const DeviceRow& row : rows) values.push_back({row.serialId, row.id, row.name, row.band, row.port, row.typeId});
    InsertRows(m_path, "insert into Device1 (SerialID, ID, Name, BandID, Port, TypeID) values (?, ?, ?, ?, ?, ?)",
               values);
    return *this;
}

const DatabaseRows& DatabaseRows::Bands(const std::vector<BandRow>& rows) const {
    std::vector<std::vector<Value>> values;
    for (const BandRow& row : rows) values.push_back({row.number, row.name, row.fr1, row.fr2, row.fr3, row.fr4});
    InsertRows(m_path, "insert into Band1 (NO1, BandID, FR1, FR2, FR3, FR4) values (?, ?, ?, ?, ?, ?)", values);
    return *this;
}

const DatabaseRows& DatabaseRows::Channels(const std::vector<ChannelRow>& rows) const {
    std::vector<std::vector<Value>> values;
    for (const ChannelRow& row : rows) values.push_back({row.band, row.group, row.channel, row.frequencyMhz});
    InsertRows(m_path, "insert into Group1 (BandID, GroupID, Channel, Frequency) values (?, ?, ?, ?)", values);
    return *this;
}

const DatabaseRows& DatabaseRows::Color(int id, int color) const {
    // A single row of two values, bound as ints.
    InsertRows(m_path, "insert into Color (ID, Color) values (?, ?)", {{id, color}});
    return *this;
}

std::vector<DeviceRow> DatabaseRows::StoredDevices() const {
    std::vector<DeviceRow> rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    // The file is opened read-only. If the open or the prepare fails, the test fails and an empty
    // list is returned.
    if (sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "select SerialID, ID, Name, BandID, Port, TypeID from Device1 order by SerialID", -1,
                           &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            auto text = [&](int column) {
                const unsigned char* value = sqlite3_column_text(stmt, column);
                // A NULL text column reads as an empty string, the same as DeviceRow's default.
                return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string();
            };
            rows.push_back({sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1), text(2), text(3),
                            sqlite3_column_int(stmt, 4), sqlite3_column_int(stmt, 5)});
        }
    } else {
        ADD_FAILURE() << sqlite3_errmsg(db) << ": " << m_path;
    }
    // Both calls accept a null pointer, so this cleanup also runs after a failed open or prepare.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

}  // namespace testsupport
