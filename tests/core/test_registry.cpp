// The machine-wide value store and the reports of its three operations.
#include "TestSupport.h"
#include "settings/Registry.h"

#include <QDir>
#include <QTest>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class TestRegistry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readOnFreshSystemCreatesEmptyKey();
    void writeThenRead_data();
    void writeThenRead();
    void nonTextValueReportsReadFailure();
    void failedWriteReportsWithPriority4_data();
    void failedWriteReportsWithPriority4();
    void failedWriteNotAboutRights();
    void unreadableKeyIsTheStoresFailure();
    void concurrentWritersKeepEveryValue();
    void modesIgnoreTheUmask();
    void deleteMissingIsSilent();
    void deleteRemovesOneValue();
};

// Any read on a fresh system must create the program's key file with owner-only read and write
// rights (the user flags repeat the owner bits), return an empty string for an absent value, and
// report nothing.
void TestRegistry::readOnFreshSystemCreatesEmptyKey() {
    CoreFixture f;
    Registry registry(f.ctx, f.app.platform.registryDir);
    QCOMPARE(registry.ReadRegistry(QStringLiteral("Security")), QString());
    QVERIFY(QFile::exists(registry.store().keyFile(kProgramKey)));
    QVERIFY(f.notifier.statuses.isEmpty());
    QFileInfo info(registry.store().keyFile(kProgramKey));
    QCOMPARE(int(info.permissions() & 0x7777),
             int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));
}

// Each row writes under one key spelling and reads back by a second name spelling. ReadRegistry
// takes only a value name, so a row passes only if its key, even with a trailing backslash or in
// lower case, lands in the key that ReadRegistry reads.
void TestRegistry::writeThenRead_data() {
    QTest::addColumn<QString>("writeKey");
    QTest::addColumn<QString>("writeName");
    QTest::addColumn<QString>("readName");
    QTest::newRow("same spelling") << "SOFTWARE\\Tarnwick"
                                   << "AppId"
                                   << "AppId";
    QTest::newRow("name case ignored") << "SOFTWARE\\Tarnwick\\"
                                       << "AppId"
                                       << "Appid";
    QTest::newRow("key case ignored") << "software\\tarnwick"
                                      << "Security"
                                      << "SECURITY";
}

// The value holds a tab, quotes, a non-ASCII letter and a newline, so a round trip only passes if
// the stored form escapes or keeps all of them.
void TestRegistry::writeThenRead() {
    QFETCH(QString, writeKey);
    QFETCH(QString, writeName);
    QFETCH(QString, readName);
    CoreFixture f;
    Registry registry(f.ctx, f.app.platform.registryDir);
    const QString value = QStringLiteral("v=1;\t\"quoted\" \u00e9\nsecond line");
    registry.WriteRegistry(writeKey, writeName, value);
    QCOMPARE(registry.ReadRegistry(readName), value);
    // Writing again under the other spelling must replace the one value rather than add a second,
    // so reading by the first spelling returns "replaced".
    registry.WriteRegistry(writeKey, readName, QStringLiteral("replaced"));
    QCOMPARE(registry.ReadRegistry(writeName), QStringLiteral("replaced"));
    QVERIFY(f.notifier.statuses.isEmpty());
}

// A value stored with a non-text type must read as empty and raise exactly one error status at
// priority 3. Because ShowHelp is "true", it must also raise one "ReadMore" message linking to the
// Help option's address.
void TestRegistry::nonTextValueReportsReadFailure() {
    CoreFixture f;
    f.options.WriteOption(QStringLiteral("ShowHelp"), QStringLiteral("true"));
    f.options.WriteOption(QStringLiteral("Help"), QStringLiteral("https://help.invalid/"));
    Registry registry(f.ctx, f.app.platform.registryDir);
    // The store's own write accepts the "dword" type and returns no error, so the read alone is
    // what fails.
    QVERIFY(!registry.store().write(kProgramKey, QStringLiteral("Password"), QStringLiteral("7"),
                                    "dword"));
    QCOMPARE(registry.ReadRegistry(QStringLiteral("Password")), QString());
    QCOMPARE(f.notifier.statuses.size(), 1);
    QCOMPARE(f.notifier.lastStatus().text,
             QStringLiteral("[P_ReadRegistry/ERegistryException] Error Invalid data type for "
                            "value \"Password\"."));
    QCOMPARE(f.notifier.lastStatus().icon, int(StatusIcon::Error));
    QCOMPARE(f.notifier.lastStatus().priority, 3);
    QCOMPARE(f.notifier.messages.size(), 1);
    QCOMPARE(f.notifier.messages[0].text, f.translator.LoadTranslation(QStringLiteral("ReadMore")));
    QCOMPARE(f.notifier.messages[0].link, QStringLiteral("https://help.invalid/"));
}

