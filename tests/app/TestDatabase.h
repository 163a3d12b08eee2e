#pragma once
// Helpers for tests of the database users: a database file built from the
// program's own schema in a temporary folder, and a recorder of message boxes.

#include "platform/MessageBoxes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testdb {

inline std::filesystem::path SourceRoot() {
#ifdef SOREL_SOURCE_DIR
    return SOREL_SOURCE_DIR;
#else
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
#endif
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs SQL on a file directly in one transaction, creating the file when needed (tests only: the
// program itself never creates the database).
inline void RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    char* message = nullptr;
    const std::string transaction = "begin;\n" + sql + "\ncommit;";
    const int rc = sqlite3_exec(db, transaction.c_str(), nullptr, nullptr, &message);
    const std::string error = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << error;
}

// A database file with the program's tables and no rows, in its own temporary folder.
class TempDatabase {
public:
    TempDatabase() {
        m_path = (std::filesystem::path(m_dir.path().toStdString()) / "sorel3.db").string();
        RunSql(m_path, ReadText(SourceRoot() / "res/database/schema.sql"));
    }
    const std::string& path() const { return m_path; }
    std::string folder() const { return m_dir.path().toStdString(); }
    void Run(const std::string& sql) const { RunSql(m_path, sql); }

private:
    QTemporaryDir m_dir;
    std::string m_path;
};

struct RecordedBox {
    platform::MessageBoxKind kind;
    std::string text;
    std::string caption;
};

// Records every message box instead of showing it; answers IDOK.
class BoxRecorder {
public:
    BoxRecorder() {
        m_previous = platform::SetMessageBoxHandler(
            [this](platform::MessageBoxKind kind, const std::string& text, const std::string& caption, UINT) {
                boxes.push_back({kind, text, caption});
                return IDOK;
            });
    }
    ~BoxRecorder() { platform::SetMessageBoxHandler(m_previous); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<RecordedBox> boxes;

private:
    platform::MessageBoxHandler m_previous;
};

}  // namespace testdb
