/*
 * Keeps copies of the system's standard hosts file in the backups folder. CreateBackup writes the
 * file's bytes to a randomly named staging file synced to disk, then moves it onto the next free
 * numbered name without replacing anything, choosing again when the name was taken meanwhile.
 * ApplyBackup and DeleteBackup act only on entries whose path resolves to folder() + name +
 * ".txt"; failures go to the context's failure report, successes to its status bar.
 */
#include "Backups.h"

#include "BackupNames.h"
#include "platform/FileSystem.h"
#include "services/AppContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kCreateOperation = QStringLiteral("P_CreateBackup");

// A name is taken by anything already there, a dangling link included.
bool isTaken(const QString& path) {
    struct stat st {};
    // lstat does not follow links, so a dangling link counts as taken; any lstat failure, not only
    // a missing name, reads as free.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Renames from to to unless to exists, atomically where the file system allows it.
// Returns 0 or the errno of the failure (EEXIST when to is taken).
int moveWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL, ENOSYS and EOPNOTSUPP mean the flag is not supported here; any other errno, EEXIST
    // from a taken name included, is final.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // No RENAME_NOREPLACE here: a hard link refuses an existing name just as well.
    if (::link(src.constData(), dst.constData()) == 0) {
        ::unlink(src.constData());
        return 0;
    }
    // EPERM and EOPNOTSUPP mean the file system has no hard links; EEXIST and the rest are
    // returned as they are.
    if (errno != EPERM && errno != EOPNOTSUPP)
        return errno;
    // Nor hard links: the best left is to look first.
    if (isTaken(to))
        return EEXIST;
    return ::rename(src.constData(), dst.constData()) == 0 ? 0 : errno;
}

// Writes content to a new file of a random name in folder (never an existing name, never
// through a link), synced to disk, with the usual permission bits.
std::optional<Error> writeStaging(const QString& folder, const QString& fileName,
                                  const QByteArray& content, QString* staging) {
    QByteArray path;
    const int fd = fsio::createTemporary(QFile::encodeName(QDir::cleanPath(folder)),
                                         QFile::encodeName(fileName), &path);
    if (fd < 0)
        return errorFromErrno(ErrorKind::EFCreateError, -fd);
    // umask can only be read by setting it, so it is put straight back; with a mask of 022 the
    // file gets 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    int err = ::fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
    if (!err)
        err = fsio::writeAll(fd, content, 0);
    // Synced before the move, so the final name never shows a file whose content is not yet on
    // disk.
    if (!err)
        err = fsio::fsyncFd(fd);
    if (::close(fd) != 0 && !err)
        err = errno;
    // On any failure the staging file is removed and staging is left unset.
    if (err) {
        ::unlink(path.constData());
        return errorFromErrno(ErrorKind::EWriteError, err);
    }
    *staging = QFile::decodeName(path);
    return std::nullopt;
}

void listFolder(const QString& folder, QList<BackupEntry>& out) {
    const QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.txt")},
                          QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::Unsorted);
    // Each entry keeps the path it was found at, so a file in a subfolder lists under its bare
    // name but later fails isOwnFile.
    for (const QFileInfo& file : files)
        out.append({bareBackupName(file.fileName()), file.filePath()});
    // Linked folders are not followed, so a link back up the tree cannot loop.
    const QFileInfoList folders = dir.entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Unsorted);
    for (const QFileInfo& sub : folders)
        listFolder(sub.filePath(), out);
}

} // namespace

QString Backups::folder() const {
    return m_ctx.binPath(QStringLiteral("backups/"));
}

QString Backups::pathOf(const QString& name) const {
    return folder() + name + QStringLiteral(".txt");
}

// With hosts.txt and hosts(2).txt taken this returns hosts(3).txt; with only hosts(1).txt present
// the first test fails and the loop returns hosts(2).txt.
std::optional<QString> Backups::nextFileName(const QString& name) const {
    const QString dir = folder();
    // A hand-made Name(1).txt counts as the first backup of the name.
    if (!isTaken(dir + backupFileName(name, 1)) && !isTaken(dir + name + QStringLiteral("(1).txt")))
        return backupFileName(name, 1);
    for (int n = 2; n <= kMaxBackupNumber; ++n) {
        if (!isTaken(dir + backupFileName(name, n)))
            return backupFileName(name, n);
    }
    return std::nullopt;
}

bool Backups::fail(bool report, const Error& error) {
    if (report)
        m_ctx.reportFailure(kCreateOperation, error);
    return false;
}

