// The program itself, on the offscreen platform and without a link, closes
// on a stop signal as on its window's close and ends with status 0, not
// killed by the signal.

#include "tests/support/EventLoop.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <string>

namespace {

// The signals the process catches, from its status in /proc.
std::uint64_t CaughtSignals(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("SigCgt:")) return line.mid(7).trimmed().toULongLong(nullptr, 16);
    }
    return 0;
}

std::uint64_t Bit(int signal) { return std::uint64_t{1} << (signal - 1); }

TEST(ProgramStopSignal, TheProgramClosesAsOnItsWindowsCloseAndEndsWithStatusZero) {
    struct Case {
        const char* name;
        int signal;
    };
    for (const Case& c : {Case{"SIGTERM", SIGTERM}, Case{"SIGINT", SIGINT}, Case{"SIGHUP", SIGHUP}}) {
        SCOPED_TRACE(c.name);
        // A settings folder of its own: the profile the close writes is this test's.
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.path());
        QProcess program;
        program.setProcessEnvironment(environment);
        // As from a terminal: a test program that a script started in the
        // background passes SIGINT on ignored, and the program keeps it so.
        program.setChildProcessModifier([] {
            for (const int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
        });
        program.start(SOREL_PROGRAM, {});
        ASSERT_TRUE(program.waitForStarted(testsupport::kFailSafeMs));

        // The program catches the stop signals from before its window shows.
        const std::uint64_t stopSignals = Bit(SIGTERM) | Bit(SIGINT) | Bit(SIGHUP);
        const bool caught = testsupport::PumpUntil([&] {
            return program.state() != QProcess::Running || (CaughtSignals(program.processId()) & stopSignals) == stopSignals;
        });
        if (!caught || program.state() != QProcess::Running) {
            program.kill();
            program.waitForFinished(testsupport::kFailSafeMs);
            FAIL() << "the program never caught the stop signals; it said: "
                   << program.readAllStandardError().toStdString();
        }

        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), c.signal), 0);
        if (!program.waitForFinished(testsupport::kFailSafeMs)) {
            program.kill();
            program.waitForFinished(testsupport::kFailSafeMs);
            FAIL() << "still running after the signal";
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by the signal";
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        // The window's close keeps its place in the profile.
        const QSettings profile(home.filePath("Sorel/Sorel 4.0.ini"), QSettings::IniFormat);
        EXPECT_TRUE(profile.contains("MainFrame/NormalWidth")) << "the window's close did not run";
    }
}

}  // namespace
