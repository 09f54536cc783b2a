#include "CliPlatform.h"

#include <QCoreApplication>

CliPlatform::CliPlatform() {
    // The executable's real folder (links resolved), where the window also finds bin/.
    appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    registryDir = QStringLiteral("/var/lib/tarnwick/registry");
    standardHostsPath = QStringLiteral("/etc/hosts");
    autostartDir = QStringLiteral("/etc/xdg/autostart");
}
