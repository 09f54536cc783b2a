#include "TestSupport.h"
#include "backups/BackupNames.h"
#include "backups/Backups.h"
#include "core/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <unistd.h>

namespace {

// Everything in a folder but the shipped .keep marker, hidden files included, sorted.
QStringList folderContents(const QString& folder) {
    // Hidden and System widen the listing so that dot-named staging files and links are counted as
    // well. QDir::Name keeps the result in a fixed order, so it can be compared against a sorted
    // expected list.
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // Dropping the marker lets a backup folder with nothing else in it compare equal to an empty
    // list.
    names.removeAll(QStringLiteral(".keep"));
    return names;
}

QString lastStatusText(const RecordingNotifier& n) {
    return n.lastStatus().text;
}

} // namespace

// Every private slot is a test case. A slot with a matching _data slot runs once per row added
// there, reading its columns with QFETCH.
class TestBackups : public QObject {
    Q_OBJECT
private slots:
    void numbering_data();
    void numbering();
    void numberingSequenceOnOneFolder();
    void counterLimit_data();
    void counterLimit();
    void danglingLinkTakesItsName();
    void stagingFollowsNoLink();
    void refusedNames_data();
    void refusedNames();
    void copiesStandardHostsByteForByte_data();
    void copiesStandardHostsByteForByte();
    void unreadableStandardHosts_data();
    void unreadableStandardHosts();
    void missingFolderIsCreated();
    void listing();
    void listingOfAbsentFolder();
    void apply();
    void applyRefused_data();
    void applyRefused();
    void deleteBackup();
    void deleteMissingOrForeignFile_data();
    void deleteMissingOrForeignFile();
    void deleteFailure();
    void autoBackupAtStart_data();
    void autoBackupAtStart();
    void autoBackupAtStartWithUnreadableHosts();
};

void TestBackups::numbering_data() {
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::newRow("empty folder") << QStringList{} << "x"
                                  << "x.txt";
    QTest::newRow("second") << QStringList{"x.txt"} << "x"
                            << "x(2).txt";
    QTest::newRow("third") << QStringList{"x.txt", "x(2).txt"} << "x"
                           << "x(3).txt";
    QTest::newRow("freed number taken again") << QStringList{"x.txt", "x(3).txt", "x(4).txt"} << "x"
                                              << "x(2).txt";
    QTest::newRow("hand-made x(1)") << QStringList{"x(1).txt"} << "x"
                                    << "x(2).txt";
    QTest::newRow("first freed") << QStringList{"x(2).txt"} << "x"
                                 << "x.txt";
    QTest::newRow("other names ignored") << QStringList{"y.txt", "xx.txt", "x(2).dat"} << "x"
                                         << "x.txt";
    // The requested name is used whole, so x(2).txt is number 1 of "x(2)" and the next copy is
    // x(2)(2).txt.
    QTest::newRow("name with brackets") << QStringList{"x(2).txt"} << "x(2)"
                                        << "x(2)(2).txt";
    QTest::newRow("accents and spaces") << QStringList{} << QString::fromUtf8("copie d'été")
                                        << QString::fromUtf8("copie d'été.txt");
}

void TestBackups::numbering() {
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    QFETCH(QString, written);
    CoreFixture f;
    Backups backups(f.ctx);
    const QString dir = backups.folder();
    for (const QString& file : existing)
        writeFileBytes(dir + file, "old " + file.toUtf8() + "\r\n");

    // nextFileName must predict exactly the file that CreateBackup then writes.
    QCOMPARE(backups.nextFileName(name), written);
    QVERIFY(backups.CreateBackup(name, true));

    QStringList expected = existing + QStringList{written};
    expected.sort();
    // Comparing the whole sorted folder proves that exactly one file was added and that no staging
    // file was left behind.
    QCOMPARE(folderContents(dir), expected);
    QCOMPARE(readFileBytes(dir + written), QByteArray("127.0.0.1 localhost\r\n"));
    // Older backups keep their own contents, so none of them was overwritten.
    for (const QString& file : existing)
        QCOMPARE(readFileBytes(dir + file), "old " + file.toUtf8() + "\r\n");
    QCOMPARE(lastStatusText(f.notifier), "Backup \"" + name + "\" created");
    // With report set to true, success posts an Add status at priority 3 and opens no message.
    QCOMPARE(f.notifier.lastStatus().icon, int(StatusIcon::Add));
    QCOMPARE(f.notifier.lastStatus().priority, 3);
    QVERIFY(f.notifier.messages.isEmpty());
}

