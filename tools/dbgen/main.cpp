// Builds a database file from SQL scripts:
//   sorel_dbgen OUTPUT.db SCRIPT.sql...
// The file is built beside the output and moved into place when complete, so
// an interrupted build never leaves a half-filled database.

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Reads the whole file in binary so the SQL reaches SQLite byte for byte; returns false only when
// the file cannot be opened, and leaves text unchanged then.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

// Runs every script inside one transaction and stops at the first script that cannot be read or
// fails; commit runs only when all succeeded, and closing without it rolls the open transaction
// back.
bool RunScripts(const std::string& databasePath, int count, char** scripts) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(databasePath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s: %s\n", databasePath.c_str(), sqlite3_errmsg(db));
        // A failed open can still hand back a handle, which the error message reads, so it is
        // closed here.
        sqlite3_close(db);
        return false;
    }
    bool ok = sqlite3_exec(db, "begin", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < count; ++i) {
        std::string sql;
        if (!ReadFile(scripts[i], sql)) {
            std::fprintf(stderr, "cannot read %s\n", scripts[i]);
            ok = false;
            break;
        }
        char* message = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", scripts[i], message != nullptr ? message : "error");
            sqlite3_free(message);
            ok = false;
        }
    }
    ok = ok && sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: sorel_dbgen OUTPUT.db SCRIPT.sql...\n");
        return 2;
    }
    const std::filesystem::path output = argv[1];
    const std::filesystem::path partial = output.string() + ".partial";
    std::error_code ec;
    // Clears a partial file left by an earlier interrupted run so the scripts start on an empty
    // database; a missing file is no error.
    std::filesystem::remove(partial, ec);
    if (!RunScripts(partial.string(), argc - 2, argv + 2)) {
        std::filesystem::remove(partial, ec);
        return 1;
    }
    // Only a fully committed database reaches the output name; rename replaces any file already
    // there.
    std::filesystem::rename(partial, output, ec);
    if (ec) {
        std::fprintf(stderr, "cannot write %s: %s\n", output.c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}
