// Reading text files into lines and replacing files safely.
#include "TestSupport.h"
#include "core/TextLines.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <cerrno>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

class TestTextFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void lineEnds_data();
    void lineEnds();
    void editsReadBackAsTheSameLines_data();
    void editsReadBackAsTheSameLines();
    void lineBreaksRefused_data();
    void lineBreaksRefused();
    void unreadable_data();
    void unreadable();
    void replaceKeepsModeAndOwner();
    void replaceLeavesNoTemporaryFile();
    void fullDiskLeavesOldFile_data();
    void fullDiskLeavesOldFile();
    void bindMountedTarget();
    void bindMountedTargetOnFullDisk();
    void editsKeepCopiesIndependent();
    void editedFileSavesEveryLineAsItIs_data();
    void editedFileSavesEveryLineAsItIs();
    void savedFromPieces();
    void splitKeepsTheArrayItWasGiven();
    void longFileSplitsIntoItsLines_data();
    void longFileSplitsIntoItsLines();

private:
    // Set once in initTestCase; tests that mount something skip when it is false.
    bool m_ownMounts = false;
    QString mountTmpfs(const QTemporaryDir& dir, const char* size);
};

void TestTextFiles::initTestCase() {
    // Mounts made here stay private to this test process and vanish with it.
    m_ownMounts = privateMountNamespace();
}

// Mounts a small tmpfs, of a size such as "128k", on a folder "small" inside dir. It returns an
// empty string when mounting fails, which callers check with QVERIFY.
QString TestTextFiles::mountTmpfs(const QTemporaryDir& dir, const char* size) {
    const QString target = dir.filePath(QStringLiteral("small"));
    return mountSmallDisk(target, size) ? target : QString();
}

// Each row gives the file's bytes, the lines expected from it, and the bytes after appending "x".
void TestTextFiles::lineEnds_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QByteArray>("appended");
    using L = QList<QByteArray>;
    // An unchanged list saves back byte for byte; a new line takes the prevailing terminator.
    QTest::newRow("LF") << QByteArray("a\nb\n") << L{"a", "b"} << QByteArray("a\nb\nx\n");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << L{"a", "b"}
                           << QByteArray("a\r\nb\r\nx\r\n");
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << L{"a", "b"} << QByteArray("a\rb\rx\r");
    // The unended last line takes the prevailing CR LF once "x" follows it.
    QTest::newRow("no final line end")
        << QByteArray("a\r\nb") << L{"a", "b"} << QByteArray("a\r\nb\r\nx\r\n");
    // An empty file has no lines, so a new line gets LF.
    QTest::newRow("empty file") << QByteArray() << L{} << QByteArray("x\n");
    // Three empty lines end with LF, CR LF and CR, one of each. With no majority the new line gets
    // LF.
    QTest::newRow("empty lines kept")
        << QByteArray("\n\r\n\r") << L{"", "", ""} << QByteArray("\n\r\n\rx\n");
    // A CR right after an LF starts a new line; only CR followed by LF is one end.
    QTest::newRow("LF CR is two ends")
        << QByteArray("a\n\rb") << L{"a", "", "b"} << QByteArray("a\n\rb\nx\n");
    QTest::newRow("mixed, no majority")
        << QByteArray("a\r\nb\nc\rd") << L{"a", "b", "c", "d"} << QByteArray("a\r\nb\nc\rd\nx\n");
    // Two CR LF against one LF: CR LF prevails.
    QTest::newRow("mixed, mostly CR LF")
        << QByteArray("a\r\nb\nc\r\n") << L{"a", "b", "c"} << QByteArray("a\r\nb\nc\r\nx\r\n");
    // Explicit lengths keep the NUL bytes, and lines are raw bytes with no decoding.
    QTest::newRow("bytes that are not UTF-8")
        << QByteArray("\xff\xfe\x80 x\n\x00y\n", 9) << L{"\xff\xfe\x80 x", QByteArray("\x00y", 2)}
        << QByteArray("\xff\xfe\x80 x\n\x00y\nx\n", 11);
}

