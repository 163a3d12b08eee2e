#pragma once
// A database file built from the program's own schema, empty or with the
// rows given, in a temporary folder of its own that goes with the object.

#include <QTemporaryDir>

#include <filesystem>
#include <string>

namespace testsupport {

// The project's source folder (for the schema and other checked-in files).
std::filesystem::path SourceRoot();
std::string ReadText(const std::filesystem::path& path);

// Runs SQL on a file in one transaction, creating the file when needed (tests
// only: the program itself never creates its database). Fails the test on error.
void RunSql(const std::string& path, const std::string& sql);
// Creates the program's tables in a file.
void CreateSchema(const std::string& path);

class TempDatabase {
public:
    enum class Use {
        FileOnly,
        // Open at once as the program's database with the band tables loaded
        // from it; the shared state reset closes it again.
        AsProgramDatabase,
    };

    TempDatabase();
    // The schema plus rows (SQL statements).
    explicit TempDatabase(const std::string& rows, Use use = Use::FileOnly);
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    const std::string& path() const { return m_path; }
    std::string folder() const { return m_dir.path().toStdString(); }
    void Run(const std::string& sql) const { RunSql(m_path, sql); }
    // Adds the bands and groups that the program's default database ships with.
    void AddDefaultCatalogue() const;
    // Points the program's database at this file and opens it.
    bool OpenAsProgramDatabase() const;

private:
    QTemporaryDir m_dir;
    std::string m_path;
};

}  // namespace testsupport
