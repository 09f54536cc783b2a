#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <optional>
#include <sys/types.h>
#include <vector>

// The user at the desktop when the program runs as root on their behalf: pkexec names them in
// PKEXEC_UID, sudo in SUDO_UID. Whatever opens in their session (browser, file manager,
// documents, programs they chose) runs as them, never as root.
struct DesktopUser {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
    QString name;
    QString home;

    // The user, when the program runs as root and was started for a user other than root.
    static std::optional<DesktopUser> ofElevatedRun();

    // The environment of their session: the display variables of this process, their home,
    // names, runtime folder and session bus.
    QProcessEnvironment sessionEnvironment() const;
    // Starts program detached as this user, in their session's environment (groups, group
    // and user are set before it runs; when that fails it does not run at all).
    bool startDetached(const QString& program, const QStringList& arguments) const;
};
