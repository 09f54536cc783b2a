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

    bool openLink(const QString& link) override;
    bool openProgram(const QString& path) override;
    void playSound(const QString& path) override;

private:
    std::unique_ptr<QSoundEffect> m_sound;
};
