#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <optional>

// Rewrites the regular file at target in place, for a file that cannot be replaced by a
// rename (a bind-mounted /etc/hosts gives EBUSY, EXDEV) or that has other hard links.
//
// The old bytes are kept twice before the first byte changes: in memory, to put them back
// when a write, truncate or sync fails, and in an undo file beside the target
// (.<name>.tarnwick-undo, with the checksum of the new content), so that a rewrite cut short by
// a crash or a kill is finished or undone by recoverInterruptedRewrite. New space is reserved
// first where the file system can (fallocate; "not supported" means no reservation), so a
// full disk usually fails before anything changes.
//
// The error says exactly what happened: nothing changed, the old content was put back, or
// putting it back failed too. Success means the new content is on disk.
std::optional<Error> rewriteInPlace(const QByteArray& target, const QByteArray& content);

// Finishes what an interrupted in-place rewrite of target left: when an undo file is there,
// the target is left alone if it holds the new content and gets its old content back
// otherwise; then the undo file goes. Nothing to do (the usual case) is no error.
std::optional<Error> recoverInterruptedRewrite(const QByteArray& target);