// Runs the same failed write with help shown and hidden, to check that only the extra message
// depends on ShowHelp.
void TestRegistry::failedWriteReportsWithPriority4_data() {
    QTest::addColumn<bool>("showHelp");
    QTest::newRow("help on") << true;
    QTest::newRow("help off") << false;
}

// A write that fails because the disk is read-only is reported at priority 4, with the translated
// ERegistryException text instead of the system's message. The "_More" help message appears only
// when ShowHelp is on.
void TestRegistry::failedWriteReportsWithPriority4() {
    QFETCH(bool, showHelp);
    CoreFixture f;
    f.options.WriteOption(QStringLiteral("ShowHelp"),
                          showHelp ? QStringLiteral("true") : QStringLiteral("false"));
    // A read-only file system: more rights would be needed.
    const QString disk = f.app.root() + QStringLiteral("read-only");
    // mountSmallDisk gives a writable file system that can then be remounted read-only, so the
    // store's folder exists but nothing can be created below it.
    if (!mountSmallDisk(disk))
        QSKIP("mounting a small file system needs root");
    QVERIFY(mount(nullptr, QFile::encodeName(disk).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                  nullptr) == 0);
    Registry registry(f.ctx, disk + QStringLiteral("/registry"));
    // Any key may be written, not only the program's own; the prefix names P_WriteOutsideRegistry
    // for this one.
    registry.WriteRegistry(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"),
                           QStringLiteral("Tarnwick"), QStringLiteral("/opt/tarnwick/tarnwick"));
    QCOMPARE(f.notifier.statuses.size(), 1);
    QCOMPARE(f.notifier.lastStatus().text,
             QStringLiteral("[P_WriteOutsideRegistry/ERegistryException] ") +
                 f.translator.LoadTranslation(QStringLiteral("ERegistryException")));
    QCOMPARE(f.notifier.lastStatus().priority, 4);
    QCOMPARE(f.notifier.messages.size(), showHelp ? 1 : 0);
    if (showHelp)
        QCOMPARE(f.notifier.messages[0].text,
                 f.translator.LoadTranslation(QStringLiteral("ERegistryException_More")));
}

// Against the read-only case, a failure that more rights could not cure keeps priority 3 and shows
// the system's own message, here "Not a directory".
void TestRegistry::failedWriteNotAboutRights() {
    CoreFixture f;
    // A store folder below a plain file can never be created, not even by root.
    const QString blocker = f.app.root() + QStringLiteral("plain-file");
    writeFileBytes(blocker, "x");
    Registry registry(f.ctx, blocker + QStringLiteral("/registry"));
    registry.WriteRegistry(kProgramKey, QStringLiteral("AppId"), QStringLiteral("1"));
    QCOMPARE(f.notifier.lastStatus().text,
             QStringLiteral("[P_WriteOutsideRegistry/ERegistryException] Error Not a directory."));
    QCOMPARE(f.notifier.lastStatus().priority, 3);
}

// A key file the caller cannot read must yield a "Permission denied" error, an empty value and a
// refused write. The file's bytes must stay exactly as before, so a write can never rebuild the
// key from a failed read and lose Password.
void TestRegistry::unreadableKeyIsTheStoresFailure() {
    CoreFixture f;
    Registry registry(f.ctx, f.app.platform.registryDir);
    registry.WriteRegistry(kProgramKey, QStringLiteral("Password"), QStringLiteral("record"));
    registry.WriteRegistry(kProgramKey, QStringLiteral("Security"), QStringLiteral("true"));
    const QString file = registry.store().keyFile(kProgramKey);
    const QByteArray before = readFileBytes(file);
    QVERIFY(chmod(QFile::encodeName(f.app.platform.registryDir).constData(), 0755) == 0);
    QVERIFY(chmod(QFile::encodeName(file).constData(), 0600) == 0);
    // As a user who may not read the key file but may write the folder, so a write could
    // replace it: reading fails, and the store must neither read empty nor write.
    QVERIFY(chmod(QFile::encodeName(f.app.platform.registryDir).constData(), 0777) == 0);
    // The check runs in the child and reports through its exit status: 0 only if all three
    // conditions hold, otherwise 1.
    const int status = runAsNobody([&] {
        const RegistryStore store(f.app.platform.registryDir);
        QString value;
        const std::optional<Error> readError =
            store.read(kProgramKey, QStringLiteral("Security"), &value, true);
        const std::optional<Error> writeError =
            store.write(kProgramKey, QStringLiteral("AppId"), QStringLiteral("1"));
        return readError && readError->message == QStringLiteral("Permission denied") &&
                       writeError && value.isEmpty()
                   ? 0
                   : 1;
    });
    // Without root there is no other user to become, so the child's status is not meaningful and
    // the test is skipped.
    if (geteuid() != 0)
        QSKIP("needs root to read as another user");
    QCOMPARE(status, 0);
    QCOMPARE(readFileBytes(file), before);
}

