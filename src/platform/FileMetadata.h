#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <sys/stat.h>

// What a replacement file must carry over from the file it replaces: mode, owner, group and
// every extended attribute (POSIX ACLs in system.posix_acl_access, the SELinux label in
// security.selinux, user.* and trusted.*).
struct FileMetadata {
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    QList<QPair<QByteArray, QByteArray>> attributes; // name, value
};

// Reads the metadata of the regular file at path (not following a link). Returns 0 or the
// errno of the failure. A file system without extended attributes gives none.
int readFileMetadata(const QByteArray& path, const struct stat& st, FileMetadata* out);

// Gives the open file fd exactly that metadata: owner and group first (which may clear
// set-id bits), then the attributes (removing any the file got from its folder's default ACL
// or the security policy), then the mode. Returns 0 or the errno of the failing call.
int applyFileMetadata(int fd, const FileMetadata& metadata);
