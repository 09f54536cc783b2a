// The whole program, the real executable under the offscreen platform, on generated files:
// from its start to the end of the first paint of the analysed home page, and from the
// window's close to the end of the process. A 4-line file gives the reference start.
#include "Bench.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>

namespace {
constexpr int kRepeats = 3;

struct Run {
    double firstPaintMs = 1e300;
    double exitMs = 1e300;
    double touchedMb = 0; // minor page faults until the first paint, as MB
};

Run startToFirstPaint(const QString& hostsPath) {
    TempAppDir app;
    app.setOption(QStringLiteral("HostsPath"), hostsPath);
    app.setOption(QStringLiteral("CheckForUpdates"), QStringLiteral("false"));
    app.setOption(QStringLiteral("AutoBackup"), QStringLiteral("false"));
    app.setOption(QStringLiteral("ShowHelp"), QStringLiteral("false"));
    app.setOption(QStringLiteral("OpeningTab"), QStringLiteral("1"));
    // The program finds its bin/ folder beside itself.
    const QString exe = app.root() + QStringLiteral("tarnwick");
    if (!QFile::copy(QStringLiteral(TARNWICK_APP), exe))
        qFatal("cannot copy the program");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TARNWICK_FIRST_PAINT"), QStringLiteral("1"));
    Run best;
    for (int r = 0; r < kRepeats; ++r) {
        QProcess program;
        program.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        program.start(exe, {});
        while (!program.canReadLine()) {
            if (!program.waitForReadyRead(-1))
                qFatal("the program ended before its first paint: %s",
                       program.readAllStandardError().constData());
        }
        const double painted = double(clock.nsecsElapsed()) / 1e6;
        // "first paint <ms> ms, <faults> minor faults"
        const QList<QByteArray> words = program.readLine().simplified().split(' ');
        if (words.size() < 6 || words[0] != "first")
            qFatal("unexpected output of the program");
        best.touchedMb = words[4].toDouble() * 4096 / 1e6;
        if (!program.waitForFinished(-1))
            qFatal("the program did not end");
        best.firstPaintMs = std::min(best.firstPaintMs, painted);
        best.exitMs = std::min(best.exitMs, double(clock.nsecsElapsed()) / 1e6 - painted);
    }
    return best;
}

void wholeProgram(const BenchFile& file, BenchTable& table) {
    static bool referenceDone = false;
    if (!referenceDone) {
        referenceDone = true;
        QTemporaryDir dir;
        const QString small = dir.filePath(QStringLiteral("hosts_4"));
        QFile out(small);
        if (!out.open(QIODevice::WriteOnly) ||
            out.write("# hosts\n127.0.0.1 localhost\n::1 localhost\n1.2.3.4 a.example\n") < 0)
            qFatal("cannot write the 4-line file");
        out.close();
        const Run run = startToFirstPaint(small);
        table.record(QStringLiteral("program start to first paint"), 4, run.firstPaintMs);
        table.record(QStringLiteral("program: window closed to exit"), 4, run.exitMs);
        table.record(QStringLiteral("program at first paint: MB first touched"), 4, run.touchedMb);
    }
    const Run run = startToFirstPaint(file.path);
    table.record(QStringLiteral("program start to first paint"), file.lines, run.firstPaintMs);
    table.record(QStringLiteral("program: window closed to exit"), file.lines, run.exitMs);
    table.record(QStringLiteral("program at first paint: MB first touched"), file.lines,
                 run.touchedMb);
}

BenchRegistration program("whole program", &wholeProgram);
} // namespace