bool Backups::CreateBackup(const QString& name, bool report) {
    // Checked before any file access, so a name such as "../x" is reported as EINVAL without
    // touching the folder.
    if (!isSafeBackupName(name))
        return fail(report, errorFromErrno(ErrorKind::EFCreateError, EINVAL));

    Error error;
    // The source is the platform's standard hosts path, turned back into bytes from its lines.
    const std::optional<TextLines> hosts = readTextFile(m_ctx.platform().standardHostsPath, &error);
    if (!hosts)
        return fail(report, error);
    const QByteArray content = hosts->toBytes();

    const QString dir = folder();
    QDir().mkpath(dir);
    fsio::removeStaleTemporaries(QFile::encodeName(QDir::cleanPath(dir)), QByteArray());
    // Another program may take the chosen name between the choice and the move: then choose
    // again. Each round finds one more name taken, so this ends.
    for (int round = 0; round <= kMaxBackupNumber; ++round) {
        const std::optional<QString> fileName = nextFileName(name);
        if (!fileName)
            break;
        QString staging;
        if (std::optional<Error> e = writeStaging(dir, *fileName, content, &staging))
            return fail(report, *e);
        const int err = moveWithoutReplacing(staging, dir + *fileName);
        // The name was taken after nextFileName chose it: the staging copy is dropped and the next
        // round picks the following free number.
        if (err == EEXIST) {
            QFile::remove(staging);
            continue;
        }
        if (err != 0) {
            QFile::remove(staging);
            return fail(report, errorFromErrno(ErrorKind::EWriteError, err));
        }
        // Makes the rename itself durable; on failure the backup file stays in place although
        // false is returned.
        if (const int syncErr = fsio::syncFolder(QFile::encodeName(QDir::cleanPath(dir))))
            return fail(report, Error{ErrorKind::EWriteError,
                                      QStringLiteral("The backup was written, but its folder "
                                                     "could not be flushed to disk (%1)")
                                          .arg(systemMessage(syncErr)),
                                      syncErr});
        if (report)
            m_ctx.UpdateStatus(m_ctx.LoadTranslation(QStringLiteral("Backup")) +
                                   QStringLiteral(" \"") + name + QStringLiteral("\" ") +
                                   asciiLower(m_ctx.LoadTranslation(QStringLiteral("Created"))),
                               StatusIcon::Add, Priority::Result);
        return true;
    }
    // Reached when every number up to kMaxBackupNumber is taken or every round lost its name to
    // another program.
    return fail(report, errorFromErrno(ErrorKind::EFCreateError, EEXIST));
}

void Backups::AutoBackupAtStart(const QDate& today) {
    // Report is false, so the start-up backup shows neither outcome and its result is dropped.
    if (m_ctx.optionIsTrue(Option::AutoBackup))
        CreateBackup(startupBackupName(today), false);
}

QList<BackupEntry> Backups::LoadBackups() const {
    QList<BackupEntry> entries;
    listFolder(folder(), entries);
    return entries;
}

bool Backups::isOwnFile(const BackupEntry& entry) const {
    if (entry.path.isEmpty())
        return isSafeBackupName(entry.name);
    // Both paths are made absolute and cleaned, not resolved through links, so "backups/./x.txt"
    // matches while "backups/sub/x.txt" does not.
    return QDir::cleanPath(QFileInfo(entry.path).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(pathOf(entry.name)).absoluteFilePath());
}

bool Backups::ApplyBackup(const BackupEntry& entry, TextLines& hostsLines) {
    // Preset so that an entry rejected by isOwnFile is reported as a missing file.
    Error error = errorFromErrno(ErrorKind::EFOpenError, ENOENT);
    std::optional<TextLines> lines;
    if (isOwnFile(entry))
        lines = readTextFile(pathOf(entry.name), &error);
    if (!lines) {
        m_ctx.reportFailure(QStringLiteral("BTN_ApplyBackup"), error);
        return false;
    }
    hostsLines = std::move(*lines);
    m_ctx.UpdateStatus(m_ctx.LoadTranslation(QStringLiteral("HostsFileReplaced")) +
                           QStringLiteral(" \"") + entry.name + QLatin1Char('"'),
                       StatusIcon::File, Priority::Result);
    return true;
}

void Backups::DeleteBackup(const BackupEntry& entry) {
    if (!isOwnFile(entry))
        return;
    const QString path = pathOf(entry.name);
    // isTaken uses lstat, so a dangling link at the path still passes this test.
    if (!isTaken(path))
        return;
    // unlink removes a link itself, not the file it points to.
    if (::unlink(QFile::encodeName(path).constData()) != 0) {
        m_ctx.reportFailure(QStringLiteral("BTN_DeleteBackup"),
                            errorFromErrno(ErrorKind::EOSError, errno));
        return;
    }
    m_ctx.UpdateStatus(m_ctx.LoadTranslation(QStringLiteral("Backup")) + QStringLiteral(" \"") +
                           entry.name + QStringLiteral("\" ") +
                           asciiLower(m_ctx.LoadTranslation(QStringLiteral("Deleted"))),
                       StatusIcon::None, Priority::Result);
}
