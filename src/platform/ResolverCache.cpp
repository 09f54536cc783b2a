/*
 * Empties the name-service caches that would keep serving old hosts answers after a save.
 * flushResolverCachesAfterSave first checks with sameFile that the saved path is the system's
 * hosts file. flushResolverCaches then walks a fixed table of two caches and uses processRunning
 * to see whether each daemon's command name appears under the proc folder. Only a running daemon's
 * program is started, through run. Each outcome is recorded in a ResolverFlush, either as the
 * service's name or as a failure text, and the after-save path turns those into status messages.
 */
#include "ResolverCache.h"

#include "services/AppContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {
// One cache to empty: the daemon to look for and the program, with its arguments, that empties it.
// The program path comes from ResolverCacheSetup, so tests can point it elsewhere.
struct Cache {
    const char* service; // the name shown to the user
    const char* command; // the process name in /proc/<pid>/comm (at most 15 characters)
    QString program;
    QStringList arguments;
};

// The same file, links and relative spellings resolved.
bool sameFile(const QString& a, const QString& b) {
    // canonicalFilePath is empty for a path that does not exist, so a missing file never matches
    // anything, not even the same missing path spelled twice.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Empty when the program ran and succeeded; else what went wrong.
QString run(const QString& program, const QStringList& arguments, int timeoutMs) {
    // Checked before starting, so a missing program gives a short "not found" text instead of
    // QProcess's start error.
    if (!QFileInfo(program).isExecutable())
        return program + QStringLiteral(": ") + QStringLiteral("not found");
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // Input comes from the null device, so a program that reads input sees end of file at once
    // instead of waiting until the timeout.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        return program + QStringLiteral(": ") + process.errorString();
    // The timeout applies twice: once to start and once to finish. A program still running is
    // killed and given one more second to be reaped. With the default 5000 ms the message reads
    // "no answer within 5 s".
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return program + QStringLiteral(": no answer within %1 s").arg(timeoutMs / 1000);
    }
    // A crash counts as a failure, like a nonzero exit code. The trimmed standard error is
    // appended in parentheses when there is any.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString detail = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return program + QStringLiteral(": exit status %1").arg(process.exitCode()) +
               (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + QLatin1Char(')'));
    }
    return QString();
}
} // namespace

bool processRunning(const QString& procDir, const QString& name) {
    const QByteArray wanted = name.toUtf8();
    // Only entries whose names parse as whole numbers are process folders; names such as "self"
    // are skipped. A comm file that cannot be opened, for example because the process has just
    // ended, simply does not match.
    const QStringList pids = QDir(procDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile comm(procDir + QLatin1Char('/') + pid + QStringLiteral("/comm"));
        // trimmed drops the newline that ends the comm text before comparing.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == wanted)
            return true;
    }
    return false;
}

ResolverFlush flushResolverCaches(const ResolverCacheSetup& setup) {
    // The order of this table is the order of the flushed and failures lists.
    const Cache caches[] = {
        {"systemd-resolved", "systemd-resolve", setup.resolvectl, {QStringLiteral("flush-caches")}},
        {"nscd", "nscd", setup.nscd, {QStringLiteral("--invalidate=hosts")}},
    };
    ResolverFlush result;
    for (const Cache& cache : caches) {
        // A cache whose daemon is not running is neither flushed nor reported as a failure.
        if (!processRunning(setup.procDir, QLatin1String(cache.command)))
            continue;
        const QString failure = run(cache.program, cache.arguments, setup.timeoutMs);
        if (failure.isEmpty())
            result.flushed.append(QLatin1String(cache.service));
        else
            result.failures.append(failure);
    }
    return result;
}

ResolverFlush flushResolverCachesAfterSave(AppContext& ctx, const QString& savedPath,
                                           const ResolverCacheSetup& setup) {
    // Any other file needs no flush; the result is empty and nothing is shown.
    if (!sameFile(savedPath, setup.systemHostsFile))
        return {};
    ResolverFlush result = flushResolverCaches(setup);
    // All flushed services share one info line, while each failure gets its own warning with a
    // fixed tag in front. Neither changes the returned result.
    if (!result.flushed.isEmpty())
        ctx.UpdateStatus(ctx.LoadTranslation(QStringLiteral("ResolverCacheFlushed")) +
                             QStringLiteral(": ") + result.flushed.join(QStringLiteral(", ")),
                         StatusIcon::Info, Priority::Result);
    for (const QString& failure : result.failures)
        ctx.UpdateStatus(QStringLiteral("[P_FlushResolverCache/EOSError] ") +
                             ctx.LoadTranslation(QStringLiteral("ResolverCacheNotFlushed")) +
                             QStringLiteral(": ") + failure,
                         StatusIcon::Warning, Priority::Result);
    return result;
}
