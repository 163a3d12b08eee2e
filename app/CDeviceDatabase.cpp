/*
 * Keeps the single SQLite connection behind a mutex and runs queries, statements and transactions
 * on it, reading each result whole into a recordset of text columns. First use opens the
 * connection. A failed open or a Close leaves it shut with its cause kept, and only Open tries
 * again. Each Try method works under the lock and hands back the driver's message, and its boxed
 * counterpart posts that message once the lock is released.
 */
#include "app/CDeviceDatabase.h"

#include "platform/PostedMessageBox.h"

#include <filesystem>

CDeviceDatabase g_database;

namespace {

constexpr const char* kDatabaseFileName = "sorel3.db";

// Nobody waits for the box: a failure repeated for many rows is told once.
void ShowDatabaseError(const std::string& description) { platform::PostStandardMessageBox(description); }

// Column names are read once and every cell is read as text. A Step error drops the rows read so
// far and returns nullptr, leaving the driver's words in error.
RecordsetPtr ReadAll(platform::SqliteStatement& statement, std::string& error) {
    std::vector<std::string> columns;
    for (int i = 0; i < statement.ColumnCount(); ++i) columns.push_back(statement.ColumnName(i));
    std::vector<Recordset::Row> rows;
    for (;;) {
        switch (statement.Step(error)) {
            case platform::SqliteStatement::StepResult::Row: {
                Recordset::Row row;
                for (int i = 0; i < static_cast<int>(columns.size()); ++i) row.push_back(statement.ColumnText(i));
                rows.push_back(std::move(row));
                break;
            }
            case platform::SqliteStatement::StepResult::Done:
                return std::make_shared<Recordset>(std::move(columns), std::move(rows));
            case platform::SqliteStatement::StepResult::Error: return nullptr;
        }
    }
}

}  // namespace

std::string ExecutableFolder() {
    std::error_code ec;
    // The path comes from the /proc/self/exe link, and the current directory is used when the link
    // cannot be read. /opt/app/tool gives "/opt/app/", and /tool gives "/" with no slash added.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "./";
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

CDeviceDatabase::~CDeviceDatabase() = default;

void CDeviceDatabase::SetFilePath(const std::string& path) {
    std::lock_guard lock(m_mutex);
    m_filePath = path;
}

std::string CDeviceDatabase::FilePath() const {
    std::lock_guard lock(m_mutex);
    return m_filePath.empty() ? ExecutableFolder() + kDatabaseFileName : m_filePath;
}

bool CDeviceDatabase::IsOpen() const {
    std::lock_guard lock(m_mutex);
    return m_state == State::Open;
}

bool CDeviceDatabase::OpenLocked(std::string& error) {
    // The caller holds m_mutex, so the path is read here rather than through FilePath, which would
    // lock the same non-recursive mutex again.
    const std::string path = m_filePath.empty() ? ExecutableFolder() + kDatabaseFileName : m_filePath;
    if (m_pConnection.Open(path, error)) {
        m_state = State::Open;
        m_openError.clear();
        return true;
    }
    m_state = State::Failed;
    // The cause is kept so that each later use in the Failed state reports it without reopening.
    m_openError = error;
    return false;
}

bool CDeviceDatabase::EnsureOpenLocked(std::string& error) {
    switch (m_state) {
        case State::Open: return true;
        case State::NeverOpened: return OpenLocked(error);
        case State::Failed: error = m_openError; return false;
        case State::Closed: error = "the database connection is closed"; return false;
    }
    return false;
}

bool CDeviceDatabase::Open() {
    std::string error;
    bool opened;
    {
        std::lock_guard lock(m_mutex);
        opened = OpenLocked(error);
    }
    // The box runs without the lock: a worker's box waits for the UI thread.
    if (!opened) ShowDatabaseError(error);
    return opened;
}

RecordsetPtr CDeviceDatabase::TryGetRecordSet(const std::string& sql, const platform::SqlParams& params,
                                              std::string& error) {
    std::lock_guard lock(m_mutex);
    platform::SqliteStatement statement;
    RecordsetPtr result;
    if (EnsureOpenLocked(error) && m_pConnection.Prepare(sql, params, statement, error)) {
        result = ReadAll(statement, error);
    }
    // Every failure leaves result null and yields a default recordset, so the pointer returned is
    // never null.
    return result ? result : std::make_shared<Recordset>();
}

bool CDeviceDatabase::TryExecuteSql(const std::string& sql, const platform::SqlParams& params, std::string& error) {
    std::lock_guard lock(m_mutex);
    return EnsureOpenLocked(error) && m_pConnection.Execute(sql, params, error);
}

// The boxes run without the lock: a worker's box waits for the UI thread.
RecordsetPtr CDeviceDatabase::GetRecordSet(const std::string& sql, const platform::SqlParams& params) {
    std::string error;
    RecordsetPtr result = TryGetRecordSet(sql, params, error);
    if (!result->IsOpen()) ShowDatabaseError(error);
    return result;
}

bool CDeviceDatabase::ExecuteSql(const std::string& sql, const platform::SqlParams& params) {
    std::string error;
    const bool ran = TryExecuteSql(sql, params, error);
    if (!ran) ShowDatabaseError(error);
    return ran;
}

bool CDeviceDatabase::TryExecuteInTransaction(const std::vector<Statement>& statements, std::string& error) {
    std::lock_guard lock(m_mutex);
    // A failed begin skips both the statements and the rollback. The first failing statement ends
    // the loop and leaves its message in error.
    bool ran = EnsureOpenLocked(error) && m_pConnection.Execute("begin", {}, error);
    if (ran) {
        for (const Statement& statement : statements) {
            ran = m_pConnection.Execute(statement.sql, statement.params, error);
            if (!ran) break;
        }
        std::string endError;
        // The closing statement reports into endError, so a failing rollback never hides the
        // statement's message. Only a failed commit replaces error, and a rollback is then tried.
        // An empty list runs begin and commit and returns true.
        if (!m_pConnection.Execute(ran ? "commit" : "rollback", {}, endError) && ran) {
            ran = false;
            error = endError;
            m_pConnection.Execute("rollback", {}, endError);
        }
    }
    return ran;
}

bool CDeviceDatabase::ExecuteInTransaction(const std::vector<Statement>& statements) {
    std::string error;
    const bool ran = TryExecuteInTransaction(statements, error);
    if (!ran) ShowDatabaseError(error);
    return ran;
}

void CDeviceDatabase::Close() {
    std::lock_guard lock(m_mutex);
    m_pConnection.Close();
    // A connection that never opened stays NeverOpened and still opens on first use.
    if (m_state == State::Open) m_state = State::Closed;
}
