// The hosts store: loading, saving with its reports, and appending a line to a text file.
#include "TestSupport.h"
#include "hosts/HostsStore.h"

#include <QDir>
#include <QTest>
#include <sys/mount.h>

// Checks HostsStore against files written into a CoreFixture's folders: loading reads the lines
// and reports the path in a status, saving writes the lines back and records the time in the
// LastHostsEdit option, and WriteToFile appends one line to a text file. Each test builds its own
// fixture, writes the file bytes and only then constructs the store from the fixture's context
// before acting. Afterwards the fixture's notifier, translator and options are read to check the
// status text, icon and priority, any help message, and the stored options. The failed-save rows
// mount small file systems and are skipped where that is not permitted.
class TestHostsStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadShowsPath();
    void saveWritesAndRecordsTime();
    void unchangedSaveIsIdentical_data();
    void unchangedSaveIsIdentical();
    void failedSave_data();
    void failedSave();
    void writeToFile_data();
    void writeToFile();
    void writeToFileFailure();
};

// LoadHostsFile returns a false value on success, hence the negation. "a\nb" has no final line end
// and still gives two lines, and the status is the translated HostsFileLoaded text followed by the
// path in parentheses.
void TestHostsStore::loadShowsPath() {
    CoreFixture f;
    writeFileBytes(f.app.hostsPath(), "a\nb");
    HostsStore store(f.ctx);
    QVERIFY(!store.LoadHostsFile());
    QCOMPARE(store.lines().size(), 2);
    QCOMPARE(f.notifier.lastStatus().text,
             f.translator.LoadTranslation(QStringLiteral("HostsFileLoaded")) +
                 QStringLiteral(" (") + f.app.hostsPath() + QLatin1Char(')'));
    QCOMPARE(f.notifier.lastStatus().icon, int(StatusIcon::File));
    QCOMPARE(f.notifier.lastStatus().priority, 1);
}

// The loaded file lacks a final line end, but after a line is appended the saved bytes end with
// one, and each line uses the file's LF.
void TestHostsStore::saveWritesAndRecordsTime() {
    CoreFixture f;
    writeFileBytes(f.app.hostsPath(), "a\nb");
    HostsStore store(f.ctx);
    QVERIFY(!store.LoadHostsFile());
    store.lines().append("c");
    QVERIFY(store.SaveHosts(store.lines()));
    QCOMPARE(readFileBytes(f.app.hostsPath()), QByteArray("a\nb\nc\n"));
    QCOMPARE(f.notifier.lastStatus().text,
             f.translator.LoadTranslation(QStringLiteral("HostsFileSaved")));
    QCOMPARE(f.notifier.lastStatus().icon, int(StatusIcon::Info));
    QCOMPARE(f.notifier.lastStatus().priority, 3);
    // Only the " at " inside the recorded value is checked, so this test does not fix the time
    // format.
    QVERIFY(f.options.ReadOption(QStringLiteral("LastHostsEdit")).contains(QStringLiteral(" at ")));
}

// Every row must come back byte for byte after an unchanged save: LF, CR LF, a mix that includes a
// lone CR, and a file whose last line has no line end.
void TestHostsStore::unchangedSaveIsIdentical_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("LF") << QByteArray("127.0.0.1 localhost\n::1 localhost\n");
    QTest::newRow("CR LF") << QByteArray("127.0.0.1 localhost\r\n::1 localhost\r\n");
    QTest::newRow("mixed") << QByteArray("# a\r\n127.0.0.1 localhost\n\r::1 x\r\n");
    QTest::newRow("no final line end") << QByteArray("127.0.0.1 localhost\n::1 localhost");
}

void TestHostsStore::unchangedSaveIsIdentical() {
    QFETCH(QByteArray, file);
    CoreFixture f;
    writeFileBytes(f.app.hostsPath(), file);
    HostsStore store(f.ctx);
    QVERIFY(!store.LoadHostsFile());
    QVERIFY(store.SaveHosts(store.lines()));
    QCOMPARE(readFileBytes(f.app.hostsPath()), file);
}

// where names a folder under the fixture root, and status is the expected status text.
// %EFCreateError in a status is replaced by the translated EFCreateError text before comparing.
void TestHostsStore::failedSave_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("priority");
    QTest::addColumn<QString>("moreKey");
    // Only a failure that more rights would cure says that administrator rights are needed.
    QTest::newRow("cannot be created: no rights")
        << "read-only"
        << "[P_SaveHosts/EFCreateFile] %EFCreateError" << 4 << "EFCreateError_More";
    // For a missing folder the system error text follows the bracketed tag instead of a translated
    // text, and the help message uses ReadMore.
    QTest::newRow("cannot be created: missing folder")
        << "missing-folder"
        << "[P_SaveHosts/EFCreateError] No such file or directory" << 3 << "ReadMore";
    QTest::newRow("disk full") << "small-disk"
                               << "[P_SaveHosts/EWriteError] No space left on device" << 3
                               << "ReadMore";
}

