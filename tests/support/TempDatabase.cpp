/*
 * Builds test database files from the checked-in schema and SQL files, and can hand one to the
 * program as its own database. All SQL goes through RunSql, which runs it as one transaction on a
 * fresh connection and reports an error as a non-fatal test failure. The row constructor delegates
 * to the plain one, so the schema is in place before any rows run.
 */
#include "tests/support/TempDatabase.h"

#include "app/BandCatalog.h"
#include "app/CDeviceDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

namespace testsupport {

std::filesystem::path SourceRoot() { return SOREL_SOURCE_DIR; }

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char* message = nullptr;
    // sqlite3_exec stops at the first failing statement, before the commit, and closing the
    // connection then rolls the open transaction back, so a failed text leaves no rows behind.
    const std::string transaction = "begin;\n" + sql + "\ncommit;";
    const int rc = opened == SQLITE_OK ? sqlite3_exec(db, transaction.c_str(), nullptr, nullptr, &message) : opened;
    const std::string error = message != nullptr ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    sqlite3_close(db);
    if (rc != SQLITE_OK) ADD_FAILURE() << error << " in " << path;
}

void CreateSchema(const std::string& path) { RunSql(path, ReadText(SourceRoot() / "res/database/schema.sql")); }

TempDatabase::TempDatabase() {
    m_path = (std::filesystem::path(m_dir.path().toStdString()) / "sorel3.db").string();
    CreateSchema(m_path);
}

void TempDatabase::AddDefaultCatalogue() const { Run(ReadText(SourceRoot() / "res/database/catalogue.sql")); }

TempDatabase::TempDatabase(const std::string& rows, Use use) : TempDatabase() {
    Run(rows);
    if (use != Use::AsProgramDatabase) return;
    if (!OpenAsProgramDatabase()) ADD_FAILURE() << "cannot open " << m_path;
    LoadBandCatalog();
}

bool TempDatabase::OpenAsProgramDatabase() const {
    g_database.SetFilePath(m_path);
    return g_database.Open();
}

}  // namespace testsupport
