/*
 * Streams a download into a hidden temporary file beside the target and makes it the target only
 * on commit. open() must come first; write() appends, commit() flushes, closes and renames, and
 * discard() closes and unlinks whatever is still held, so the destructor and the failure paths of
 * open() and commit() leave no temporary file. An m_fd of -1 and an empty m_temporary mean nothing
 * is held.
 */
#include "DownloadFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

DownloadFile::DownloadFile(QString target) : m_target(std::move(target)) {}

DownloadFile::~DownloadFile() {
    discard();
}

std::optional<Error> DownloadFile::open() {
    // Drops a temporary file left by an earlier open(), so a second open() leaves only one.
    discard();
    const QFileInfo info(m_target);
    // For the target /d/pic.png this is /d/.pic.png.part.XXXXXX; mkostemp rewrites the six X's in
    // place, so the buffer is passed writable and then kept for rename and unlink.
    m_temporary = QFile::encodeName(info.absolutePath()) + "/." +
                  QFile::encodeName(info.fileName()) + ".part.XXXXXX";
    m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
    if (m_fd < 0) {
        const int err = errno;
        m_temporary.clear();
        return errorFromErrno(ErrorKind::EFCreateError, err);
    }
    // A new file gets the usual mode (0666 less the umask), not mkostemp's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(m_fd, 0666 & ~mask) != 0) {
        const int err = errno;
        discard();
        return errorFromErrno(ErrorKind::EFCreateError, err);
    }
    return std::nullopt;
}

std::optional<Error> DownloadFile::write(QByteArrayView bytes) {
    if (m_fd < 0)
        return errorFromErrno(ErrorKind::EWriteError, EBADF);
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop advances by n until none are left;
        // EINTR repeats the same call.
        const ssize_t n = ::write(m_fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errorFromErrno(ErrorKind::EWriteError, errno);
        }
        p += n;
        left -= n;
    }
    return std::nullopt;
}

std::optional<Error> DownloadFile::commit() {
    if (m_fd < 0)
        return errorFromErrno(ErrorKind::EWriteError, EBADF);
    auto fail = [this](int err) {
        discard();
        return errorFromErrno(ErrorKind::EWriteError, err);
    };
    if (::fsync(m_fd) != 0)
        return fail(errno);
    const int fd = m_fd;
    // Cleared before close so that fail's discard() does not close the descriptor a second time.
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(m_temporary.constData(), QFile::encodeName(m_target).constData()) != 0)
        return fail(errno);
    // After the rename the temporary name no longer exists; clearing it keeps discard() from
    // unlinking a file later created under that name.
    m_temporary.clear();
    const QByteArray folder = QFile::encodeName(QFileInfo(m_target).absolutePath());
    // Syncing the folder makes the rename itself durable; a folder that cannot be opened or synced
    // does not change the result.
    const int dfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return std::nullopt;
}

void DownloadFile::discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
}
