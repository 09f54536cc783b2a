#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <sys/types.h>

// Small helpers over the system calls that the safe save makes. Every one retries EINTR and
// returns 0 or the errno of the failure, so the callers can report the system's own message.
namespace fsio {

int writeAll(int fd, const QByteArray& content, off_t offset);
// The pieces one after the other from offset, as few system calls as the system allows.
int writeAll(int fd, const QList<QByteArrayView>& pieces, off_t offset);
// Reads the whole file behind fd from offset 0.
int readAll(int fd, QByteArray* out);
int fsyncFd(int fd);
// fsync of a folder, so that a rename or an unlink in it is on disk.
int syncFolder(const QByteArray& folder);
// Creates a new file folder/.<name>.tarnwick-<pid>-<random>, mode 0600, never following a
// link and never reusing a name. Returns the descriptor or -errno.
int createTemporary(const QByteArray& folder, const QByteArray& name, QByteArray* path);
// Removes temporary files of name (of any name, when name is empty) in folder left by a
// process that no longer runs.
void removeStaleTemporaries(const QByteArray& folder, const QByteArray& name);
// The folder and the name of a path.
QByteArray folderOf(const QByteArray& path);
QByteArray nameOf(const QByteArray& path);

} // namespace fsio