// Twenty processes each write their own value into the same key at the same time. If any writer's
// read-modify-write overwrote another's, one of Value0 to Value19 would be missing afterwards.
void TestRegistry::concurrentWritersKeepEveryValue() {
    CoreFixture f;
    const QString folder = f.app.platform.registryDir;
    QList<pid_t> writers;
    for (int i = 0; i < 20; ++i) {
        const pid_t pid = fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            const RegistryStore store(folder);
            // write returns an error on failure, so a child exits with 1 for an error and 0 for
            // success. It uses _exit so the child never returns into the test runner.
            _exit(store.write(kProgramKey, QStringLiteral("Value%1").arg(i), QString::number(i))
                      ? 1
                      : 0);
        }
        writers.append(pid);
    }
    for (pid_t pid : writers) {
        int status = 0;
        QCOMPARE(waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const RegistryStore store(folder);
    for (int i = 0; i < 20; ++i) {
        QString value;
        // read returns an empty optional on success; for example, Value7 must then hold "7".
        QVERIFY(!store.read(kProgramKey, QStringLiteral("Value%1").arg(i), &value, false));
        QCOMPARE(value, QString::number(i));
    }
}

// With the umask at 0, modes that came only from a create call's defaults would be 0777 for
// folders and 0666 for files. Expecting 0700 and 0600 shows the store sets its modes explicitly,
// for every created parent folder as well.
void TestRegistry::modesIgnoreTheUmask() {
    CoreFixture f;
    const QString folder = f.app.root() + QStringLiteral("var/lib/registry");
    const mode_t old = umask(0);
    const std::optional<Error> e =
        RegistryStore(folder).write(kProgramKey, QStringLiteral("AppId"), QStringLiteral("1"));
    // The umask is process-wide, so it is restored before any check can fail and leave later tests
    // with 0.
    umask(old);
    QVERIFY(!e);
    const auto mode = [](const QString& path) {
        struct stat st {};
        stat(QFile::encodeName(path).constData(), &st);
        return int(st.st_mode & 07777);
    };
    QCOMPARE(mode(f.app.root() + QStringLiteral("var")), 0700);
    QCOMPARE(mode(folder), 0700);
    QCOMPARE(mode(RegistryStore(folder).keyFile(kProgramKey)), 0600);
    // The write also creates a ".lock" file beside the key files, held to the same 0600 mode.
    QCOMPARE(mode(folder + QStringLiteral("/.lock")), 0600);
}

// Deleting from a key that does not exist, or deleting an absent name from one that does, must
// report nothing. The first delete must also not create the missing key's file.
void TestRegistry::deleteMissingIsSilent() {
    CoreFixture f;
    Registry registry(f.ctx, f.app.platform.registryDir);
    registry.DeleteRegistryKey(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"),
                               QStringLiteral("Tarnwick"));
    registry.WriteRegistry(kProgramKey, QStringLiteral("AppId"), QStringLiteral("1"));
    registry.DeleteRegistryKey(kProgramKey, QStringLiteral("Missing"));
    QVERIFY(f.notifier.statuses.isEmpty());
    QVERIFY(!QFile::exists(registry.store().keyFile(
        QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"))));
}

void TestRegistry::deleteRemovesOneValue() {
    CoreFixture f;
    Registry registry(f.ctx, f.app.platform.registryDir);
    registry.WriteRegistry(kProgramKey, QStringLiteral("AppId"), QStringLiteral("1"));
    registry.WriteRegistry(kProgramKey, QStringLiteral("Security"), QStringLiteral("true"));
    // Names match regardless of case, so "APPID" removes AppId while Security stays.
    registry.DeleteRegistryKey(kProgramKey, QStringLiteral("APPID"));
    QCOMPARE(registry.ReadRegistry(QStringLiteral("AppId")), QString());
    QCOMPARE(registry.ReadRegistry(QStringLiteral("Security")), QStringLiteral("true"));
}

QTEST_GUILESS_MAIN(TestRegistry)
#include "test_registry.moc"
