#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Replaces the whole content of a file so that it is never left half-written.
//
// The new content goes to a temporary file in the same folder, which is flushed to disk, given
// the old file's mode, owner and group, and renamed over the target; the folder is synced.
// Where a rename cannot replace the target (a bind-mounted /etc/hosts gives EBUSY, EXDEV) or no
// temporary file can be made beside it, the file is rewritten in place after its new size has
// been reserved, so a full disk fails before the first byte changes.
//
// Errors: EFCreateError (cannot create or open for writing), EWriteError (writing, syncing or
// replacing failed). On error the old file is unchanged and no temporary file is left.
// newFileMode: permission bits of a file that does not exist yet (the umask is not applied);
// by default 0666 less the umask.
std::optional<Error> replaceFileContents(const QString& path, const QByteArray& content,
                                         int newFileMode = -1);

// Flushes a folder's entries to disk, after a file in it was created, renamed or removed.
// Failures are ignored: the files themselves are already on disk.
void syncFolder(const QString& folder);
