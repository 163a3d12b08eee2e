/*
 * Checks the command-line answer in two ways: AnswerCommandLine called directly on argument lists,
 * and the built program started with no display reachable. An answer holds text and an exit code,
 * and no answer means the window starts.
 */
#include "shell/CommandLineAnswer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One bound in milliseconds for the start, for the finish, and for the wait after a kill.
constexpr int kWaitMs = 10000;

TEST(CommandLineAnswer, HelpAndVersionAreAnsweredEverythingElseStartsTheWindow) {
    struct Case {
        std::vector<std::string> args;
        const char* startsWith;  // nullptr: the window starts
    };
    // The xcb case shows help is still found after other options; with both --version and --help,
    // the help is answered.
    const Case cases[] = {
        {{}, nullptr},
        {{"-platform", "offscreen"}, nullptr},
        {{"--help"}, "usage: sorel"},
        {{"-h"}, "usage: sorel"},
        {{"-platform", "xcb", "--help"}, "usage: sorel"},
        {{"--version"}, "Sorel 4.0\n"},
        {{"--version", "--help"}, "usage: sorel"},
    };
    for (const Case& c : cases) {
        const auto answer = AnswerCommandLine(c.args);
        ASSERT_EQ(answer.has_value(), c.startsWith != nullptr) << testing::PrintToString(c.args);
        if (!answer) continue;
        // rfind with position 0 gives 0 only when the text begins with the expected prefix.
        EXPECT_EQ(answer->text.rfind(c.startsWith, 0), 0u) << answer->text;
        EXPECT_EQ(answer->exitCode, 0);
    }
    const auto help = AnswerCommandLine({"--help"});
    ASSERT_TRUE(help);
    // The help text must name both options it answers.
    for (const char* option : {"--help", "--version"}) EXPECT_NE(help->text.find(option), std::string::npos) << option;
}

// The program itself, started where no display is reachable: it answers and
// ends instead of opening (or failing to open) a window.
TEST(CommandLineAnswer, TheProgramAnswersWithoutADisplayAndEnds) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With these removed, a program that tried to open a window could not reach a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    struct Case {
        const char* option;
        const char* startsWith;
    };
    for (const Case& c : {Case{"--help", "usage: sorel"}, Case{"--version", "Sorel 4.0"}}) {
        SCOPED_TRACE(c.option);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(SOREL_PROGRAM, {c.option});
        ASSERT_TRUE(program.waitForStarted(kWaitMs));
        // A hung program is killed and reaped so it does not outlive the test.
        if (!program.waitForFinished(kWaitMs)) {
            program.kill();
            program.waitForFinished(kWaitMs);
            FAIL() << "still running after " << kWaitMs << " ms";
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        EXPECT_TRUE(program.readAllStandardOutput().startsWith(c.startsWith));
    }
}

}  // namespace
