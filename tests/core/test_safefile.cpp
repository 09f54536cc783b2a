// Replacing a file keeps what it is: its links, its permissions, ACLs and attributes; and
// anything that is not a regular file is never replaced.
#include "TestSupport.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <cerrno>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {
// Turns a path into the local 8-bit encoding that the POSIX calls below take.
QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// The output of a command, or a null array when it failed.
QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    // Waits at most 10 seconds; a timeout, a crash or a non-zero exit code all count as failure.
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QByteArray();
    QByteArray out = p.readAllStandardOutput();
    // A command that succeeds but prints nothing still yields an empty, non-null array, so callers
    // can tell success from failure with isNull alone.
    return out.isNull() ? QByteArray("") : out;
}

// Lists every entry, hidden ones included, sorted by name, so a test can compare the whole folder
// and see any temporary file left beside the target.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Uses lstat, so a symbolic link is described itself rather than its target; on failure the zeroed
// struct comes back.
struct stat statOf(const QString& path) {
    struct stat st {};
    lstat(native(path).constData(), &st);
    return st;
}
} // namespace

// Each slot sets up files in a fresh temporary folder, replaces the contents with
// replaceFileContents, whose empty result means success, and then checks what survived.
class TestSafeFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void symbolicLinkReplacesItsTarget_data();
    void symbolicLinkReplacesItsTarget();
    void hardLinksStayOneFile();
    void notRegularFilesRefused_data();
    void notRegularFilesRefused();
    void aclsAndAttributesKept_data();
    void aclsAndAttributesKept();
    void staleTemporaryFilesRemoved();
    void inPlaceWithoutFallocate();
};

// Each row names the link and what it points to; the target "second" and a target ending in
// new-hosts make the test body build a chain of links or a dangling link instead.
void TestSafeFile::symbolicLinkReplacesItsTarget_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("target");
    QTest::newRow("relative link") << "hosts"
                                   << "real/hosts";
    QTest::newRow("link to a link") << "hosts"
                                    << "second";
    QTest::newRow("dangling link: the target is created") << "hosts"
                                                          << "real/new-hosts";
}

void TestSafeFile::symbolicLinkReplacesItsTarget() {
    QFETCH(QString, link);
    QFETCH(QString, target);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("real"));
    const QString real = dir.filePath(QStringLiteral("real/hosts"));
    writeFileBytes(real, "old\n");
    // For the chain, "second" points at real/hosts and, further down, hosts points at "second", so
    // two links are followed to reach the file.
    if (target == QLatin1String("second")) {
        QVERIFY(symlink("real/hosts", native(dir.filePath(target)).constData()) == 0);
    } else if (target.endsWith(QLatin1String("new-hosts"))) {
        // Removing the file and linking hosts by absolute path to real/new-hosts leaves a link to
        // nothing; the save must create the target rather than replace the link.
        QFile::remove(real);
        QVERIFY(symlink(native(dir.filePath(target)).constData(),
                        native(dir.filePath(link)).constData()) == 0);
    }
    // Only the plain relative row creates its link here; a dangling link still counts as a
    // symbolic link, so this check skips it.
    if (!QFileInfo(dir.filePath(link)).isSymLink())
        QVERIFY(symlink(native(target).constData(), native(dir.filePath(link)).constData()) == 0);

    QVERIFY(!replaceFileContents(dir.filePath(link), "new\n"));
    // The link itself must survive as a link, not be turned into a regular file holding the new
    // bytes.
    QVERIFY(QFileInfo(dir.filePath(link)).isSymLink());
    QCOMPARE(readFileBytes(dir.filePath(link)), QByteArray("new\n"));
    // Resolving every link must end inside real/, which shows the bytes went to the target and not
    // to a new file put in place of hosts.
    const QString finalFile = QFileInfo(dir.filePath(link)).canonicalFilePath();
    QVERIFY(finalFile.startsWith(QDir(dir.path()).canonicalPath() + QStringLiteral("/real/")));
    QCOMPARE(readFileBytes(finalFile), QByteArray("new\n"));
}

