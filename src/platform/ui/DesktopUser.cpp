/*
 * Finds the desktop user behind a root run and starts programs as that user. ofElevatedRun reads
 * the uid that pkexec or sudo left in the environment and fills in uid, gid, name, home and
 * supplementary groups from the password and group databases. startDetached wraps the program in
 * setpriv with those ids and runs it in the environment built by sessionEnvironment.
 */
#include "DesktopUser.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {
const char* const kSetpriv = "/usr/bin/setpriv";
} // namespace

std::optional<DesktopUser> DesktopUser::ofElevatedRun() {
    // Only a root run has someone to act for; otherwise there is no user.
    if (geteuid() != 0)
        return std::nullopt;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // PKEXEC_UID wins when both variables are set.
    QString id = env.value(QStringLiteral("PKEXEC_UID"));
    if (id.isEmpty())
        id = env.value(QStringLiteral("SUDO_UID"));
    bool ok = false;
    const uint uid = id.toUInt(&ok);
    // An empty or unparsable value, or uid 0, means there is no other user.
    if (!ok || uid == 0)
        return std::nullopt;
    const passwd* entry = getpwuid(uid_t(uid));
    if (!entry)
        return std::nullopt;
    DesktopUser user;
    user.uid = entry->pw_uid;
    user.gid = entry->pw_gid;
    user.name = QString::fromLocal8Bit(entry->pw_name);
    user.home = QString::fromLocal8Bit(entry->pw_dir);
    // getgrouplist is given room for 64 groups. When the user has more, it fails and sets count to
    // the real number, so the list is grown and the call repeated.
    int count = 64;
    user.groups.resize(size_t(count));
    if (getgrouplist(entry->pw_name, entry->pw_gid, user.groups.data(), &count) < 0) {
        user.groups.resize(size_t(count));
        getgrouplist(entry->pw_name, entry->pw_gid, user.groups.data(), &count);
    }
    // Trimmed to the number of groups actually filled in.
    user.groups.resize(size_t(count));
    return user;
}

QProcessEnvironment DesktopUser::sessionEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variables that describe the elevation, and root's mailbox, are removed so the child does
    // not take them as its own.
    for (const char* root :
         {"PKEXEC_UID", "SUDO_UID", "SUDO_GID", "SUDO_USER", "SUDO_COMMAND", "MAIL"})
        env.remove(QLatin1String(root));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("USER"), name);
    env.insert(QStringLiteral("LOGNAME"), name);
    // The runtime folder is taken to be /run/user/<uid>. The session bus points at its bus socket
    // only when that socket exists; otherwise an inherited bus address is removed.
    const QString runtime = QStringLiteral("/run/user/") + QString::number(uid);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    const QString bus = runtime + QStringLiteral("/bus");
    if (QFileInfo::exists(bus))
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + bus);
    else
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // An XAUTHORITY that is already set is kept; otherwise the user's ~/.Xauthority is used when
    // it exists.
    if (!env.contains(QStringLiteral("XAUTHORITY")) &&
        QFileInfo::exists(home + QStringLiteral("/.Xauthority")))
        env.insert(QStringLiteral("XAUTHORITY"), home + QStringLiteral("/.Xauthority"));
    return env;
}

bool DesktopUser::startDetached(const QString& program, const QStringList& arguments) const {
    // setpriv changes groups, group and user before the program runs, and fails instead of
    // running it when it cannot.
    QStringList groupIds;
    for (gid_t g : groups)
        groupIds.append(QString::number(g));
    QStringList wrapped{QStringLiteral("--reuid=") + QString::number(uid),
                        QStringLiteral("--regid=") + QString::number(gid)};
    // An empty group list becomes --clear-groups, so root's supplementary groups are not carried
    // over.
    wrapped.append(groupIds.isEmpty()
                       ? QStringLiteral("--clear-groups")
                       : QStringLiteral("--groups=") + groupIds.join(QLatin1Char(',')));
    // -- ends setpriv's options, so a program name starting with a dash is not read as one.
    wrapped.append(QStringLiteral("--"));
    wrapped.append(program);
    wrapped.append(arguments);
    QProcess process;
    process.setProgram(QString::fromLatin1(kSetpriv));
    process.setArguments(wrapped);
    process.setProcessEnvironment(sessionEnvironment());
    // The program starts in the user's home, or in / when home is not a folder.
    process.setWorkingDirectory(QFileInfo(home).isDir() ? home : QStringLiteral("/"));
    return process.startDetached();
}