// The documented cases in their order, on one real folder.
void TestBackups::numberingSequenceOnOneFolder() {
    CoreFixture f;
    Backups backups(f.ctx);
    const QString dir = backups.folder();
    // Three creations on an empty folder take numbers 1, 2 and 3. With report false, even success
    // posts no status.
    for (int i = 0; i < 3; ++i)
        QVERIFY(backups.CreateBackup(QStringLiteral("x"), false));
    QCOMPARE(folderContents(dir), (QStringList{"x(2).txt", "x(3).txt", "x.txt"}));
    QVERIFY(f.notifier.statuses.isEmpty());

    // Freeing number 2 makes it the lowest free number, so the next backup refills it instead of
    // taking 4.
    QVERIFY(QFile::remove(dir + "x(2).txt"));
    QVERIFY(backups.CreateBackup(QStringLiteral("x"), false));
    QCOMPARE(folderContents(dir), (QStringList{"x(2).txt", "x(3).txt", "x.txt"}));

    QVERIFY(backups.CreateBackup(QStringLiteral("x"), false));
    QCOMPARE(folderContents(dir), (QStringList{"x(2).txt", "x(3).txt", "x(4).txt", "x.txt"}));
}

// "missing" is the one number left free. Zero leaves none free, because numbering starts at 1. The
// first row expects x(255).txt, so these rows assume kMaxBackupNumber is 255.
void TestBackups::counterLimit_data() {
    QTest::addColumn<int>("missing");
    QTest::addColumn<QString>("written");
    QTest::newRow("last number free") << 255 << "x(255).txt";
    QTest::newRow("first free") << 1 << "x.txt";
    QTest::newRow("every number taken") << 0 << "";
}

void TestBackups::counterLimit() {
    QFETCH(int, missing);
    QFETCH(QString, written);
    CoreFixture f;
    Backups backups(f.ctx);
    const QString dir = backups.folder();
    // Each prefilled file holds its own number as content, so any overwrite shows up in the checks
    // below.
    for (int n = 1; n <= kMaxBackupNumber; ++n) {
        if (n != missing)
            writeFileBytes(dir + backupFileName("x", n), QByteArray::number(n));
    }

    // The return value must match whether a file is expected. When every number is taken, creation
    // fails with EEXIST.
    QCOMPARE(backups.CreateBackup(QStringLiteral("x"), true), !written.isEmpty());
    if (written.isEmpty()) {
        QCOMPARE(lastStatusText(f.notifier),
                 "[P_CreateBackup/EFCreateError] " + systemMessage(EEXIST));
        QCOMPARE(f.notifier.lastStatus().icon, int(StatusIcon::Error));
    } else {
        QCOMPARE(readFileBytes(dir + written), QByteArray("127.0.0.1 localhost\r\n"));
    }
    // One new file at most, nothing left over.
    QCOMPARE(folderContents(dir).size(), kMaxBackupNumber);
    // Every prefilled file still holds its own number, so a full folder is reported rather than
    // overwritten.
    for (int n = 1; n <= kMaxBackupNumber; ++n) {
        if (n != missing)
            QCOMPARE(readFileBytes(dir + backupFileName("x", n)), QByteArray::number(n));
    }
}