void TestSafeFile::hardLinksStayOneFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hosts"));
    const QString other = dir.filePath(QStringLiteral("hosts.link"));
    writeFileBytes(path, "old\n");
    QVERIFY(link(native(path).constData(), native(other).constData()) == 0);
    // An unchanged inode and link count show the file was rewritten in place; a new file renamed
    // over it would split the two names.
    const ino_t inode = statOf(path).st_ino;
    QVERIFY(!replaceFileContents(path, "new, longer content\n"));
    QCOMPARE(statOf(path).st_ino, inode);
    QCOMPARE(statOf(path).st_nlink, nlink_t(2));
    QCOMPARE(readFileBytes(other), QByteArray("new, longer content\n"));
    // A shorter second write checks that the old tail is cut off: "x\n" must not be followed by
    // the rest of the longer content.
    QVERIFY(!replaceFileContents(path, "x\n"));
    QCOMPARE(readFileBytes(other), QByteArray("x\n"));
    // No temporary or backup file may remain beside the two names.
    QCOMPARE(entries(dir.path()), (QStringList{"hosts", "hosts.link"}));
}

void TestSafeFile::notRegularFilesRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << "fifo";
    QTest::newRow("socket") << "socket";
    QTest::newRow("character device") << "device";
    QTest::newRow("link to a device") << "link-to-device";
    QTest::newRow("folder") << "folder";
}

void TestSafeFile::notRegularFilesRefused() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("target"));
    const QByteArray p = native(path);
    // File type bits that the path must still have after the refused save.
    mode_t type = 0;
    if (kind == QLatin1String("fifo")) {
        QVERIFY(mkfifo(p.constData(), 0644) == 0);
        type = S_IFIFO;
    } else if (kind == QLatin1String("socket")) {
        // Binding a Unix socket to the path creates the socket node; closing the descriptor leaves
        // that node in the folder.
        const int s = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, p.constData(), sizeof address.sun_path);
        QVERIFY(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
        close(s);
        type = S_IFSOCK;
    } else if (kind == QLatin1String("device")) {
        // Creating a character device needs privilege; without it the row is skipped rather than
        // failed.
        if (mknod(p.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root");
        type = S_IFCHR;
    } else if (kind == QLatin1String("link-to-device")) {
        // Exporting to /dev/null must leave /dev/null as it is.
        QVERIFY(symlink("/dev/null", p.constData()) == 0);
        type = S_IFLNK;
    } else {
        QVERIFY(QDir().mkpath(path));
        type = S_IFDIR;
    }
    // For the link row the link's target is examined, since lstat on path would describe only the
    // link and miss any change to the device.
    const struct stat before = statOf(kind == QLatin1String("link-to-device") ? "/dev/null" : path);
    const std::optional<Error> e = replaceFileContents(path, "new\n");
    QVERIFY(e);
    // Every kind is refused with the same error kind.
    QCOMPARE(e->kind, ErrorKind::EFCreateError);
    QCOMPARE(statOf(path).st_mode & S_IFMT, type);
    const struct stat after = statOf(kind == QLatin1String("link-to-device") ? "/dev/null" : path);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    // The refusal must leave no temporary file behind.
    QCOMPARE(entries(dir.path()), QStringList{"target"});
}

void TestSafeFile::aclsAndAttributesKept_data() {
    QTest::addColumn<QString>("acl");        // setfacl -m on the file
    QTest::addColumn<QString>("defaultAcl"); // setfacl -d -m on the folder
    QTest::newRow("user entry on a 0640 file") << "u:nobody:r--"
                                               << "";
    QTest::newRow("no ACL, folder with a default ACL") << ""
                                                       << "u:nobody:rwx";
    QTest::newRow("both") << "u:nobody:r--,g:adm:r--"
                          << "u:daemon:rw-";
}

void TestSafeFile::aclsAndAttributesKept() {
    QFETCH(QString, acl);
    QFETCH(QString, defaultAcl);
    // run returns null when setfacl cannot be started or fails, so a missing tool skips the test.
    if (run(QStringLiteral("setfacl"), {QStringLiteral("--version")}).isNull())
        QSKIP("setfacl (package acl) is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hosts"));
    writeFileBytes(path, "old\n");
    QVERIFY(chmod(native(path).constData(), 0640) == 0);
    // Only root can hand the file to another owner and group; otherwise the owner checks below
    // compare the caller's own ids.
    if (geteuid() == 0)
        QVERIFY(chown(native(path).constData(), 65534, 4) == 0);
    if (!acl.isEmpty())
        QVERIFY(!run(QStringLiteral("setfacl"), {QStringLiteral("-m"), acl, path}).isNull());
    if (!defaultAcl.isEmpty())
        QVERIFY(!run(QStringLiteral("setfacl"),
                     {QStringLiteral("-d"), QStringLiteral("-m"), defaultAcl, dir.path()})
                     .isNull());
    // The value holds a control byte, so the comparison covers attribute values that are not plain
    // text.
    const QByteArray value = "kept \x01 as bytes";
    if (lsetxattr(native(path).constData(), "user.tarnwick.test", value.constData(),
                  size_t(value.size()), 0) != 0)
        QSKIP("this file system keeps no user attributes");

    // With -c getfacl drops the header naming the file and with -p keeps absolute paths, so output
    // before and after compares directly.
    const auto aclOf = [](const QString& file) {
        return run(QStringLiteral("getfacl"), {QStringLiteral("-cp"), file});
    };
    const QByteArray aclBefore = aclOf(path);
    // Dumps every attribute of any namespace, hex-encoded, so the control byte compares exactly.
    const QByteArray attributesBefore =
        run(QStringLiteral("getfattr"), {QStringLiteral("-dm-"), QStringLiteral("-ehex"), path});
    const struct stat before = statOf(path);

    QVERIFY(!replaceFileContents(path, "new\n"));
    QCOMPARE(readFileBytes(path), QByteArray("new\n"));
    QCOMPARE(aclOf(path), aclBefore);
    // Shows getfacl succeeded; two failed runs would both be null and compare equal.
    QVERIFY(!aclBefore.isEmpty());
    QCOMPARE(
        run(QStringLiteral("getfattr"), {QStringLiteral("-dm-"), QStringLiteral("-ehex"), path}),
        attributesBefore);
    const struct stat after = statOf(path);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    // A new inode shows the content went to a new file renamed over the old one, so the ACL and
    // attributes were carried over rather than simply left in place.
    QVERIFY(statOf(path).st_ino != before.st_ino); // replaced, not rewritten
}

