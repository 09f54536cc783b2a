/*
 * Returns the first of /usr/bin/ping and /bin/ping that is executable, else /usr/bin/ping.
 */
#include "Platform.h"

#include <QFileInfo>

QString systemPingProgram() {
    for (const QString& path : {QStringLiteral("/usr/bin/ping"), QStringLiteral("/bin/ping")}) {
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return QStringLiteral("/usr/bin/ping");
}
