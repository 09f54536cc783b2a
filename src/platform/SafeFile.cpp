#include "SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr ErrorKind kCreate = ErrorKind::EFCreateError;
constexpr ErrorKind kWrite = ErrorKind::EWriteError;

bool writeAll(int fd, const QByteArray& content, off_t offset) {
    const char* p = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        ssize_t n = ::pwrite(fd, p, size_t(left), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
        offset += n;
    }
    return true;
}

void syncFolder(const QByteArray& folder) {
    int dfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// Rewrites an existing file in place. Space is reserved first, so a full disk is met before
// the old content is touched.
std::optional<Error> rewriteInPlace(const QByteArray& target, const QByteArray& content) {
    int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errorFromErrno(kCreate, errno);
    auto fail = [fd](int err) {
        ::close(fd);
        return errorFromErrno(kWrite, err);
    };
    if (!content.isEmpty()) {
        int rc = ::posix_fallocate(fd, 0, off_t(content.size()));
        if (rc != 0 && rc != EOPNOTSUPP && rc != EINVAL)
            return fail(rc);
    }
    if (!writeAll(fd, content, 0) || ::ftruncate(fd, off_t(content.size())) != 0 ||
        ::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0)
        return errorFromErrno(kWrite, errno);
    return std::nullopt;
}

} // namespace

std::optional<Error> replaceFileContents(const QString& path, const QByteArray& content,
                                         int newFileMode) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());

    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return errorFromErrno(kCreate, EISDIR);

    QByteArray tmpl = folder + "/." + QFile::encodeName(QFileInfo(path).fileName()) + ".XXXXXX";
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        if (exists && (err == EACCES || err == EPERM || err == EROFS || err == ENOSPC))
            return rewriteInPlace(target, content);
        return errorFromErrno(kCreate, err);
    }

    auto discard = [&](ErrorKind kind, int err) {
        ::close(fd);
        ::unlink(tmpl.constData());
        return errorFromErrno(kind, err);
    };

    if (exists) {
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return discard(kWrite, errno);
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM)
            return discard(kWrite, errno);
    } else {
        mode_t mode = mode_t(newFileMode);
        if (newFileMode < 0) {
            mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        if (::fchmod(fd, mode) != 0)
            return discard(kWrite, errno);
    }
    if (!writeAll(fd, content, 0))
        return discard(kWrite, errno);
    if (::fsync(fd) != 0)
        return discard(kWrite, errno);
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmpl.constData());
        return errorFromErrno(kWrite, err);
    }

    if (::rename(tmpl.constData(), target.constData()) != 0) {
        int err = errno;
        ::unlink(tmpl.constData());
        if (exists && (err == EBUSY || err == EXDEV || err == EPERM))
            return rewriteInPlace(target, content);
        return errorFromErrno(kWrite, err);
    }
    syncFolder(folder);
    return std::nullopt;
}

void syncFolder(const QString& folder) {
    syncFolder(QFile::encodeName(folder));
}
