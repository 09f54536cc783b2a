/*
 * Saves a file so that it is either fully replaced or left as it was. replaceWith resolves
 * symbolic links with finalTarget, refuses anything that is not a regular file, settles an
 * interrupted earlier rewrite and clears stale temporaries. It then writes a temporary file beside
 * the target, copies the old metadata onto it, syncs it, renames it over the target and syncs the
 * folder. Files with several hard links, and renames refused with EBUSY or EXDEV, go to
 * rewriteInPlace, which needs the content as one array. The two replaceFileContents overloads
 * differ only in whether that array already exists.
 */
#include "SafeFile.h"

#include "FileMetadata.h"
#include "FileSystem.h"
#include "InPlaceRewrite.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr ErrorKind kCreate = ErrorKind::EFCreateError;
constexpr ErrorKind kWrite = ErrorKind::EWriteError;

// Follows symbolic links to the path of the file they end at, which need not exist yet.
// Returns 0 or errno (ELOOP for a cycle).
int finalTarget(QByteArray path, QByteArray* out) {
    // At most 40 links are followed; a longer chain or a cycle ends in ELOOP.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        // A missing final path is the target itself: the file will be created there. Any other
        // lstat error, such as a denied or missing folder, is returned.
        if (::lstat(path.constData(), &st) != 0) {
            if (errno != ENOENT)
                return errno;
            *out = path;
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            *out = path;
            return 0;
        }
        // readlink writes no terminating zero, so the array is cut to the n bytes it returned.
        QByteArray link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.constData(), link.data(), size_t(link.size()));
        if (n < 0)
            return errno;
        link.resize(n);
        // A relative link is taken from the folder that holds the link, not from the working
        // folder.
        path = link.startsWith('/') ? link : fsio::folderOf(path) + '/' + link;
    }
    return ELOOP;
}

// Folders get the system's EISDIR message, while devices, pipes and sockets get a fixed text; all
// are create errors.
Error notRegular(mode_t mode) {
    if (S_ISDIR(mode))
        return errorFromErrno(kCreate, EISDIR);
    return Error{kCreate, QStringLiteral("Not a regular file (a device, pipe or socket); "
                                         "nothing was written")};
}

} // namespace

std::optional<Error> recoverInterruptedSave(const QString& path) {
    QByteArray target;
    if (int err = finalTarget(QFile::encodeName(path), &target))
        return errorFromErrno(kCreate, err);
    return recoverInterruptedRewrite(target);
}