void TestHostsStore::failedSave() {
    QFETCH(QString, where);
    QFETCH(QString, status);
    QFETCH(int, priority);
    QFETCH(QString, moreKey);
    CoreFixture f;
    // ShowHelp and Help make a failure also send one message that carries the help link.
    // LastHostsEdit is given a marker so the test can see that a failed save leaves it alone.
    f.options.WriteOption(QStringLiteral("ShowHelp"), QStringLiteral("true"));
    f.options.WriteOption(QStringLiteral("Help"), QStringLiteral("https://help.invalid/"));
    f.options.WriteOption(QStringLiteral("LastHostsEdit"), QStringLiteral("before"));
    QString path = f.app.root() + where + QStringLiteral("/hosts");
    const QByteArray old = "127.0.0.1 localhost\r\n";
    // The missing-folder row neither mounts nor writes anything, so its folder never exists.
    if (where != QLatin1String("missing-folder")) {
        // Needs permission to mount; without it the row is skipped instead of failed.
        if (!mountSmallDisk(f.app.root() + where))
            QSKIP("mounting a small file system needs root");
        writeFileBytes(path, old);
        // The old file is written before the remount because a read-only mount would refuse that
        // write too.
        if (where == QLatin1String("read-only"))
            QVERIFY(mount(nullptr, QFile::encodeName(f.app.root() + where).constData(), nullptr,
                          MS_REMOUNT | MS_RDONLY, nullptr) == 0);
    }
    // Set before the store is constructed, so the save goes into the chosen folder.
    f.options.WriteOption(QStringLiteral("HostsPath"), path);
    HostsStore store(f.ctx);
    // The same large file is saved in every row, and it is what the small disk runs out of space
    // for in the disk-full row.
    TextLines big = TextLines::fromBytes(bigHostsFile());
    QVERIFY(!store.SaveHosts(big));
    QCOMPARE(
        f.notifier.lastStatus().text,
        QString(status).replace(QStringLiteral("%EFCreateError"),
                                f.translator.LoadTranslation(QStringLiteral("EFCreateError"))));
    QCOMPARE(f.notifier.lastStatus().icon, int(StatusIcon::Error));
    QCOMPARE(f.notifier.lastStatus().priority, priority);
    QCOMPARE(f.notifier.messages.size(), 1);
    QCOMPARE(f.notifier.messages[0].text, f.translator.LoadTranslation(moreKey));
    QCOMPARE(f.notifier.messages[0].link, QStringLiteral("https://help.invalid/"));
    // A failed save must keep the earlier LastHostsEdit value and, where a file existed, its old
    // bytes.
    QCOMPARE(f.options.ReadOption(QStringLiteral("LastHostsEdit")), QStringLiteral("before"));
    if (where != QLatin1String("missing-folder"))
        QCOMPARE(readFileBytes(path), old);
}

// A missing or empty file gets the line with LF. An existing file keeps its own line-end style,
// and a missing final line end is added before the new line.
void TestHostsStore::writeToFile_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("missing file") << QByteArray() << false << QByteArray("[line]\n");
    QTest::newRow("no final line end")
        << QByteArray("a\nb") << true << QByteArray("a\nb\n[line]\n");
    QTest::newRow("CR LF file") << QByteArray("a\r\n") << true << QByteArray("a\r\n[line]\r\n");
    QTest::newRow("empty file") << QByteArray() << true << QByteArray("[line]\n");
}

void TestHostsStore::writeToFile() {
    QFETCH(QByteArray, before);
    QFETCH(bool, exists);
    QFETCH(QByteArray, after);
    CoreFixture f;
    const QString path = f.app.bin(QStringLiteral("sec.dat"));
    if (exists)
        writeFileBytes(path, before);
    // The store is only a temporary here. The last check shows that a successful append sends no
    // status at all.
    HostsStore(f.ctx).WriteToFile(path, "[line]");
    QCOMPARE(readFileBytes(path), after);
    QVERIFY(f.notifier.statuses.isEmpty());
}

// A folder at the target path makes the open fail. The status shows the bracketed source and error
// kind followed by the system text.
void TestHostsStore::writeToFileFailure() {
    CoreFixture f;
    const QString path = f.app.bin(QStringLiteral("sec.dat"));
    QDir().mkpath(path);
    HostsStore(f.ctx).WriteToFile(path, "[line]");
    QCOMPARE(f.notifier.lastStatus().text,
             QStringLiteral("[P_WriteToFile/EFOpenError] Is a directory"));
    QCOMPARE(f.notifier.lastStatus().priority, 3);
}

QTEST_GUILESS_MAIN(TestHostsStore)
#include "test_hostsstore.moc"
