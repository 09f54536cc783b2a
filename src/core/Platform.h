#pragma once

#include <QString>

// The absolute path of the system's ping: /usr/bin/ping, else /bin/ping (the first that
// exists). Never looked up through PATH, which the program (often running as root) does not
// trust.
QString systemPingProgram();

// What the program needs from the system it runs on. The window and the logic take it as a
// parameter, so tests can run everything against temporary folders.
class Platform {
public:
    virtual ~Platform() = default;

    QString appDir;                            // the executable's folder, with a trailing '/'
    QString registryDir;                       // folder of the machine-wide value store
    QString standardHostsPath;                 // the system's hosts file, which backups copy
    QString autostartDir;                      // where the start-at-logon entry lives
    QString pingProgram = systemPingProgram(); // absolute path of the ping command

    QString binPath(const QString& relative) const {
        return appDir + QStringLiteral("bin/") + relative;
    }

    // Opens a link, document or folder with the desktop's default handler.
    virtual bool openLink(const QString& link) = 0;
    // Starts an executable file detached, without waiting for it; any other file opens as
    // openLink does. Only where the user chose to run a program.
    virtual bool openProgram(const QString& path) = 0;
    // Plays a sound file without waiting; a missing file or no audio device is silence.
    virtual void playSound(const QString& path) = 0;
};
