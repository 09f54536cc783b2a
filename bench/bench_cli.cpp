// tarnwick-cli as a whole process (start, read, change, safe save, exit) on the 100,000 and
// 1,000,000-line files, beside `wc -l` on the same file in the same run.
#include "Bench.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

namespace {
// Each whole-process figure is the fastest of three runs.
constexpr int kRepeats = 3;

// Runs program to completion with its standard output discarded; a failure to finish, a crash or a
// nonzero exit code aborts the whole benchmark, printing the child's standard error.
void run(const QString& program, const QStringList& args) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        qFatal("%s %s failed: %s", qPrintable(program), qPrintable(args.join(QLatin1Char(' '))),
               process.readAllStandardError().constData());
}

void commandLine(const BenchFile& file, BenchTable& table) {
    // Only files of 100,000 lines or more get these rows; smaller files record nothing here.
    if (file.lines < 100000)
        return;
    // A copy of its own: the block and unblock runs write it.
    QTemporaryDir dir;
    const QString hosts = dir.filePath(QStringLiteral("hosts"));
    if (!QFile::copy(file.path, hosts))
        qFatal("cannot copy %s", qPrintable(file.path));
    const QString cli = QStringLiteral(TARNWICK_CLI);
    const QStringList onFile{QStringLiteral("--quiet"), QStringLiteral("--hosts"), hosts};

    table.record(QStringLiteral("wc -l, same run"), file.lines, fastestMs(kRepeats, [&] {
                     run(QStringLiteral("wc"), {QStringLiteral("-l"), hosts});
                 }));
    // Both start far above any real time, so the first run always becomes the minimum. Each repeat
    // gives block and then unblock the same fresh domain (cli0, cli1, cli2), and each keeps its
    // own fastest time.
    double block = 1e300, unblock = 1e300;
    for (int r = 0; r < kRepeats; ++r) {
        const QString domain = QStringLiteral("cli%1.bench.example").arg(r);
        block = std::min(block, elapsedMs([&] {
                             run(cli, onFile + QStringList{QStringLiteral("block"), domain});
                         }));
        unblock = std::min(unblock, elapsedMs([&] {
                               run(cli, onFile + QStringList{QStringLiteral("unblock"), domain});
                           }));
    }
    table.record(QStringLiteral("tarnwick-cli block (whole process)"), file.lines, block);
    table.record(QStringLiteral("tarnwick-cli unblock (whole process)"), file.lines, unblock);
    // Listing only reads the copy, so plain repeats of it are enough.
    table.record(
        QStringLiteral("tarnwick-cli list blocked (whole process)"), file.lines,
        fastestMs(kRepeats, [&] {
            run(cli, onFile + QStringList{QStringLiteral("list"), QStringLiteral("blocked")});
        }));
}

BenchRegistration registration("tarnwick-cli", &commandLine);
} // namespace
