// Name caches emptied after a save of the system's hosts file. The services cannot run here:
// a folder of fake process entries says which "run", and two small scripts stand in for
// resolvectl and nscd, recording the arguments they were given.
#include "TestSupport.h"
#include "platform/ResolverCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// Builds a throwaway system: a fake process folder with "self" and init at pid 1, a hosts file,
// and paths for the two programs. The programs exist only once program() writes them.
struct FakeSystem {
    FakeSystem() {
        setup.procDir = dir.filePath(QStringLiteral("proc"));
        setup.resolvectl = dir.filePath(QStringLiteral("resolvectl"));
        setup.nscd = dir.filePath(QStringLiteral("nscd"));
        setup.systemHostsFile = dir.filePath(QStringLiteral("hosts"));
        QDir().mkpath(setup.procDir + QStringLiteral("/self"));
        writeFileBytes(setup.systemHostsFile, "127.0.0.1 localhost\n");
        addProcess(1, "init");
    }
    // Each process is a numbered folder whose "comm" file holds the name followed by a newline.
    void addProcess(int pid, const QByteArray& comm) {
        const QString folder = setup.procDir + QLatin1Char('/') + QString::number(pid);
        QDir().mkpath(folder);
        writeFileBytes(folder + QStringLiteral("/comm"), comm + '\n');
    }
    // A program that appends its arguments to <program>.log and ends with exitCode.
    void program(const QString& path, int exitCode) {
        // The script writes one argument per line to its log, then prints a fixed error line that
        // failure reports must carry.
        writeFileBytes(path, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> \"$0.log\"; done\n"
                             "echo 'refused by the service' >&2\nexit " +
                                 QByteArray::number(exitCode) + "\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The log is only written when the script runs, so an empty result means it was never called.
    QByteArray calls(const QString& program) const {
        return readFileBytes(program + QStringLiteral(".log"));
    }

    QTemporaryDir dir;
    ResolverCacheSetup setup;
};
} // namespace

class TestResolverCache : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void flush_data();
    void flush();
    void onlyAfterSavingTheSystemFile();
    void statusSaysWhatWasFlushed();
    void seesRealProcesses();
};

// A resolvectl exit of -1 means the program is never written. "program missing" therefore counts
// one failure and flushes nothing, even though its service runs.
void TestResolverCache::flush_data() {
    QTest::addColumn<bool>("resolved");
    QTest::addColumn<bool>("nscd");
    QTest::addColumn<int>("resolvectlExit");
    QTest::addColumn<int>("nscdExit");
    QTest::addColumn<QStringList>("flushed");
    QTest::addColumn<int>("failures");
    const QStringList none;
    QTest::newRow("neither runs") << false << false << 0 << 0 << none << 0;
    QTest::newRow("systemd-resolved")
        << true << false << 0 << 0 << QStringList{QStringLiteral("systemd-resolved")} << 0;
    QTest::newRow("nscd") << false << true << 0 << 0 << QStringList{QStringLiteral("nscd")} << 0;
    QTest::newRow("both") << true << true << 0 << 0
                          << QStringList{QStringLiteral("systemd-resolved"), QStringLiteral("nscd")}
                          << 0;
    // Both services run but nscd exits 1: only systemd-resolved is listed, with one failure.
    QTest::newRow("nscd refuses") << true << true << 0 << 1
                                  << QStringList{QStringLiteral("systemd-resolved")} << 1;
    QTest::newRow("program missing") << true << false << -1 << 0 << none << 1;
}