void TestTextFiles::lineEnds() {
    QFETCH(QByteArray, file);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QByteArray, appended);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hosts"));
    writeFileBytes(path, file);
    Error error;
    std::optional<TextLines> read = readTextFile(path, &error);
    QVERIFY(read);
    QCOMPARE(read->size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        QCOMPARE(read->at(i).toByteArray(), lines[i]);
    // replaceFileContents returns an optional error that is empty on success, hence the negation.
    QVERIFY(!replaceFileContents(path, read->toBytes()));
    QCOMPARE(readFileBytes(path), file);
    QVERIFY(read->append("x"));
    QCOMPARE(read->toBytes(), appended);
}

// Edits after which the obvious bytes would read back as different lines, so a line end has to be
// added or changed.
void TestTextFiles::editsReadBackAsTheSameLines_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("empty last line without terminator")
        << QByteArray("a\nb") << QByteArray("a\n\n");
    QTest::newRow("empty CR line after a lone CR") << QByteArray("a\r") << QByteArray("a\r\r");
    // An LF-ended empty line straight after "a\r" would read back as one CR LF, so the empty line
    // is written with CR LF instead.
    QTest::newRow("empty LF line after a lone CR")
        << QByteArray("x\ny\na\r") << QByteArray("x\ny\na\r\r\n");
}

// An edited list saves to bytes that read back as the same lines.
void TestTextFiles::editsReadBackAsTheSameLines() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    TextLines lines = TextLines::fromBytes(file);
    // The two-line row replaces the unended last line with an empty one; the other rows append an
    // empty line.
    if (lines.size() == 2 && lines.lineEnd(1) == LineEnd::None)
        QVERIFY(lines.replace(1, ""));
    else
        QVERIFY(lines.append(""));
    QCOMPARE(lines.toBytes(), saved);
    // TextLines equality compares the lines with their ends, so the saved bytes must parse back to
    // the same list.
    QCOMPARE(TextLines::fromBytes(lines.toBytes()), lines);
}

// Any CR or LF inside a line is refused by append, insert and replace alike.
void TestTextFiles::lineBreaksRefused_data() {
    QTest::addColumn<QByteArray>("line");
    // A line with an LF in it would add a second line of its own to the file.
    QTest::newRow("LF") << QByteArray("evil.example\n203.0.113.66 bank.example");
    QTest::newRow("CR") << QByteArray("a\rb");
    QTest::newRow("CR LF at the end") << QByteArray("a\r\n");
}

void TestTextFiles::lineBreaksRefused() {
    QFETCH(QByteArray, line);
    TextLines lines = TextLines::fromBytes("one\ntwo\n");
    // A refused edit leaves the list exactly as it was, as the byte check below confirms.
    QVERIFY(!lines.append(line));
    QVERIFY(!lines.insert(0, line));
    QVERIFY(!lines.replace(1, line));
    QCOMPARE(lines.toBytes(), QByteArray("one\ntwo\n"));
}

void TestTextFiles::unreadable_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing"
                             << "No such file or directory";
    QTest::newRow("folder") << "folder"
                            << "Is a directory";
    QTest::newRow("no read permission") << "mode000"
                                        << "Permission denied";
}

void TestTextFiles::unreadable() {
    QFETCH(QString, what);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(what);
    if (what == QLatin1String("folder"))
        QDir().mkpath(path);
    if (what == QLatin1String("mode000")) {
        writeFileBytes(path, "x\n");
        // Removes every permission bit. The folder is opened to others so that another user can
        // reach the file, and the open fails on the file's own mode.
        QFile::setPermissions(path, {});
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ExeOther | QFile::ReadOther);
        // Root reads anything: check as an unprivileged user.
        const int status = runAsNobody([&] {
            Error error;
            return !readTextFile(path, &error) && error.kind == ErrorKind::EFOpenError &&
                           error.message == message
                       ? 0
                       : 1;
        });
        QCOMPARE(status, 0);
        return;
    }
    Error error;
    QVERIFY(!readTextFile(path, &error));
    QCOMPARE(error.kind, ErrorKind::EFOpenError);
    QCOMPARE(error.message, message);
}

