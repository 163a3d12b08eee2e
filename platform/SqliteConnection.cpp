/*
 * Wraps the SQLite C API. Open checks that the file is a readable database, Prepare compiles
 * exactly one statement and binds its values, and Step and the column functions read rows. A
 * statement keeps a copy of its connection's handle so it can read the driver's error message.
 * Each Open, Prepare and Execute sets the busy flag from its own outcome, so a caller can tell a
 * lock it may retry from a lasting failure.
 */
#include "platform/SqliteConnection.h"

#include <sqlite3.h>

namespace platform {

namespace {

// Turns a failure into text: a moved or deleted file is named with its path, and otherwise the
// connection's last message is used.
std::string DriverMessage(sqlite3* db, int code) {
    // The driver calls a file deleted or moved under an open connection
    // "readonly", which sends the operator looking at permissions.
    if (db != nullptr && sqlite3_extended_errcode(db) == SQLITE_READONLY_DBMOVED) {
        const char* path = sqlite3_db_filename(db, "main");
        return std::string("the database file ") + (path != nullptr ? path : "") +
               " was deleted or moved while the program had it open";
    }
    // Without a connection, or without a message, only the code's generic text is available.
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return message != nullptr ? message : sqlite3_errstr(code);
}

// Masks extended codes down to the primary one: SQLITE_BUSY_SNAPSHOT, 517, masks to 5, which is
// SQLITE_BUSY.
bool IsBusy(int code) { return (code & 0xff) == SQLITE_BUSY; }

// Only A to Z are lowered. Other bytes, UTF-8 included, must match exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Whitespace and semicolons count as blank, so "select 1; " passes and "select 1; select 2" does
// not.
bool IsBlank(const char* text) {
    for (; *text != '\0'; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n' && *text != ';') return false;
    }
    return true;
}

int Bind(sqlite3_stmt* stmt, int index, const SqlValue& value) {
    switch (value.kind()) {
        case SqlValue::Kind::Integer: return sqlite3_bind_int64(stmt, index, value.integer());
        case SqlValue::Kind::Real: return sqlite3_bind_double(stmt, index, value.real());
        case SqlValue::Kind::Text:
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so the SqlValue need not outlive the
            // statement. The explicit size also keeps embedded NUL bytes.
            return sqlite3_bind_text(stmt, index, value.text().data(), static_cast<int>(value.text().size()),
                                     SQLITE_TRANSIENT);
        case SqlValue::Kind::Null: break;
    }
    // Reached for Null and for any kind the switch does not list.
    return sqlite3_bind_null(stmt, index);
}

}  // namespace

bool SameColumnName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

SqliteConnection::~SqliteConnection() { Close(); }

bool SqliteConnection::Open(const std::string& path, std::string& error, int busyTimeoutMs) {
    // Reopening closes the previous connection first, so a failed open leaves this object closed.
    Close();
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file fails. FULLMUTEX serialises use of the handle
    // across threads.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        // Wait for another program's lock from the first statement on, the
        // probe below included.
        sqlite3_busy_timeout(db, busyTimeoutMs);
        // Reading the schema reads the header: "file is not a database" shows here.
        rc = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    }
    // Set on every outcome, so success clears it.
    m_lastFailureBusy = IsBusy(rc);
    if (rc != SQLITE_OK) {
        error = DriverMessage(db, rc) + ": " + path;
        // sqlite3_open_v2 may return a handle even when it fails, and closing a null handle does
        // nothing.
        sqlite3_close_v2(db);
        return false;
    }
    m_db = db;
    return true;
}

