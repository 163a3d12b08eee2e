// The catalogue writer run as an operator runs it, in a folder of its own:
// it answers --help and refuses what looks like an option it does not know,
// and in neither case writes a file.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kWaitMs = 30000;

struct CatalogueRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    QStringList filesLeft;
};

// Runs the program with a fresh temporary folder as its working directory, so filesLeft lists only
// what this run wrote; the folder is removed when the function returns.
CatalogueRun RunCatalogue(const QStringList& args) {
    QTemporaryDir folder;
    // EXPECT rather than ASSERT, because ASSERT macros can only be used in functions that return
    // void.
    EXPECT_TRUE(folder.isValid());
    QProcess program;
    program.setWorkingDirectory(folder.path());
    program.start(SOREL_CATALOGUE_PROGRAM, args);
    EXPECT_TRUE(program.waitForFinished(kWaitMs));
    CatalogueRun run;
    // A crash or kill gives -1, so it can never pass as exit code 0.
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = program.readAllStandardOutput().toStdString();
    run.err = program.readAllStandardError().toStdString();
    // Hidden entries are listed too, so a dot file left behind still shows.
    run.filesLeft = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    return run;
}

TEST(CatalogueProgramTest, HelpPrintsTheUsageAndWritesNothing) {
    // The last form checks that --help still wins when it comes after another option.
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"-h"}, QStringList{"--check", "--help"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CatalogueRun run = RunCatalogue(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("usage: sorel_catalogue [--check] OUTPUT.sql"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("--check"), std::string::npos) << run.out;
        EXPECT_EQ(run.filesLeft, QStringList{});
    }
}

TEST(CatalogueProgramTest, RefusesAnUnknownOptionWithoutWritingAFile) {
    struct Case {
        QStringList args;
        const char* named;
    };
    // named is the option the error message must quote; with --force a valid output name follows,
    // and still no file may appear.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-o"}, "-o"},
        {{"--check", "--verbose"}, "--verbose"},
        {{"--force", "catalogue.sql"}, "--force"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CatalogueRun run = RunCatalogue(c.args);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.err.find(std::string("unknown option ") + c.named), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("usage: sorel_catalogue"), std::string::npos) << run.err;
        EXPECT_EQ(run.filesLeft, QStringList{});
    }
}

TEST(CatalogueProgramTest, WritesTheCatalogueToTheFileNamed) {
    // A bare name resolves against the working directory, so the file lands in the run's own
    // folder.
    const CatalogueRun run = RunCatalogue({"catalogue.sql"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.filesLeft, QStringList{"catalogue.sql"});
}

}  // namespace
