#pragma once

#include "core/Error.h"

#include <QString>
#include <optional>

// The desktop's start-at-logon entry: tarnwick.desktop in an XDG autostart folder, whose Exec
// line starts the installed launcher.
class AutostartEntry {
public:
    explicit AutostartEntry(QString folder) : m_folder(std::move(folder)) {}

    QString path() const;
    // Writes the entry starting program (an absolute path).
    std::optional<Error> write(const QString& program) const;
    // Deletes the entry; a missing entry is no error.
    std::optional<Error> remove() const;

    // program as one argument of an Exec line, quoted and escaped for the entry's string type.
    static QString execArgument(const QString& program);

private:
    QString m_folder;
};