void TestTextFiles::replaceKeepsModeAndOwner() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hosts"));
    writeFileBytes(path, "old\n");
    // The replacement must keep mode 0640 and, when running as root, the owner and group set here.
    QVERIFY(chmod(QFile::encodeName(path).constData(), 0640) == 0);
    if (geteuid() == 0)
        QVERIFY(chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
    // Bytes are written as given, so CR LF is not changed.
    QVERIFY(!replaceFileContents(path, "new\r\n"));
    struct stat st {};
    QVERIFY(stat(QFile::encodeName(path).constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 07777), 0640);
    if (geteuid() == 0) {
        QCOMPARE(st.st_uid, uid_t(65534));
        QCOMPARE(st.st_gid, gid_t(65534));
    }
    QCOMPARE(readFileBytes(path), QByteArray("new\r\n"));
}

// Two replacements in a row, the first creating the file, must leave only the target, hidden names
// included.
void TestTextFiles::replaceLeavesNoTemporaryFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("options.ini"));
    QVERIFY(!replaceFileContents(path, "a\r\n"));
    QVERIFY(!replaceFileContents(path, "b\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"options.ini"});
    // A target that is a folder fails before anything is written.
    std::optional<Error> e = replaceFileContents(dir.path(), "x");
    QVERIFY(e);
    QCOMPARE(e->kind, ErrorKind::EFCreateError);
}

// On a 128 KiB tmpfs. Row one: 200 KiB new content cannot fit at all. Row two: the 90 KiB new
// content fits alone, but 60 + 90 = 150 KiB does not while the old file still exists.
void TestTextFiles::fullDiskLeavesOldFile_data() {
    QTest::addColumn<int>("oldSize");
    QTest::addColumn<int>("newSize");
    QTest::newRow("temporary file fills the disk") << 20 * 1024 << 200 * 1024;
    QTest::newRow("large old file, larger new one") << 60 * 1024 << 90 * 1024;
}

void TestTextFiles::fullDiskLeavesOldFile() {
    if (!m_ownMounts)
        QSKIP("needs root to mount a small tmpfs in a private mount namespace");
    QFETCH(int, oldSize);
    QFETCH(int, newSize);
    QTemporaryDir dir;
    const QString small = mountTmpfs(dir, "128k");
    QVERIFY(!small.isEmpty());
    const QString path = small + QStringLiteral("/hosts");
    const QByteArray old(oldSize, 'o');
    writeFileBytes(path, old);
    // Both rows fail while writing, with the system's text for a full disk. The old bytes stay and
    // no partial file is left beside them.
    std::optional<Error> e = replaceFileContents(path, QByteArray(newSize, 'n'));
    QVERIFY(e);
    QCOMPARE(e->kind, ErrorKind::EWriteError);
    QCOMPARE(e->message, QStringLiteral("No space left on device"));
    QCOMPARE(readFileBytes(path), old);
    QCOMPARE(QDir(small).entryList(QDir::Files | QDir::Hidden), QStringList{"hosts"});
    // Unmounts in this test; the private namespace would also vanish with the process.
    umount(QFile::encodeName(small).constData());
}

void TestTextFiles::bindMountedTarget() {
    if (!m_ownMounts)
        QSKIP("needs root to bind-mount a file in a private mount namespace");
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("real-hosts"));
    const QString target = dir.filePath(QStringLiteral("hosts"));
    writeFileBytes(source, "old contents that are longer\n");
    // The bind mount needs an existing file to mount onto.
    writeFileBytes(target, "");
    QVERIFY(mount(QFile::encodeName(source).constData(), QFile::encodeName(target).constData(),
                  nullptr, MS_BIND, nullptr) == 0);
    // A rename onto a mount point fails with EBUSY; the file is rewritten in place instead.
    QVERIFY(!replaceFileContents(target, "new\r\n"));
    QCOMPARE(readFileBytes(target), QByteArray("new\r\n"));
    // Both names show the new bytes because they are the same file.
    QCOMPARE(readFileBytes(source), QByteArray("new\r\n"));
    // Only the two files remain, so no temporary file was left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    umount(QFile::encodeName(target).constData());
}