// A link in a backup's place, even one pointing nowhere, takes its name and is never written
// through.
void TestBackups::danglingLinkTakesItsName() {
    CoreFixture f;
    Backups backups(f.ctx);
    // The link target sits inside the fixture root but outside the backups folder, and it does not
    // exist.
    const QString target = f.app.root() + "outside";
    QVERIFY(QFile::link(target, backups.folder() + "x.txt"));

    QVERIFY(backups.CreateBackup(QStringLiteral("x"), false));

    // The dangling link occupies number 1, so the backup lands in x(2).txt.
    QCOMPARE(folderContents(backups.folder()), (QStringList{"x(2).txt", "x.txt"}));
    // The target still does not exist, which shows the write did not follow the link.
    QVERIFY(!QFileInfo::exists(target));
}

// The staging file has a name nobody can guess, and a link at the old guessable one is never
// written through; staging files of a process that died are cleaned up.
void TestBackups::stagingFollowsNoLink() {
    CoreFixture f;
    Backups backups(f.ctx);
    const QString outside = f.app.root() + "outside";
    // This name is built from the final file name and the process id.
    const QString guessable =
        backups.folder() + ".x.txt." + QString::number(QCoreApplication::applicationPid()) + ".new";
    QVERIFY(QFile::link(outside, guessable));
    // This file imitates a staging file left by a dead process, using the same dot-prefixed
    // pattern.
    const QString stale = backups.folder() + ".y.txt.tarnwick-999999999-abcdefghij";
    writeFileBytes(stale, "left by a crash");

    QVERIFY(backups.CreateBackup(QStringLiteral("x"), false));
    QVERIFY(!QFileInfo::exists(outside));
    QCOMPARE(readFileBytes(backups.folder() + "x.txt"), QByteArray("127.0.0.1 localhost\r\n"));
    // Only the planted link and the real backup remain. The stale staging file is gone, and the
    // link was neither removed nor written through.
    QCOMPARE(folderContents(backups.folder()),
             (QStringList{QFileInfo(guessable).fileName(), "x.txt"}));
}

// The report column decides whether a refused name posts an error status and a help message, or
// fails silently.
void TestBackups::refusedNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("report");
    QTest::newRow("parent, reported") << ".." << true;
    QTest::newRow("path up, reported") << "../options" << true;
    QTest::newRow("absolute, reported") << "/tmp/x" << true;
    QTest::newRow("backslash, reported") << "a\\b" << true;
    QTest::newRow("colon, reported") << "c:x" << true;
    // The explicit length keeps the embedded NUL and the trailing x. Cutting the name at the NUL
    // would leave ".keep", a file that already exists.
    QTest::newRow("nul, reported") << QString::fromLatin1(".keep\0x", 7) << true;
    // Names that would make hidden files, or carry control characters.
    QTest::newRow("empty, reported") << "" << true;
    QTest::newRow("single dot, reported") << "." << true;
    QTest::newRow("line break, reported") << "a\nb" << true;
    QTest::newRow("escape, reported") << "a\x1b[31m" << true;
    QTest::newRow("tab, silent") << "a\tb" << false;
    // This repeats an earlier name with report false, to show that silence depends only on the
    // flag.
    QTest::newRow("path up, silent") << "../options" << false;
    QTest::newRow("subfolder, silent") << "sub/x" << false;
}

