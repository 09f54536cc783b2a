/*
 * Rewrites a file's content in place, keeping its inode, with an undo file beside it so that an
 * interrupted rewrite can be rolled back. rewriteInPlace locks the target and reads the old bytes.
 * It stores them in the undo file with the new content's SHA-256, then overwrites the file and
 * reads it back. It removes the undo file on success, or after putting the old bytes back.
 * recoverInterruptedRewrite, run later, takes the same lock and uses the checksum to tell a
 * finished rewrite from a broken one. Both return nothing on success and an Error otherwise.
 */
#include "InPlaceRewrite.h"

#include "FileSystem.h"

#include <QCryptographicHash>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr ErrorKind kCreate = ErrorKind::EFCreateError;
constexpr ErrorKind kWrite = ErrorKind::EWriteError;
// The header is this magic, 64 hex characters of checksum and a newline, so the old bytes start at
// its size + 65.
const QByteArray kUndoMagic = "tarnwick-undo 1 ";

QByteArray undoPathOf(const QByteArray& target) {
    // folder/name gives folder/.name plus the undo suffix, in the same folder as the target.
    return fsio::folderOf(target) + "/." + fsio::nameOf(target) + ".tarnwick-undo";
}

QByteArray checksum(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// An exclusive advisory lock, held until fd is closed: two copies of the program never
// rewrite or recover the same file at once. File systems without locks go on unlocked.
int lockFile(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
        return errno == ENOLCK || errno == EOPNOTSUPP ? 0 : errno;
    }
    return 0;
}

// Writes the undo file: the magic, the new content's checksum, a newline and the old bytes;
// complete under its final name or not there at all. Returns 0 or errno.
int writeUndo(const QByteArray& target, const QByteArray& oldBytes, const QByteArray& newBytes) {
    const QByteArray folder = fsio::folderOf(target);
    QByteArray temporary;
    // The temporary is made in the target's folder so that rename can move it onto the undo path
    // in one step.
    const int fd = fsio::createTemporary(folder, fsio::nameOf(target), &temporary);
    if (fd < 0)
        return -fd;
    int err = fsio::writeAll(fd, kUndoMagic + checksum(newBytes) + '\n', 0);
    if (!err)
        err = fsio::writeAll(fd, oldBytes, off_t(kUndoMagic.size() + 65));
    if (!err)
        err = fsio::fsyncFd(fd);
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && ::rename(temporary.constData(), undoPathOf(target).constData()) != 0)
        err = errno;
    if (err) {
        ::unlink(temporary.constData());
        return err;
    }
    // Syncs the folder so that the renamed undo file is on disk before the target is touched.
    return fsio::syncFolder(folder);
}

void removeUndo(const QByteArray& target) {
    // The folder is synced only when an undo file was actually removed.
    if (::unlink(undoPathOf(target).constData()) == 0)
        fsio::syncFolder(fsio::folderOf(target));
}

// Puts bytes into the file as its whole content. Returns 0 or errno.
int putContent(int fd, const QByteArray& bytes) {
    if (int err = fsio::writeAll(fd, bytes, 0))
        return err;
    // Truncating drops the tail when the new content is shorter: 100 old bytes and 60 new leave
    // 60.
    while (::ftruncate(fd, off_t(bytes.size())) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return fsio::fsyncFd(fd);
}

Error failure(const QString& what, int err) {
    return Error{kWrite, what + QStringLiteral(": ") + systemMessage(err)};
}

} // namespace

