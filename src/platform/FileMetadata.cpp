/*
 * Copies ownership, permissions and extended attributes from one file onto another.
 * readFileMetadata takes mode, owner and group from a stat the caller has already made, then lists
 * and reads attributes through the path without following links. applyFileMetadata writes them
 * onto an open descriptor. listNames serves both sides: it asks for the size of the name list,
 * fetches the list and splits it into names.
 */
#include "FileMetadata.h"

#include <cerrno>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Either errno means the file system has no extended attributes, which counts as having none.
bool unsupported(int err) {
    return err == ENOTSUP || err == ENOSYS;
}

// The names in a listxattr buffer.
QList<QByteArray> splitNames(const QByteArray& list) {
    QList<QByteArray> names;
    for (const QByteArray& n : list.split('\0')) {
        if (!n.isEmpty())
            names.append(n);
    }
    return names;
}

template <typename List> int listNames(List list, QList<QByteArray>* names) {
    // The list can change between the two calls. After 8 tries that each find it grown, ERANGE is
    // returned.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // A first call with no buffer asks only for the size.
        const ssize_t size = list(nullptr, 0);
        if (size < 0)
            return unsupported(errno) ? 0 : errno;
        QByteArray buffer(size, '\0');
        const ssize_t got = list(buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == ERANGE)
                continue; // grew in between
            return errno;
        }
        buffer.resize(got);
        *names = splitNames(buffer);
        return 0;
    }
    return ERANGE;
}

} // namespace

int readFileMetadata(const QByteArray& path, const struct stat& st, FileMetadata* out) {
    // Keeps the permission, set-id and sticky bits and drops the file-type bits of st_mode.
    out->mode = st.st_mode & 07777;
    out->owner = st.st_uid;
    out->group = st.st_gid;
    out->attributes.clear();
    QList<QByteArray> names;
    const char* p = path.constData();
    if (int err = listNames([p](char* b, size_t n) { return ::llistxattr(p, b, n); }, &names))
        return err;
    for (const QByteArray& name : names) {
        bool done = false;
        for (int attempt = 0; attempt < 8 && !done; ++attempt) {
            const ssize_t size = ::lgetxattr(p, name.constData(), nullptr, 0);
            // A name listed a moment ago may already be gone; it is skipped rather than reported.
            if (size < 0) {
                if (errno == ENODATA)
                    break; // removed in between
                return errno;
            }
            QByteArray value(size, '\0');
            const ssize_t got = ::lgetxattr(p, name.constData(), value.data(), size_t(size));
            if (got < 0) {
                if (errno == ERANGE)
                    continue;
                if (errno == ENODATA)
                    break;
                return errno;
            }
            value.resize(got);
            out->attributes.append({name, value});
            done = true;
        }
    }
    return 0;
}

int applyFileMetadata(int fd, const FileMetadata& metadata) {
    if (::fchown(fd, metadata.owner, metadata.group) != 0)
        return errno;
    QList<QByteArray> present;
    if (int err = listNames([fd](char* b, size_t n) { return ::flistxattr(fd, b, n); }, &present))
        return err;
    // Removes each attribute the target has that the saved set lacks, and ignores one that
    // vanished meanwhile.
    for (const QByteArray& name : present) {
        bool kept = false;
        for (const auto& attribute : metadata.attributes)
            kept = kept || attribute.first == name;
        if (!kept && ::fremovexattr(fd, name.constData()) != 0 && errno != ENODATA)
            return errno;
    }
    for (const auto& [name, value] : metadata.attributes) {
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            return errno;
    }
    if (::fchmod(fd, metadata.mode) != 0)
        return errno;
    return 0;
}