// The source lies on a 64 KiB tmpfs and is bound onto a target outside it, so only the in-place
// rewrite can apply, and 512 KiB cannot fit there.
void TestTextFiles::bindMountedTargetOnFullDisk() {
    if (!m_ownMounts)
        QSKIP("needs root to mount in a private mount namespace");
    QTemporaryDir dir;
    const QString small = mountTmpfs(dir, "64k");
    QVERIFY(!small.isEmpty());
    const QString source = small + QStringLiteral("/real-hosts");
    const QString target = dir.filePath(QStringLiteral("hosts"));
    const QByteArray old(8 * 1024, 'o');
    writeFileBytes(source, old);
    writeFileBytes(target, "");
    QVERIFY(mount(QFile::encodeName(source).constData(), QFile::encodeName(target).constData(),
                  nullptr, MS_BIND, nullptr) == 0);
    std::optional<Error> e = replaceFileContents(target, QByteArray(512 * 1024, 'n'));
    QVERIFY(e);
    QCOMPARE(e->message, QStringLiteral("Nothing was changed; no room for the new content: No "
                                        "space left on device"));
    // The failed in-place rewrite leaves the source's 8 KiB as they were.
    QCOMPARE(readFileBytes(source), old);
    umount(QFile::encodeName(target).constData());
    // Unmounts the bind first and then the tmpfs that holds its source.
    umount(QFile::encodeName(small).constData());
}

// Copies share nothing that can be seen: edits to a never reach b, and edits to b never reach a.
void TestTextFiles::editsKeepCopiesIndependent() {
    TextLines a = TextLines::fromBytes("one\ntwo\nthree\n");
    TextLines b = a;
    a.replace(1, "TWO");
    a.append("four");
    // retain keeps the lines for which the predicate, given index and bytes, returns true.
    a.retain([](qsizetype, QByteArrayView line) { return line != "one"; });
    b.insert(0, "zero");
    QCOMPARE(a.toBytes(), QByteArray("TWO\nthree\nfour\n"));
    QCOMPARE(b.toBytes(), QByteArray("zero\none\ntwo\nthree\n"));
}

// Lines still lying in the file's bytes are saved from there in runs; whatever an edit moved,
// removed or re-ended is written as it now is.
void TestTextFiles::editedFileSavesEveryLineAsItIs_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("middle line removed")
        << QByteArray("a\nb\nc\n") << "remove b" << QByteArray("a\nc\n");
    QTest::newRow("line end changed")
        << QByteArray("a\nb\nc\n") << "CR LF after b" << QByteArray("a\nb\r\nc\n");
    QTest::newRow("line shortened")
        << QByteArray("a\nbb\nc") << "b for bb" << QByteArray("a\nb\nc");
    // The unended b gains the prevailing CR LF once c follows it, and c takes CR LF as well.
    QTest::newRow("unended last line no longer last")
        << QByteArray("a\r\nb") << "append c" << QByteArray("a\r\nb\r\nc\r\n");
    // The same case as in editsReadBackAsTheSameLines: once b is removed, the empty line after
    // "a\r" is written with CR LF.
    QTest::newRow("empty LF line after a removed line")
        << QByteArray("a\rb\n\n") << "remove b" << QByteArray("a\r\r\n");
}

void TestTextFiles::editedFileSavesEveryLineAsItIs() {
    QFETCH(QByteArray, file);
    QFETCH(QString, edit);
    QFETCH(QByteArray, saved);
    TextLines lines = TextLines::fromBytes(file);
    if (edit == QLatin1String("remove b"))
        lines.retain([](qsizetype, QByteArrayView line) { return line != "b"; });
    else if (edit == QLatin1String("CR LF after b"))
        lines.setLineEnd(1, LineEnd::CRLF);
    else if (edit == QLatin1String("b for bb"))
        QVERIFY(lines.replace(1, "b"));
    else
        QVERIFY(lines.append("c"));
    QCOMPARE(lines.toBytes(), saved);
    QList<QByteArrayView> pieces;
    // toPieces fills views that joined in order give the saved bytes, with up to 100 of them here.
    QVERIFY(lines.toPieces(&pieces, 100));
    QByteArray joined;
    for (QByteArrayView piece : pieces)
        joined.append(piece);
    QCOMPARE(joined, saved);
}

