#pragma once

#include "core/Platform.h"

#include <memory>

class QSoundEffect;

// The running system: paths under the executable's folder, the desktop's default handler
// for links and folders, and sound through Qt Multimedia.
class LinuxPlatform : public Platform {
public:
    LinuxPlatform();
    ~LinuxPlatform() override;

    // The desktop's opener, which hands links, folders and documents to the user's chosen
    // program. Used when the program runs as root for a desktop user: it runs as that user.
    QString openerProgram = QStringLiteral("/usr/bin/xdg-open");

    bool openLink(const QString& link) override;
    bool openProgram(const QString& path) override;
    void playSound(const QString& path) override;

private:
    std::unique_ptr<QSoundEffect> m_sound;
};