void TestBackups::refusedNames() {
    QFETCH(QString, name);
    QFETCH(bool, report);
    CoreFixture f;
    Backups backups(f.ctx);
    // The subfolder gives a name like "sub/x" somewhere to land, so the checks below can prove it
    // was not used.
    QDir().mkpath(backups.folder() + "sub");
    // Snapshots of the bin folder and options.ini catch any write that escapes the backups folder
    // through a path-like name.
    const QStringList binBefore = folderContents(f.app.bin(""));
    const QByteArray options = readFileBytes(f.app.bin("options.ini"));

    QVERIFY(!backups.CreateBackup(name, report));

    QCOMPARE(folderContents(backups.folder()), QStringList{"sub"});
    QVERIFY(folderContents(backups.folder() + "sub").isEmpty());
    QCOMPARE(folderContents(f.app.bin("")), binBefore);
    QCOMPARE(readFileBytes(f.app.bin("options.ini")), options);
    // The marker must stay empty, which guards against the NUL row reaching ".keep".
    QCOMPARE(readFileBytes(f.app.bin("backups/.keep")), QByteArray());
    if (report) {
        QCOMPARE(lastStatusText(f.notifier),
                 "[P_CreateBackup/EFCreateError] " + systemMessage(EINVAL));
        QCOMPARE(f.notifier.lastStatus().icon, int(StatusIcon::Error));
        QCOMPARE(f.notifier.lastStatus().priority, 3);
        QCOMPARE(f.notifier.messages.size(), 1); // ShowHelp is "true" in the shipped options
        // The single message shown is the ReadMore translation.
        QCOMPARE(f.notifier.messages[0].text, f.ctx.LoadTranslation("ReadMore"));
    } else {
        QVERIFY(f.notifier.statuses.isEmpty());
        QVERIFY(f.notifier.messages.isEmpty());
    }
}

void TestBackups::copiesStandardHostsByteForByte_data() {
    QTest::addColumn<QByteArray>("hosts");
    QTest::addColumn<QByteArray>("backup");
    // Each line keeps its own terminator: a backup is the file byte for byte.
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("lf, no last terminator") << QByteArray("a\nb") << QByteArray("a\nb");
    QTest::newRow("lone cr") << QByteArray("a\rb\r") << QByteArray("a\rb\r");
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc\r") << QByteArray("a\r\nb\nc\r");
    QTest::newRow("empty lines kept") << QByteArray("\n\na\n") << QByteArray("\n\na\n");
    QTest::newRow("bytes unchanged")
        << QByteArray("caf\xe9 \xff\x01\n") << QByteArray("caf\xe9 \xff\x01\n");
    // An empty hosts file yields an empty backup, not a failure.
    QTest::newRow("empty file") << QByteArray() << QByteArray();
}

void TestBackups::copiesStandardHostsByteForByte() {
    QFETCH(QByteArray, hosts);
    QFETCH(QByteArray, backup);
    CoreFixture f;
    // Backups copy the system's standard hosts file, whatever HostsPath says.
    const QString standard = f.app.root() + "standard-hosts";
    writeFileBytes(standard, hosts);
    // Only the platform's standard path is redirected, so the configured hosts file keeps its
    // default contents.
    f.app.platform.standardHostsPath = standard;
    Backups backups(f.ctx);

    QVERIFY(backups.CreateBackup(QStringLiteral("copy"), false));
    QCOMPARE(readFileBytes(backups.folder() + "copy.txt"), backup);
    // The configured hosts file is untouched, which shows the copy came from the standard path.
    QCOMPARE(readFileBytes(f.app.hostsPath()), QByteArray("127.0.0.1 localhost\r\n"));
}

// A missing file fails with ENOENT, and a folder in its place fails with EISDIR. The silent row
// expects an empty status text.
void TestBackups::unreadableStandardHosts_data() {
    QTest::addColumn<QString>("standard");
    QTest::addColumn<bool>("report");
    QTest::addColumn<QString>("status");
    QTest::newRow("missing, reported")
        << "missing" << true << "[P_CreateBackup/EFOpenError] " + systemMessage(ENOENT);
    QTest::newRow("folder, reported")
        << "bin" << true << "[P_CreateBackup/EFOpenError] " + systemMessage(EISDIR);
    QTest::newRow("missing, silent") << "missing" << false << "";
}

