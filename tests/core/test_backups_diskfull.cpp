// A full disk while a backup is written. The backups folder is put on a small tmpfs, which
// only root can mount: the test re-runs itself under "unshare -m", so the mount lives in a
// private mount namespace and vanishes with it.
#include "TestSupport.h"
#include "backups/Backups.h"
#include "core/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <cerrno>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const char* const kChildVariable = "TARNWICK_DISKFULL_CHILD";

QStringList folderContents(const QString& folder) {
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    return names;
}

// Lines enough to fill far more than the 64 KiB the folder gets.
QByteArray bigHosts() {
    QByteArray text;
    for (int i = 0; i < 8000; ++i)
        text += "0.0.0.0 blocked-" + QByteArray::number(i) + ".example.invalid\n";
    return text;
}

} // namespace

// Runs inside the private mount namespace.
class TestBackupsOnFullDisk : public QObject {
    Q_OBJECT
private slots:
    void fullDiskLeavesNothingBehind();
};

void TestBackupsOnFullDisk::fullDiskLeavesNothingBehind() {
    CoreFixture f;
    Backups backups(f.ctx);
    const QString dir = backups.folder();
    QVERIFY(QDir(dir).removeRecursively());
    QVERIFY(QDir().mkpath(dir));
    if (::mount("tarnwick-test", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP(qPrintable("cannot mount a tmpfs: " + systemMessage(errno)));
    auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(dir).constData(), MNT_DETACH); });

    const QString standard = f.app.root() + "standard-hosts";
    f.app.platform.standardHostsPath = standard;
    writeFileBytes(standard, "127.0.0.1 small\n");
    QVERIFY(backups.CreateBackup(QStringLiteral("x"), false));

    writeFileBytes(standard, bigHosts());
    QVERIFY(!backups.CreateBackup(QStringLiteral("x"), true));
    QCOMPARE(f.notifier.lastStatus().text, "[P_CreateBackup/EWriteError] " + systemMessage(ENOSPC));
    QCOMPARE(f.notifier.lastStatus().icon, int(IconError));
    QCOMPARE(folderContents(dir), QStringList{"x.txt"});
    QCOMPARE(readFileBytes(dir + "x.txt"), QByteArray("127.0.0.1 small\r\n"));

    // The failed attempt gave all its space back.
    writeFileBytes(standard, "127.0.0.1 again\n");
    QVERIFY(backups.CreateBackup(QStringLiteral("x"), false));
    QCOMPARE(folderContents(dir), (QStringList{"x(2).txt", "x.txt"}));
    QCOMPARE(readFileBytes(dir + "x(2).txt"), QByteArray("127.0.0.1 again\r\n"));
}

// Starts the test above in a private mount namespace.
class TestBackupsDiskFull : public QObject {
    Q_OBJECT
private slots:
    void fullDisk();
};

void TestBackupsDiskFull::fullDisk() {
    if (::geteuid() != 0)
        QSKIP("mounting a small file system needs root");
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        QSKIP("unshare is not installed");
    if (QProcess::execute(unshare, {QStringLiteral("-m"), QStringLiteral("true")}) != 0)
        QSKIP("no private mount namespace can be made here");

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(unshare, {QStringLiteral("-m"), QStringLiteral("--propagation"),
                          QStringLiteral("private"), QCoreApplication::applicationFilePath()});
    QVERIFY(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             output.constData());
    if (output.contains("SKIP"))
        QSKIP(output.constData());
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        TestBackupsOnFullDisk test;
        return QTest::qExec(&test, argc, argv);
    }
    TestBackupsDiskFull test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_backups_diskfull.moc"