namespace {
// The pieces joined, for the rare rewrite in place, which needs the content whole.
QByteArray joined(const QList<QByteArrayView>& pieces) {
    qsizetype total = 0;
    for (QByteArrayView piece : pieces)
        total += piece.size();
    QByteArray content;
    content.reserve(total);
    for (QByteArrayView piece : pieces)
        content.append(piece);
    return content;
}

// The content is pieces; whole, when given, is the same bytes in one array.
std::optional<Error> replaceWith(const QString& path, const QList<QByteArrayView>& pieces,
                                 const QByteArray* whole, int newFileMode) {
    // Joining is deferred: content() copies the pieces into one array only on the two paths that
    // rewrite in place, so an ordinary save writes the pieces without that copy.
    auto content = [&] { return whole ? *whole : joined(pieces); };
    QByteArray target;
    if (int err = finalTarget(QFile::encodeName(path), &target))
        return errorFromErrno(kCreate, err);
    const QByteArray folder = fsio::folderOf(target);
    const QByteArray name = fsio::nameOf(target);

    struct stat old {};
    const bool exists = ::lstat(target.constData(), &old) == 0;
    // Any lstat failure other than "does not exist" stops the save before anything is written.
    if (!exists && errno != ENOENT)
        return errorFromErrno(kCreate, errno);
    if (exists && !S_ISREG(old.st_mode))
        return notRegular(old.st_mode);
    if (exists) {
        // An undo file left by an interrupted rewrite is settled first, so metadata and link count
        // are read from the settled file.
        if (std::optional<Error> e = recoverInterruptedRewrite(target))
            return e;
    }
    // Temporaries of this name left by a process that died are removed before a new one is
    // created.
    fsio::removeStaleTemporaries(folder, name);
    // Replacing a file with other names would split it from them.
    if (exists && old.st_nlink > 1)
        return rewriteInPlace(target, content());

    FileMetadata metadata;
    if (exists) {
        // Metadata is read before the temporary exists, so a failure here leaves nothing to clean
        // up.
        if (int err = readFileMetadata(target, old, &metadata))
            return Error{kCreate,
                         QStringLiteral("The file's permissions and attributes could not be "
                                        "read (%1); nothing was written")
                             .arg(systemMessage(err))};
    }

    QByteArray temporary;
    const int fd = fsio::createTemporary(folder, name, &temporary);
    if (fd < 0)
        return errorFromErrno(kCreate, -fd);
    // Closes and removes the temporary for each failure after it was created. err is passed in as
    // a value, so the close inside cannot overwrite the errno being reported.
    auto discard = [&](ErrorKind kind, int err) {
        ::close(fd);
        ::unlink(temporary.constData());
        return errorFromErrno(kind, err);
    };

    if (exists) {
        // The temporary takes the old file's owner, group, attributes and mode before any content
        // is written to it.
        if (int err = applyFileMetadata(fd, metadata)) {
            ::close(fd);
            ::unlink(temporary.constData());
            return Error{kWrite, QStringLiteral("The new file could not get the old file's "
                                                "owner, permissions or attributes (%1); "
                                                "nothing was written")
                                     .arg(systemMessage(err))};
        }
    } else {
        mode_t mode = mode_t(newFileMode);
        // A negative mode means 0666 less the umask. The umask can only be read by setting it, so
        // it is set to 0 and restored at once. With umask 022 the mode is 0666 & ~022 = 0644. An
        // explicit mode goes to fchmod without the mask.
        if (newFileMode < 0) {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        if (::fchmod(fd, mode) != 0)
            return discard(kWrite, errno);
    }
    // When whole is given it is written as one array; otherwise the pieces are written in order.
    if (int err = whole ? fsio::writeAll(fd, *whole, 0) : fsio::writeAll(fd, pieces, 0))
        return discard(kWrite, err);
    if (int err = fsio::fsyncFd(fd))
        return discard(kWrite, err);
    // close can report a write error that surfaced late, so its failure also discards the
    // temporary.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temporary.constData());
        return errorFromErrno(kWrite, err);
    }

    // rename swaps the target atomically, so readers see either the old file or the new one, never
    // a mix.
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int err = errno;
        ::unlink(temporary.constData());
        // Only an existing target falls back to rewriting in place; for a new file these errors
        // are reported as write errors.
        if (exists && (err == EBUSY || err == EXDEV))
            return rewriteInPlace(target, content());
        return errorFromErrno(kWrite, err);
    }
    // At this point the new content is already in place, so a failed folder sync is reported with
    // a message saying the file was replaced.
    if (int err = fsio::syncFolder(folder))
        return Error{kWrite, QStringLiteral("The file was replaced, but its folder could not be "
                                            "flushed to disk (%1)")
                                 .arg(systemMessage(err))};
    return std::nullopt;
}
} // namespace

std::optional<Error> replaceFileContents(const QString& path, const QByteArray& content,
                                         int newFileMode) {
    // The same array is passed both as the only piece and as whole, so a rewrite in place uses it
    // without copying it.
    return replaceWith(path, {QByteArrayView(content)}, &content, newFileMode);
}

std::optional<Error> replaceFileContents(const QString& path, const QList<QByteArrayView>& pieces,
                                         int newFileMode) {
    return replaceWith(path, pieces, nullptr, newFileMode);
}

void syncFolder(const QString& folder) {
    // The sync's result is dropped.
    fsio::syncFolder(QFile::encodeName(folder));
}