void TestBackups::unreadableStandardHosts() {
    QFETCH(QString, standard);
    QFETCH(bool, report);
    QFETCH(QString, status);
    CoreFixture f;
    f.app.platform.standardHostsPath = f.app.root() + standard;
    Backups backups(f.ctx);

    QVERIFY(!backups.CreateBackup(QStringLiteral("x"), report));
    // A failed read leaves no file behind, not even a partial one.
    QVERIFY(folderContents(backups.folder()).isEmpty());
    QCOMPARE(lastStatusText(f.notifier), status);
    // Only a reported failure opens the help message.
    QCOMPARE(f.notifier.messages.size(), report ? 1 : 0);
}

void TestBackups::missingFolderIsCreated() {
    CoreFixture f;
    Backups backups(f.ctx);
    // Removing the folder also removes its .keep marker. CreateBackup must recreate the folder
    // before writing.
    QVERIFY(QDir(backups.folder()).removeRecursively());
    QVERIFY(backups.CreateBackup(QStringLiteral("x"), false));
    QCOMPARE(folderContents(backups.folder()), QStringList{"x.txt"});
}

void TestBackups::listing() {
    CoreFixture f;
    Backups backups(f.ctx);
    const QString dir = backups.folder();
    // The layout mixes nested subfolders, a folder named like a backup, and files whose extensions
    // differ in case or kind.
    QDir().mkpath(dir + "old/older");
    QDir().mkpath(dir + "folder.txt");
    for (const char* file : {"a.txt", "b(2).txt", "c.d.txt", ".txt", "notes.dat", "upper.TXT",
                             "old/e.txt", "old/older/f.txt", "old/a.txt"})
        writeFileBytes(dir + file, "x\r\n");

    const QList<BackupEntry> entries = backups.LoadBackups();

    QStringList topNames;
    QStringList subNames;
    bool inSubfolders = false;
    for (const BackupEntry& e : entries) {
        // An entry is top-level when its parent directory is the backups folder itself.
        const bool top = QFileInfo(e.path).absolutePath() == QFileInfo(dir).absolutePath();
        // Once a subfolder entry has been seen, any later top-level entry breaks the required
        // order.
        QVERIFY2(!(top && inSubfolders), "the folder's own files come first");
        inSubfolders = !top;
        QCOMPARE(e.name, bareBackupName(e.path));
        (top ? topNames : subNames).append(e.name);
    }
    // Order within each group is not specified, so both groups are sorted before comparing.
    topNames.sort();
    subNames.sort();
    // ".txt" gives an empty name, and "c.d" keeps its inner dot. upper.TXT, notes.dat and the
    // folder.txt directory are not listed.
    QCOMPARE(topNames, (QStringList{"", "a", "b(2)", "c.d"}));
    // Subfolders are searched at every depth, and old/a.txt is listed even though the top folder
    // also has an a.
    QCOMPARE(subNames, (QStringList{"a", "e", "f"}));
}

void TestBackups::listingOfAbsentFolder() {
    CoreFixture f;
    Backups backups(f.ctx);
    QVERIFY(QDir(backups.folder()).removeRecursively());
    // A missing folder lists as empty rather than failing.
    QVERIFY(backups.LoadBackups().isEmpty());
}

void TestBackups::apply() {
    CoreFixture f;
    Backups backups(f.ctx);
    writeFileBytes(backups.folder() + "x(2).txt", "# saved\n127.0.0.1 old.example\n");
    TextLines hosts = TextLines::fromBytes("current\r\n");

    const QList<BackupEntry> entries = backups.LoadBackups();
    QCOMPARE(entries.size(), 1);
    // Applying replaces the in-memory lines with the backup's bytes exactly, LF terminators
    // included.
    QVERIFY(backups.ApplyBackup(entries[0], hosts));

    QCOMPARE(hosts.toBytes(), QByteArray("# saved\n127.0.0.1 old.example\n"));
    QCOMPARE(lastStatusText(f.notifier), "Hosts list replaced by the backup \"x(2)\"");
    QCOMPARE(f.notifier.lastStatus().icon, int(StatusIcon::File));
    QCOMPARE(f.notifier.lastStatus().priority, 3);
    // The hosts file on disk is unchanged, because applying only alters the TextLines passed in.
    QCOMPARE(readFileBytes(f.app.hostsPath()), QByteArray("127.0.0.1 localhost\r\n"));
}

