/*
 * Implements the platform hooks on Linux: fixed system paths, opening links and programs, and
 * playing sounds. When the process runs as root for a desktop user, openLink and openProgram start
 * what they open through DesktopUser as that user. Otherwise they use Qt's desktop services or a
 * plain detached process.
 */
#include "LinuxPlatform.h"

#include "DesktopUser.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QSoundEffect>
#include <QUrl>

LinuxPlatform::LinuxPlatform() {
    appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    registryDir = QStringLiteral("/var/lib/tarnwick/registry");
    standardHostsPath = QStringLiteral("/etc/hosts");
    autostartDir = QStringLiteral("/etc/xdg/autostart");
}

LinuxPlatform::~LinuxPlatform() = default;

bool LinuxPlatform::openLink(const QString& link) {
    // An empty or blank link, or the "NoLink" marker, opens nothing.
    if (link.trimmed().isEmpty() || link == QLatin1String("NoLink"))
        return false;
    const QFileInfo file(link);
    // An existing path becomes a file URL; anything else is parsed as user input, so a bare host
    // name becomes a web address.
    const QUrl url =
        file.exists() ? QUrl::fromLocalFile(file.absoluteFilePath()) : QUrl::fromUserInput(link);
    if (!url.isValid())
        return false;
    // Never a browser or file manager as root: as the user at the desktop, or not at all.
    if (const std::optional<DesktopUser> user = DesktopUser::ofElevatedRun())
        return user->startDetached(openerProgram,
                                   {url.isLocalFile() ? url.toLocalFile() : url.toString()});
    return QDesktopServices::openUrl(url);
}

bool LinuxPlatform::openProgram(const QString& path) {
    const QFileInfo file(path);
    if (file.isFile() && file.isExecutable()) {
        if (const std::optional<DesktopUser> user = DesktopUser::ofElevatedRun())
            return user->startDetached(file.absoluteFilePath(), {});
        return QProcess::startDetached(file.absoluteFilePath(), {});
    }
    // Anything that is not an executable file is opened like a link.
    return openLink(path);
}

void LinuxPlatform::playSound(const QString& path) {
    if (!QFileInfo::exists(path))
        return;
    // One sound effect is created on first use and reused; each call replaces its source with the
    // new sound.
    if (!m_sound)
        m_sound = std::make_unique<QSoundEffect>();
    m_sound->setSource(QUrl::fromLocalFile(path));
    m_sound->play();
}
