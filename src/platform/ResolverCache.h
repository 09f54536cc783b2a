#pragma once

#include <QString>
#include <QStringList>

class AppContext;

// Where the name-service caches and their programs are found. The defaults are the system's;
// tests point them at a temporary folder.
struct ResolverCacheSetup {
    QString procDir = QStringLiteral("/proc");
    QString resolvectl = QStringLiteral("/usr/bin/resolvectl");
    QString nscd = QStringLiteral("/usr/sbin/nscd");
    // The only file the caches read hosts entries from.
    QString systemHostsFile = QStringLiteral("/etc/hosts");
    int timeoutMs = 5000;
};

// What a flush did: the caches emptied (by service name) and one text per cache that could
// not be emptied.
struct ResolverFlush {
    QStringList flushed;
    QStringList failures;
};

// Whether a process whose command name (procDir/<pid>/comm) is name runs.
bool processRunning(const QString& procDir, const QString& name);

// Empties the caches that would go on serving old answers after the hosts file changed:
// systemd-resolved (resolvectl flush-caches) and nscd (nscd --invalidate=hosts), each only
// when it runs. The programs are started by absolute path with a list of arguments, never
// through a shell.
ResolverFlush flushResolverCaches(const ResolverCacheSetup& setup = {});

// To be called after the hosts file at savedPath was written successfully. Does nothing unless
// savedPath is the system's hosts file. Shows what was flushed (info) and what could not be
// (warning) on the status bar; a failure never turns the save into a failed one.
ResolverFlush flushResolverCachesAfterSave(AppContext& ctx, const QString& savedPath,
                                           const ResolverCacheSetup& setup = {});
