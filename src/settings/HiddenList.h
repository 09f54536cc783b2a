#pragma once

#include "core/Error.h"

#include <QString>
#include <optional>

// Hiding a file the way Linux file managers do: its name listed in the ".hidden" file of its
// folder. Both directions also make the file writable by its owner, as a hidden file is not
// read-only. Every other line of .hidden is kept byte for byte; an empty .hidden is deleted.
namespace HiddenList {
std::optional<Error> hide(const QString& filePath);
std::optional<Error> unhide(const QString& filePath);
// The .hidden file beside filePath.
QString listPath(const QString& filePath);
} // namespace HiddenList
