#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The file below root that a request target names, or nothing when the target is malformed or
// would leave root (a ".." segment, or a symbolic link that points outside). The query is
// ignored; the path is percent-decoded before it is checked.
std::optional<QString> fileForTarget(const QString& canonicalRoot, const QByteArray& target);

// The decoded path of a target without its leading '/' ("id.php", "add-ons/list.dat").
std::optional<QString> decodedPath(const QByteArray& target);