void SqliteConnection::Close() {
    if (m_db != nullptr) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool SqliteConnection::Prepare(const std::string& sql, const SqlParams& params, SqliteStatement& statement,
                               std::string& error) {
    // Emptied first, so on any failure the out statement holds nothing.
    statement.Finalize();
    m_lastFailureBusy = false;
    if (m_db == nullptr) {
        error = "the database is not open";
        return false;
    }
    const char* tail = nullptr;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &stmt, &tail);
    // Preparing reads the schema, which another connection's lock can hold up.
    m_lastFailureBusy = IsBusy(rc);
    if (rc != SQLITE_OK) {
        error = DriverMessage(m_db, rc);
        return false;
    }
    // SQL made only of whitespace or comments prepares with SQLITE_OK but no statement.
    if (stmt == nullptr) {
        error = "empty statement";
        return false;
    }
    // The tail points just past the first statement. Anything there except blanks is refused, and
    // the compiled statement is freed.
    if (tail != nullptr && !IsBlank(tail)) {
        sqlite3_finalize(stmt);
        error = "only one statement may be run at a time";
        return false;
    }
    // "insert into t values (?, ?)" with one value fails with "statement expects 2 values, got 1".
    if (static_cast<std::size_t>(sqlite3_bind_parameter_count(stmt)) != params.size()) {
        sqlite3_finalize(stmt);
        error = "statement expects " + std::to_string(sqlite3_bind_parameter_count(stmt)) + " values, got " +
                std::to_string(params.size());
        return false;
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1.
        rc = Bind(stmt, static_cast<int>(i + 1), params[i]);
        if (rc != SQLITE_OK) {
            error = DriverMessage(m_db, rc);
            sqlite3_finalize(stmt);
            return false;
        }
    }
    // The statement now owns stmt and frees it in Finalize or its destructor.
    statement.m_stmt = stmt;
    statement.m_db = m_db;
    return true;
}

bool SqliteConnection::Execute(const std::string& sql, const SqlParams& params, std::string& error) {
    SqliteStatement statement;
    if (!Prepare(sql, params, statement, error)) return false;
    for (;;) {
        switch (statement.Step(error)) {
            // Rows are discarded, so a query run through Execute just runs to its end.
            case SqliteStatement::StepResult::Row: continue;
            case SqliteStatement::StepResult::Done: return true;
            case SqliteStatement::StepResult::Error:
                // Prepare cleared the flag on success, so a busy failure while stepping must set
                // it again.
                m_lastFailureBusy = IsBusy(sqlite3_errcode(m_db));
                return false;
        }
    }
}

SqliteStatement::~SqliteStatement() { Finalize(); }

void SqliteStatement::Finalize() {
    if (m_stmt != nullptr) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

SqliteStatement::StepResult SqliteStatement::Step(std::string& error) {
    // A statement that was never prepared or is already finalized cannot step.
    if (m_stmt == nullptr) {
        error = "no statement";
        return StepResult::Error;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return StepResult::Row;
    if (rc == SQLITE_DONE) return StepResult::Done;
    error = DriverMessage(m_db, rc);
    return StepResult::Error;
}

int SqliteStatement::ColumnCount() const { return m_stmt != nullptr ? sqlite3_column_count(m_stmt) : 0; }

std::string SqliteStatement::ColumnName(int index) const {
    const char* name = m_stmt != nullptr ? sqlite3_column_name(m_stmt, index) : nullptr;
    return name != nullptr ? name : "";
}

// A linear scan in which the first match wins when names repeat.
int SqliteStatement::ColumnIndex(const std::string& name) const {
    const int count = ColumnCount();
    for (int i = 0; i < count; ++i) {
        if (SameColumnName(ColumnName(i), name)) return i;
    }
    return -1;
}

std::optional<std::string> SqliteStatement::ColumnText(int index) const {
    // The -1 that ColumnIndex returns for an unknown name lands here and yields nullopt.
    if (m_stmt == nullptr || index < 0 || index >= ColumnCount()) return std::nullopt;
    // The type is read before column_text, which converts the value and can change the type it
    // reports.
    if (sqlite3_column_type(m_stmt, index) == SQLITE_NULL) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
    const int size = sqlite3_column_bytes(m_stmt, index);
    // A non-NULL value can still give a null pointer, for example a zero-length blob; it reads as
    // empty text.
    if (text == nullptr) return std::string();
    return std::string(text, static_cast<std::size_t>(size));
}

std::optional<std::string> SqliteStatement::ColumnText(const std::string& name) const {
    return ColumnText(ColumnIndex(name));
}

}  // namespace platform
