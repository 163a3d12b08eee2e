#pragma once
// A connection to an SQLite 3 database file and its prepared statements.
//
// Values always travel as bound parameters; SQL text never carries data.
// Failures return false and leave the driver's message in the error string.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// One value bound to a `?` placeholder.
class SqlValue {
public:
    enum class Kind { Null, Integer, Real, Text };

    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    SqlValue(int value) : m_kind(Kind::Integer), m_integer(value) {}
    SqlValue(long value) : m_kind(Kind::Integer), m_integer(value) {}
    SqlValue(long long value) : m_kind(Kind::Integer), m_integer(value) {}
    SqlValue(double value) : m_kind(Kind::Real), m_real(value) {}
    SqlValue(std::string value) : m_kind(Kind::Text), m_text(std::move(value)) {}
    SqlValue(const char* value) : m_kind(Kind::Text), m_text(value) {}

    Kind kind() const { return m_kind; }
    long long integer() const { return m_integer; }
    double real() const { return m_real; }
    const std::string& text() const { return m_text; }

private:
    Kind m_kind = Kind::Null;
    long long m_integer = 0;
    double m_real = 0.0;
    std::string m_text;
};

using SqlParams = std::vector<SqlValue>;

class SqliteStatement;

class SqliteConnection {
public:
    // How long every statement, the open's own probe included, waits for a
    // lock that another connection holds before it fails as busy.
    static constexpr int kBusyTimeoutMs = 2000;

    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens an existing database file for reading and writing; a missing file
    // is an error, never created. The file's header is read at once, so a file
    // that is not a database fails here rather than at the first query. Every
    // statement, that read included, waits busyTimeoutMs for another
    // connection's lock (0: fails at once).
    bool Open(const std::string& path, std::string& error, int busyTimeoutMs = kBusyTimeoutMs);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }

    // Prepares exactly one statement and binds the parameters to its `?`s.
    bool Prepare(const std::string& sql, const SqlParams& params, SqliteStatement& statement, std::string& error);

    // Runs one statement that returns no rows.
    bool Execute(const std::string& sql, const SqlParams& params, std::string& error);

    // The last Open, Prepare or Execute failed on another connection's lock
    // that its busy timeout did not outwait: the same may succeed later.
    bool LastFailureWasBusy() const { return m_lastFailureBusy; }

    sqlite3* Handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    bool m_lastFailureBusy = false;
};

class SqliteStatement {
public:
    enum class StepResult { Row, Done, Error };

    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    StepResult Step(std::string& error);

    int ColumnCount() const;
    std::string ColumnName(int index) const;
    // Index of the column of that name (ASCII case ignored, as database
    // column names are), or -1.
    int ColumnIndex(const std::string& name) const;
    // The current row's value as text; nullopt for NULL or no such column.
    std::optional<std::string> ColumnText(int index) const;
    std::optional<std::string> ColumnText(const std::string& name) const;

    void Finalize();

private:
    friend class SqliteConnection;
    sqlite3_stmt* m_stmt = nullptr;
    sqlite3* m_db = nullptr;
};

// Equality of two names with ASCII letters compared without case.
bool SameColumnName(const std::string& a, const std::string& b);

}  // namespace platform