void TestSafeFile::staleTemporaryFilesRemoved() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hosts"));
    writeFileBytes(path, "old\n");
    // A process that has ended left its temporary file behind.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    const QString dead = QStringLiteral(".hosts.tarnwick-%1-abcdefghij").arg(child);
    // Pid 1 always runs, so this file belongs to a live process and must stay.
    const QString running = QStringLiteral(".hosts.tarnwick-1-abcdefghij"); // init runs
    // Besides those two, one name lacks the pattern and one belongs to another file despite the
    // dead pid; only the dead process's file for hosts should go.
    for (const QString& name : {dead, running, QStringLiteral(".hosts.other"),
                                QStringLiteral(".options.ini.tarnwick-%1-x").arg(child)})
        writeFileBytes(dir.filePath(name), "left over");
    QVERIFY(!replaceFileContents(path, "new\n"));
    // QDir::Name sorts the dot names first; the dead process's file is the only one missing from
    // the expected list.
    QCOMPARE(entries(dir.path()),
             (QStringList{".hosts.other", running,
                          QStringLiteral(".options.ini.tarnwick-%1-x").arg(child), "hosts"}));
}

void TestSafeFile::inPlaceWithoutFallocate() {
    // ramfs has no fallocate: the in-place rewrite goes on without a reservation.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ramfs"));
    // A private mount namespace, the folder and the mount must each succeed, or the test is
    // skipped.
    if (!privateMountNamespace() || !QDir().mkpath(folder) ||
        mount("tarnwick-test", native(folder).constData(), "ramfs", 0, nullptr) != 0)
        QSKIP("mounting ramfs needs root");
    const QString path = folder + QStringLiteral("/hosts");
    writeFileBytes(path, "old\n");
    // The second link makes the save rewrite the file in place instead of renaming a new one over
    // it.
    QVERIFY(link(native(path).constData(), native(folder + QStringLiteral("/other")).constData()) ==
            0);
    // 100000 bytes grows the file far beyond its 4 old bytes, so the rewrite must extend it.
    QVERIFY(!replaceFileContents(path, QByteArray(100000, 'n')));
    QCOMPARE(readFileBytes(folder + QStringLiteral("/other")), QByteArray(100000, 'n'));
    QCOMPARE(entries(folder), (QStringList{"hosts", "other"}));
    // Unmounting drops the ramfs and its files before the temporary folder is removed.
    umount(native(folder).constData());
}

QTEST_GUILESS_MAIN(TestSafeFile)
#include "test_safefile.moc"