void TestResolverCache::flush() {
    QFETCH(bool, resolved);
    QFETCH(bool, nscd);
    QFETCH(int, resolvectlExit);
    QFETCH(int, nscdExit);
    QFETCH(QStringList, flushed);
    QFETCH(int, failures);
    FakeSystem s;
    if (resolved)
        s.addProcess(412, "systemd-resolve");
    if (nscd)
        s.addProcess(977, "nscd");
    if (resolvectlExit >= 0)
        s.program(s.setup.resolvectl, resolvectlExit);
    s.program(s.setup.nscd, nscdExit);

    const ResolverFlush result = flushResolverCaches(s.setup);
    QCOMPARE(result.flushed, flushed);
    QCOMPARE(result.failures.size(), qsizetype(failures));
    // Each program is asked only when its service runs, with its arguments as they stand.
    QCOMPARE(s.calls(s.setup.resolvectl),
             QByteArray(resolved && resolvectlExit >= 0 ? "flush-caches\n" : ""));
    QCOMPARE(s.calls(s.setup.nscd), QByteArray(nscd ? "--invalidate=hosts\n" : ""));
    // A failure carries the refusing program's error output, so the user sees why.
    if (nscdExit != 0)
        QVERIFY(result.failures.first().contains(QStringLiteral("refused by the service")));
}

// A flush happens only when the saved path resolves to the system's hosts file; the app's own
// hosts path flushes nothing and raises no status.
void TestResolverCache::onlyAfterSavingTheSystemFile() {
    FakeSystem s;
    s.addProcess(977, "nscd");
    s.program(s.setup.nscd, 0);
    CoreFixture f;
    // Another file than the one the caches read: nothing to flush.
    QVERIFY(flushResolverCachesAfterSave(f.ctx, f.app.hostsPath(), s.setup).flushed.isEmpty());
    QVERIFY(f.notifier.statuses.isEmpty());
    // The system's file, also when reached through a link.
    const QString link = s.dir.filePath(QStringLiteral("hosts-link"));
    // The link resolves to the system file, so saving through it must flush nscd.
    QVERIFY(QFile::link(s.setup.systemHostsFile, link));
    QCOMPARE(flushResolverCachesAfterSave(f.ctx, link, s.setup).flushed,
             QStringList{QStringLiteral("nscd")});
}

// One success and one failure give two statuses in order: an info status listing what was flushed,
// then a warning naming the failing program's exit status 3.
void TestResolverCache::statusSaysWhatWasFlushed() {
    FakeSystem s;
    s.addProcess(412, "systemd-resolve");
    s.addProcess(977, "nscd");
    s.program(s.setup.resolvectl, 0);
    s.program(s.setup.nscd, 3);
    CoreFixture f;
    flushResolverCachesAfterSave(f.ctx, s.setup.systemHostsFile, s.setup);
    QCOMPARE(f.notifier.statuses.size(), 2);
    QCOMPARE(f.notifier.statuses[0].text,
             f.translator.LoadTranslation(QStringLiteral("ResolverCacheFlushed")) +
                 QStringLiteral(": systemd-resolved"));
    QCOMPARE(f.notifier.statuses[0].icon, int(StatusIcon::Info));
    const RecordingNotifier::Status warning = f.notifier.statuses[1];
    QVERIFY(warning.text.startsWith(
        QStringLiteral("[P_FlushResolverCache/EOSError] ") +
        f.translator.LoadTranslation(QStringLiteral("ResolverCacheNotFlushed"))));
    QVERIFY(warning.text.contains(QStringLiteral("exit status 3")));
    QCOMPARE(warning.icon, int(StatusIcon::Warning));
    // A non-empty translation keeps the comparisons above from passing on two empty strings.
    QVERIFY(!f.translator.LoadTranslation(QStringLiteral("ResolverCacheFlushed")).isEmpty());
}

// Checks processRunning against the real /proc, matching the current program by its truncated name
// and rejecting a name no process has.
void TestResolverCache::seesRealProcesses() {
    // This test program itself, by the first 15 characters of its name, as the kernel keeps it.
    const QString self = QCoreApplication::applicationName().left(15);
    QVERIFY(processRunning(QStringLiteral("/proc"), self));
    QVERIFY(!processRunning(QStringLiteral("/proc"), QStringLiteral("no-such-proc-x")));
}

QTEST_GUILESS_MAIN(TestResolverCache)
#include "test_resolvercache.moc"
