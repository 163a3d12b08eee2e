#pragma once
// The one connection to the device database, sorel3.db in the executable's
// folder. Every error is shown in the standard message box with the driver's
// description, posted so that the caller goes on (the same failure repeated
// while its box waits or is up is counted, not shown again); nothing is retried.
//
// Callers pass SQL with `?` placeholders and the values separately:
//   g_database.GetRecordSet("select * from Device1 where ID=?", {id});
//
// Used from the UI thread; a lock keeps a stray call from another thread safe.

#include "app/Recordset.h"
#include "platform/SqliteConnection.h"

#include <mutex>
#include <string>
#include <vector>

class CDeviceDatabase {
public:
    CDeviceDatabase() = default;
    virtual ~CDeviceDatabase();
    CDeviceDatabase(const CDeviceDatabase&) = delete;
    CDeviceDatabase& operator=(const CDeviceDatabase&) = delete;

    // Opens the database file (which must exist). True when open; otherwise
    // the error has been shown.
    bool Open();

    // Runs a query and returns its rows, the caller's own to walk. On failure
    // the error has been shown and the recordset is not open (it has no rows).
    RecordsetPtr GetRecordSet(const std::string& sql, const platform::SqlParams& params = {});

    // Runs a statement that changes data. False (error shown) when it failed.
    bool ExecuteSql(const std::string& sql, const platform::SqlParams& params = {});

    // The same two without a box: a failure leaves the driver's description
    // in `error`, and the caller tells the operator what was not read or not
    // stored, which the driver's words alone do not say.
    RecordsetPtr TryGetRecordSet(const std::string& sql, const platform::SqlParams& params, std::string& error);
    bool TryExecuteSql(const std::string& sql, const platform::SqlParams& params, std::string& error);

    // Runs the statements in one transaction: all of them or, when one fails
    // (error shown), none.
    struct Statement {
        std::string sql;
        platform::SqlParams params;
    };
    bool ExecuteInTransaction(const std::vector<Statement>& statements);
    // The same without a box: a failure leaves the driver's description in `error`.
    bool TryExecuteInTransaction(const std::vector<Statement>& statements, std::string& error);

    // Closes the connection; harmless when it never opened.
    void Close();

    bool IsOpen() const;

    // The database file: by default sorel3.db next to the executable.
    void SetFilePath(const std::string& path);
    std::string FilePath() const;

private:
    enum class State { NeverOpened, Open, Failed, Closed };

    bool OpenLocked(std::string& error);
    // Opens on first use; after a failed open or a close it stays closed.
    bool EnsureOpenLocked(std::string& error);

    mutable std::mutex m_mutex;
    platform::SqliteConnection m_pConnection;
    State m_state = State::NeverOpened;
    std::string m_openError;
    std::string m_filePath;
};

extern CDeviceDatabase g_database;

// Folder of the running executable, ending with '/'.
std::string ExecutableFolder();
