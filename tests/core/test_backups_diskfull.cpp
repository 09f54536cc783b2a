// A full disk while a backup is written: the backups folder is put on a small tmpfs in the
// test's private mount namespace (root only).
#include "TestSupport.h"
#include "backups/Backups.h"
#include "core/Error.h"

#include <QDir>
#include <QScopeGuard>
#include <QTest>
#include <sys/mount.h>

namespace {

QStringList folderContents(const QString& folder) {
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    return names;
}

} // namespace

class TestBackupsDiskFull : public QObject {
    Q_OBJECT
private slots:
    void fullDiskLeavesNothingBehind();
};

void TestBackupsDiskFull::fullDiskLeavesNothingBehind() {
    CoreFixture f;
    Backups backups(f.ctx);
    const QString dir = backups.folder();
    QVERIFY(QDir(dir).removeRecursively());
    if (!mountSmallDisk(dir))
        QSKIP("mounting a small file system needs root");
    auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(dir).constData(), MNT_DETACH); });

    const QString standard = f.app.root() + "standard-hosts";
    f.app.platform.standardHostsPath = standard;
    writeFileBytes(standard, "127.0.0.1 small\n");
    QVERIFY(backups.CreateBackup(QStringLiteral("x"), false));

    writeFileBytes(standard, bigHostsFile());
    QVERIFY(!backups.CreateBackup(QStringLiteral("x"), true));
    QCOMPARE(f.notifier.lastStatus().text, "[P_CreateBackup/EWriteError] " + systemMessage(ENOSPC));
    QCOMPARE(f.notifier.lastStatus().icon, int(StatusIcon::Error));
    QCOMPARE(folderContents(dir), QStringList{"x.txt"});
    QCOMPARE(readFileBytes(dir + "x.txt"), QByteArray("127.0.0.1 small\n"));

    // The failed attempt gave all its space back.
    writeFileBytes(standard, "127.0.0.1 again\n");
    QVERIFY(backups.CreateBackup(QStringLiteral("x"), false));
    QCOMPARE(folderContents(dir), (QStringList{"x(2).txt", "x.txt"}));
    QCOMPARE(readFileBytes(dir + "x(2).txt"), QByteArray("127.0.0.1 again\n"));
}

QTEST_GUILESS_MAIN(TestBackupsDiskFull)
#include "test_backups_diskfull.moc"
