/*
 * System-call helpers for writing a file whole, either in place or beside its original. writeAll
 * and readAll loop until the whole content has moved. createTemporary makes a uniquely named
 * sibling file whose name carries the creating process id, and removeStaleTemporaries later
 * deletes such files once that process is gone. folderOf and nameOf split paths for these calls.
 */
#include "FileSystem.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace fsio {

namespace {
const QByteArray kTag = ".tarnwick-";

QByteArray temporaryPrefix(const QByteArray& name) {
    // Example: name hosts gives a dot, then hosts, then kTag; createTemporary then appends the pid
    // and random characters.
    return '.' + name + kTag;
}
} // namespace

int writeAll(int fd, const QList<QByteArrayView>& pieces, off_t offset) {
    qsizetype next = 0; // the first piece not yet written whole
    qsizetype done = 0; // bytes of that piece already written
    // Moves past pieces already written whole, empty ones included, so a batch never starts on a
    // zero-length piece.
    auto skipWritten = [&] {
        while (next < pieces.size() && pieces.at(next).size() == done) {
            ++next;
            done = 0;
        }
    };
    skipWritten();
    while (next < pieces.size()) {
        // Each call sends at most IOV_MAX pieces, and the outer loop sends the rest.
        iovec batch[IOV_MAX];
        int count = 0;
        for (qsizetype i = next; i < pieces.size() && count < IOV_MAX; ++i, ++count) {
            // The first piece in the batch may already be partly written, so it starts done bytes
            // in.
            const qsizetype from = i == next ? done : 0;
            batch[count].iov_base = const_cast<char*>(pieces.at(i).data() + from);
            batch[count].iov_len = size_t(pieces.at(i).size() - from);
        }
        const ssize_t n = ::pwritev(fd, batch, count, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write of zero bytes would loop forever, so it is reported as EIO.
        if (n == 0)
            return EIO;
        offset += n;
        // Example: pieces of 5 and 10 bytes with n = 8 finish the first piece, then left becomes 3
        // and done becomes 3 in the second.
        for (qsizetype left = n; left > 0;) {
            const qsizetype rest = pieces.at(next).size() - done;
            if (left < rest) {
                done += left;
                break;
            }
            left -= rest;
            ++next;
            done = 0;
        }
        skipWritten();
    }
    return 0;
}

int writeAll(int fd, const QByteArray& content, off_t offset) {
    return writeAll(fd, QList<QByteArrayView>{content}, offset);
}

int readAll(int fd, QByteArray* out) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    // One byte more than the size: a 10-byte file is read in one call, and the next call returns 0
    // to confirm the end without a resize. If the file grew meanwhile, the buffer doubles.
    out->resize(qsizetype(st.st_size) + 1);
    qsizetype used = 0;
    for (;;) {
        if (used == out->size())
            out->resize(out->size() * 2);
        const ssize_t n = ::pread(fd, out->data() + used, size_t(out->size() - used), off_t(used));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        used += n;
    }
    out->resize(used);
    return 0;
}

int fsyncFd(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

int syncFolder(const QByteArray& folder) {
    const int dfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return errno;
    const int err = fsyncFd(dfd);
    ::close(dfd);
    // Some file systems cannot sync a folder at all; nothing is lost by that.
    return err == EINVAL || err == EROFS ? 0 : err;
}

int createTemporary(const QByteArray& folder, const QByteArray& name, QByteArray* path) {
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // The pid in the name is what removeStaleTemporaries checks later.
    const QByteArray prefix =
        folder + '/' + temporaryPrefix(name) + QByteArray::number(qint64(::getpid())) + '-';
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[10];
        // A short read of random bytes counts as a failure. errno 0 is mapped to EIO so that the
        // result stays negative.
        if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random))
            return -(errno ? errno : EIO);
        QByteArray candidate = prefix;
        for (unsigned char c : random)
            candidate += kAlphabet[c % (sizeof kAlphabet - 1)];
        const int fd =
            ::open(candidate.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            *path = candidate;
            return fd;
        }
        // EEXIST means the name is taken, so another is tried; any other error ends the attempt.
        if (errno != EEXIST && errno != EINTR)
            return -errno;
    }
    return -EEXIST;
}

void removeStaleTemporaries(const QByteArray& folder, const QByteArray& name) {
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const QByteArray prefix = temporaryPrefix(name);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArrayView entryName(entry->d_name);
        qsizetype restStart = prefix.size();
        if (name.isEmpty()) { // any name
            // With no name, the part after the last tag holds the pid and the random characters,
            // and the tag must be found past index 0.
            restStart = entryName.lastIndexOf(kTag) + kTag.size();
            if (!entryName.startsWith('.') || restStart < kTag.size() + 1)
                continue;
        } else if (!entryName.startsWith(prefix)) {
            continue;
        }
        // .<name>.tarnwick-<pid>-<random>: the process that made it must be gone.
        const QByteArrayView rest = entryName.sliced(restStart);
        const qsizetype dash = rest.indexOf('-');
        bool ok = false;
        const qint64 pid = dash > 0 ? rest.first(dash).toLongLong(&ok) : 0;
        // Files made by this process, or whose pid cannot be read, are left alone.
        if (!ok || pid <= 0 || pid == ::getpid())
            continue;
        // kill with signal 0 only probes. The file is removed only when no such process exists
        // (ESRCH).
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        struct stat st {};
        // Only regular files are unlinked, never a link or a folder that matches the pattern.
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    // A path like /etc gives / rather than an empty folder.
    if (slash == 0)
        return "/";
    return path.first(slash);
}

QByteArray nameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace fsio