// Each row names a listed file that ApplyBackup must refuse with ENOENT: one deleted after
// listing, or one found in a subfolder.
void TestBackups::applyRefused_data() {
    QTest::addColumn<QString>("listed");
    QTest::addColumn<bool>("removeFirst");
    QTest::newRow("removed since listed") << "x.txt" << true;
    QTest::newRow("found in a subfolder") << "sub/y.txt" << false;
    // The subfolder's y is not the folder's own y.txt, which must not stand in for it.
    QTest::newRow("subfolder namesake") << "sub/x.txt" << false;
}

void TestBackups::applyRefused() {
    QFETCH(QString, listed);
    QFETCH(bool, removeFirst);
    CoreFixture f;
    Backups backups(f.ctx);
    const QString dir = backups.folder();
    QDir().mkpath(dir + "sub");
    writeFileBytes(dir + "x.txt", "top\r\n");
    writeFileBytes(dir + listed, "listed\r\n");
    BackupEntry entry;
    // The entry chosen is the last listed one whose path ends with the row's file.
    for (const BackupEntry& e : backups.LoadBackups()) {
        if (e.path.endsWith(listed))
            entry = e;
    }
    QVERIFY(!entry.path.isEmpty());
    if (removeFirst)
        QVERIFY(QFile::remove(dir + listed));
    TextLines hosts = TextLines::fromBytes("current\r\n");

    QVERIFY(!backups.ApplyBackup(entry, hosts));

    // A refused apply leaves the in-memory lines as they were.
    QCOMPARE(hosts.toBytes(), QByteArray("current\r\n"));
    QCOMPARE(lastStatusText(f.notifier), "[BTN_ApplyBackup/EFOpenError] " + systemMessage(ENOENT));
    QCOMPARE(f.notifier.lastStatus().icon, int(StatusIcon::Error));
    QCOMPARE(f.notifier.messages.size(), 1);
}

void TestBackups::deleteBackup() {
    CoreFixture f;
    Backups backups(f.ctx);
    writeFileBytes(backups.folder() + "x.txt", "a\r\n");
    writeFileBytes(backups.folder() + "x(2).txt", "b\r\n");
    const QList<BackupEntry> entries = backups.LoadBackups();
    // indexOf relies on BackupEntry equality, matching both the name and the full path.
    const BackupEntry x = entries[entries.indexOf(BackupEntry{"x", backups.folder() + "x.txt"})];

    backups.DeleteBackup(x);

    // Only the chosen file goes. Its numbered sibling x(2).txt stays.
    QCOMPARE(folderContents(backups.folder()), QStringList{"x(2).txt"});
    QCOMPARE(lastStatusText(f.notifier), QStringLiteral("Backup \"x\" deleted"));
    // A successful delete posts a status with no icon at priority 3.
    QCOMPARE(f.notifier.lastStatus().icon, int(StatusIcon::None));
    QCOMPARE(f.notifier.lastStatus().priority, 3);
}

// The "left" column lists the folder afterwards, with subfolder files prefixed "sub/". Neither
// case may report anything.
void TestBackups::deleteMissingOrForeignFile_data() {
    QTest::addColumn<QString>("listed");
    QTest::addColumn<bool>("removeFirst");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("removed outside the program") << "x.txt" << true << QStringList{"sub"};
    QTest::newRow("subfolder namesake kept apart")
        << "sub/x.txt" << false << QStringList{"sub", "sub/x.txt", "x.txt"};
}