std::optional<Error> rewriteInPlace(const QByteArray& target, const QByteArray& content) {
    // Read and write: reading keeps the old bytes, and the file systems whose fallocate is
    // emulated need both.
    const int fd = ::open(target.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errorFromErrno(kCreate, errno);
    // Closes fd on every return below, which also drops the lock.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errorFromErrno(kCreate, errno);
    if (!S_ISREG(st.st_mode))
        return Error{kCreate, QStringLiteral("Not a regular file")};
    if (int err = lockFile(fd))
        return failure(QStringLiteral("Nothing was changed; the file could not be locked"), err);

    QByteArray oldBytes;
    if (int err = fsio::readAll(fd, &oldBytes))
        return failure(QStringLiteral("Nothing was changed; the old content could not be read"),
                       err);
    // Equal content means there is nothing to write and no undo file is made.
    if (oldBytes == content)
        return std::nullopt;
    if (int err = writeUndo(target, oldBytes, content))
        return failure(QStringLiteral("Nothing was changed; the old content could not be kept "
                                      "beside the file"),
                       err);

    // Reserving the space first makes a full disk fail before any old byte is overwritten; file
    // systems without fallocate go on with no reservation.
    if (content.size() > oldBytes.size() &&
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(content.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
        const int err = errno;
        // Nothing has been written to the target yet, so the undo file is no longer needed.
        removeUndo(target);
        return failure(QStringLiteral("Nothing was changed; no room for the new content"), err);
    }

    int err = putContent(fd, content);
    QByteArray readBack;
    // The content is read back and compared, and a mismatch counts as EIO.
    if (!err && (err = fsio::readAll(fd, &readBack)) == 0 && readBack != content)
        err = EIO;
    if (!err) {
        removeUndo(target);
        return std::nullopt;
    }
    const QString what = systemMessage(err);
    // If putting the old bytes back fails, the undo file stays for recoverInterruptedRewrite.
    if (int restoreErr = putContent(fd, oldBytes))
        return Error{
            kWrite,
            QStringLiteral("Writing the new content failed (%1), and putting the old "
                           "content back failed too (%2); the old content is kept in %3")
                .arg(what, systemMessage(restoreErr), QString::fromLocal8Bit(undoPathOf(target)))};
    removeUndo(target);
    return Error{kWrite, QStringLiteral("%1; the old content was put back unchanged").arg(what)};
}

std::optional<Error> recoverInterruptedRewrite(const QByteArray& target) {
    const QByteArray undoPath = undoPathOf(target);
    // No undo file means no interrupted rewrite, so the target is never opened.
    if (::access(undoPath.constData(), F_OK) != 0)
        return std::nullopt;
    const int fd = ::open(target.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errorFromErrno(kCreate, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (int err = lockFile(fd))
        return errorFromErrno(kWrite, err);
    // Under the lock: a rewrite that was still running has finished by now.
    const int undoFd = ::open(undoPath.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (undoFd < 0)
        return errno == ENOENT ? std::nullopt : std::optional(errorFromErrno(kCreate, errno));
    QByteArray undo;
    const int readErr = fsio::readAll(undoFd, &undo);
    ::close(undoFd);
    if (readErr)
        return errorFromErrno(ErrorKind::EReadError, readErr);
    const qsizetype headerSize = kUndoMagic.size() + 65;
    // An undo file shorter than the header, or without the newline at the header's end, was not
    // written whole by writeUndo.
    if (!undo.startsWith(kUndoMagic) || undo.size() < headerSize || undo[headerSize - 1] != '\n')
        return Error{
            kWrite,
            QStringLiteral("Unreadable undo file %1").arg(QString::fromLocal8Bit(undoPath))};
    const QByteArray newChecksum = undo.mid(kUndoMagic.size(), 64);
    QByteArray current;
    if (int err = fsio::readAll(fd, &current))
        return errorFromErrno(ErrorKind::EReadError, err);
    // A matching checksum means the new content was written whole, so only the undo file goes.
    // Otherwise the old bytes are put back, unless they are already there.
    if (checksum(current) != newChecksum) {
        const QByteArray oldBytes = undo.mid(headerSize);
        if (current != oldBytes) {
            if (int err = putContent(fd, oldBytes))
                return failure(QStringLiteral("An interrupted save could not be undone"), err);
        }
    }
    removeUndo(target);
    return std::nullopt;
}
