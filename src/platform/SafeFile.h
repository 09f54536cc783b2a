#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

// Replaces the whole content of a file so that it is never left half-written.
//
// A symbolic link is followed to its final target, and that file is replaced. Anything there
// that is not a regular file (a folder, device, pipe or socket) is refused before anything is
// written. The new content goes to a temporary file in the target's folder, which gets the old
// file's owner, group, extended attributes (ACLs, security labels, user and trusted
// attributes) and mode, is flushed to disk, and is renamed over the target; the folder is
// synced. When the old file's metadata cannot be read or given to the new file, the save is
// refused rather than change who may read or write the file.
// A file with other hard links, or one that a rename cannot replace (a bind-mounted
// /etc/hosts gives EBUSY, EXDEV), is rewritten in place instead (see InPlaceRewrite.h).
// Temporary files of this file left by a process that died are removed first.
//
// Errors: EFCreateError (cannot create or open for writing, not a regular file, metadata
// unreadable), EWriteError (writing, syncing or replacing failed). On error the old file is
// unchanged and no temporary file is left; the one exception says so in its message: the
// file was replaced but its folder could not be synced.
// newFileMode: permission bits of a file that does not exist yet (the umask is not applied);
// by default 0666 less the umask.
std::optional<Error> replaceFileContents(const QString& path, const QByteArray& content,
                                         int newFileMode = -1);
// The same with the content in pieces, written one after the other straight from where they
// lie (TextLines::toPieces): a big file is saved without a copy of it in memory.
std::optional<Error> replaceFileContents(const QString& path, const QList<QByteArrayView>& pieces,
                                         int newFileMode = -1);

// Flushes a folder's entries to disk, after a file in it was created, renamed or removed.
// Failures are ignored: the files themselves are already on disk.
void syncFolder(const QString& folder);
// Undoes or completes an in-place rewrite of the file at path that a crash or a kill cut
// short. replaceFileContents does it itself; the hosts store also does it before reading.
std::optional<Error> recoverInterruptedSave(const QString& path);