void TestBackups::deleteMissingOrForeignFile() {
    QFETCH(QString, listed);
    QFETCH(bool, removeFirst);
    QFETCH(QStringList, left);
    CoreFixture f;
    Backups backups(f.ctx);
    const QString dir = backups.folder();
    QDir().mkpath(dir + "sub");
    writeFileBytes(dir + "x.txt", "top\r\n");
    writeFileBytes(dir + listed, "listed\r\n");
    BackupEntry entry;
    for (const BackupEntry& e : backups.LoadBackups()) {
        if (e.path.endsWith(listed))
            entry = e;
    }
    if (removeFirst)
        QVERIFY(QFile::remove(dir + listed));

    backups.DeleteBackup(entry);

    QStringList contents = folderContents(dir);
    // Subfolder files are merged in under a prefix, so one sorted list covers both levels.
    for (const QString& file : folderContents(dir + "sub"))
        contents.append("sub/" + file);
    contents.sort();
    QCOMPARE(contents, left);
    QVERIFY(f.notifier.statuses.isEmpty());
    QVERIFY(f.notifier.messages.isEmpty());
}

void TestBackups::deleteFailure() {
    CoreFixture f;
    Backups backups(f.ctx);
    // A folder in the file's place cannot be unlinked, not even by root.
    QVERIFY(QDir().mkpath(backups.folder() + "x.txt"));

    // The entry carries a name but an empty path. The expected EISDIR error shows that the
    // deletion still targets the folder's x.txt.
    backups.DeleteBackup(BackupEntry{QStringLiteral("x"), QString()});

    QVERIFY(QFileInfo(backups.folder() + "x.txt").isDir());
    // The directory cannot be removed, so an error status is posted and one help message opens.
    QCOMPARE(lastStatusText(f.notifier), "[BTN_DeleteBackup/EOSError] " + systemMessage(EISDIR));
    QCOMPARE(f.notifier.lastStatus().icon, int(StatusIcon::Error));
    QCOMPARE(f.notifier.lastStatus().priority, 3);
    QCOMPARE(f.notifier.messages.size(), 1);
}

// Only the exact lowercase text "true" turns startup backups on.
void TestBackups::autoBackupAtStart_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("made");
    QTest::newRow("on") << "true" << true;
    QTest::newRow("off") << "false" << false;
    QTest::newRow("capitals are not on") << "TRUE" << false;
}

void TestBackups::autoBackupAtStart() {
    QFETCH(QString, option);
    QFETCH(bool, made);
    CoreFixture f;
    f.options.WriteOption(QStringLiteral("AutoBackup"), option);
    Backups backups(f.ctx);
    // A fixed day is passed in, so the startup backup name is predictable.
    const QDate today(2026, 12, 14);
    const QString name = startupBackupName(today);

    // Two runs on the same day produce two numbered files, so an earlier backup from that day does
    // not suppress the second.
    backups.AutoBackupAtStart(today);
    backups.AutoBackupAtStart(today);

    const QStringList expected =
        made ? QStringList{backupFileName(name, 2), backupFileName(name, 1)} : QStringList{};
    QCOMPARE(folderContents(backups.folder()), expected);
    // Startup backups post no status and open no message, even when they succeed.
    QVERIFY(f.notifier.statuses.isEmpty());
    QVERIFY(f.notifier.messages.isEmpty());
}

void TestBackups::autoBackupAtStartWithUnreadableHosts() {
    CoreFixture f;
    f.options.WriteOption(QStringLiteral("AutoBackup"), QStringLiteral("true"));
    f.app.platform.standardHostsPath = f.app.root() + "missing";
    Backups backups(f.ctx);

    // Called without a day argument. With the standard hosts file missing, no file is made and
    // nothing is reported.
    backups.AutoBackupAtStart();

    QVERIFY(folderContents(backups.folder()).isEmpty());
    QVERIFY(f.notifier.statuses.isEmpty());
    QVERIFY(f.notifier.messages.isEmpty());
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, which the staging test needs for applicationPid.
// The moc include supplies the Q_OBJECT code for this class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestBackups)
#include "test_backups.moc"
