#include "AutostartEntry.h"

#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString AutostartEntry::path() const {
    return QDir(m_folder).filePath(QStringLiteral("tarnwick.desktop"));
}

// An Exec argument is quoted whole and ", `, $ and \ are escaped with a backslash; then, as
// every string value of the entry, each backslash is doubled and a line break written as \n.
// A literal % is written %% so it is never read as a field code.
QString AutostartEntry::execArgument(const QString& program) {
    QString quoted;
    for (QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    QString value;
    for (QChar c : quoted) {
        if (c == QLatin1Char('\\'))
            value += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            value += QStringLiteral("\\n");
        else if (c == QLatin1Char('%'))
            value += QStringLiteral("%%");
        else
            value += c;
    }
    return QLatin1Char('"') + value + QLatin1Char('"');
}

std::optional<Error> AutostartEntry::write(const QString& program) const {
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Tarnwick\n"
                                        "Exec=%1\n"
                                        "Icon=tarnwick\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(execArgument(program));
    QDir().mkpath(m_folder); // a user's autostart folder may not exist yet
    return replaceFileContents(path(), text.toUtf8(), 0644);
}

std::optional<Error> AutostartEntry::remove() const {
    QFile file(path());
    if (!file.exists() && !QFileInfo(file).isSymLink())
        return std::nullopt;
    if (!file.remove())
        return Error{ErrorKind::EOSError, file.errorString()};
    syncFolder(m_folder);
    return std::nullopt;
}