// A list whose lines were set one by one is many pieces: past the limit the caller copies;
// within it, more pieces than one system call takes, and empty ones, still make the file.
void TestTextFiles::savedFromPieces() {
    TextLines lines = TextLines::fromBytes("first\n");
    for (int i = 0; i < 3000; ++i)
        QVERIFY(lines.append(QByteArray::number(i)));
    QList<QByteArrayView> pieces{"untouched"};
    // A limit of 100 is too small: toPieces returns false and leaves the list as it was.
    QVERIFY(!lines.toPieces(&pieces, 100));
    QCOMPARE(pieces.size(), 1);
    QVERIFY(lines.toPieces(&pieces, 10000));
    // One piece for the unedited "first\n", and two for each appended line, its text and its end.
    // The earlier entry is replaced, since the file written below equals toBytes.
    QCOMPARE(pieces.size(), 1 + 2 * 3000);
    // Empty views at the start and at the end must not upset the write.
    pieces.insert(1, QByteArrayView());
    pieces.append(QByteArrayView());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hosts"));
    QVERIFY(!replaceFileContents(path, pieces));
    QCOMPARE(readFileBytes(path), lines.toBytes());
}

// The lines lie in the very array given, shared or not, so the text is never copied and a file
// read is written back as one piece; raw data (the editor's own text) is used where it lies.
void TestTextFiles::splitKeepsTheArrayItWasGiven() {
    QByteArray held = QByteArray("one\ntwo\n").repeated(3);
    TextLines shared = TextLines::fromBytes(held);
    // The first line points into held's own buffer, so no copy was made.
    QCOMPARE(shared.at(0).data(), held.constData());
    // Dropping held leaves the lines readable, because they still hold a reference to the array.
    held = QByteArray(); // the lines keep the array alive
    QCOMPARE(shared.at(5), "two");
    QList<QByteArrayView> pieces;
    // An unedited list from one array is a single piece, even with a limit of 10.
    QVERIFY(shared.toPieces(&pieces, 10));
    QCOMPARE(pieces.size(), 1);

    static const char raw[] = "a\nb";
    const TextLines inPlace = TextLines::fromBytes(QByteArray::fromRawData(raw, 3));
    // The lines point into the static array itself: "b" starts at raw + 2, after "a\n".
    QCOMPARE(inPlace.at(1).data(), raw + 2);
    // Length 3 leaves out the terminating NUL.
    QCOMPARE(inPlace.toBytes(), "a\nb");
}

// Files are split in steps of 64 bytes: lines of every length up to beyond two steps, empty
// ones among them, fall on every place of a step.
void TestTextFiles::longFileSplitsIntoItsLines_data() {
    QTest::addColumn<QByteArray>("end");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR LF") << QByteArray("\r\n");
}

void TestTextFiles::longFileSplitsIntoItsLines() {
    QFETCH(QByteArray, end);
    QList<QByteArray> expected;
    QByteArray file;
    for (int i = 0; i < 600; ++i) {
        // Line i has i*7 % 151 bytes, from 0 up to 150, which is beyond two 64-byte steps. For
        // example i = 0 gives an empty line and i = 22 gives 154 % 151 = 3 bytes.
        expected.append(QByteArray(i * 7 % 151, char('a' + i % 26)));
        file += expected.last() + end;
    }
    for (const bool lastEnded : {true, false}) {
        // The second pass drops the final line end, so the last line is unended. toBytes must give
        // back the input exactly either way.
        const QByteArray bytes = lastEnded ? file : file.chopped(end.size());
        const TextLines lines = TextLines::fromBytes(bytes);
        QCOMPARE(lines.size(), expected.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            QCOMPARE(lines.at(i).toByteArray(), expected[i]);
        QCOMPARE(lines.toBytes(), bytes);
    }
}

QTEST_GUILESS_MAIN(TestTextFiles)
#include "test_textfiles.moc"
