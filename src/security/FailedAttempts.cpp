/*
 * Records failed unlock attempts. Each attempt plays the error sound, appends a bracketed
 * timestamp line to bin/sec.dat through HostsStore, raises the FailCount option and may open a
 * link, program or folder chosen on the security page. recordFailedAttempt keeps the order append,
 * raiseFailCount, openActionFor, performOpenAction, so the open action sees a count that already
 * includes this attempt. The option store is the shared state: storeOpenChoice writes the three
 * OpenOnFailedAttempts values that openActionFor later compares as text, and Clear resets
 * FailCount besides deleting the log.
 */
#include "FailedAttempts.h"

#include "core/TextLines.h"
#include "hosts/HostsStore.h"
#include "services/AppContext.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <unistd.h>

QString failedAttemptLine(const QDateTime& when, const QLocale& locale) {
    QString text = locale.toString(when.date(), QLocale::ShortFormat);
    // Only a time of exactly 00:00:00.000 counts as no time, so a stamp taken at that instant
    // shows the date alone.
    if (when.time() != QTime(0, 0)) {
        // The long format names the time zone; the log never did.
        QString timeFormat = locale.timeFormat(QLocale::LongFormat);
        // First " t" goes with its space, then any remaining 't'. For example, "HH:mm:ss t"
        // becomes "HH:mm:ss".
        timeFormat.remove(QStringLiteral(" t")).remove(QLatin1Char('t'));
        // trimmed() drops a space left over when the zone stood first: "t HH:mm:ss" becomes "
        // HH:mm:ss" after the removals and then "HH:mm:ss".
        text += QLatin1Char(' ') + locale.toString(when.time(), timeFormat.trimmed());
    }
    return QLatin1Char('[') + text + QLatin1Char(']');
}

std::optional<OpenAction> openActionFor(const Options& options, int failCount) {
    if (!options.isTrue(Option::OpenOnFailedAttempts))
        return std::nullopt;
    const QString time = options.ReadOption(Option::OpenOnFailedAttemptsTime);
    // Worked example: time "1" fires at failCount 2 but not at 3 or 4, while "0" fires at every
    // count.
    const bool fires = time == QLatin1String("0") ||
                       (time == QLatin1String("1") && failCount == 2) ||
                       (time == QLatin1String("2") && failCount == 3);
    const QString type = options.ReadOption(Option::OpenOnFailedAttemptsType);
    const QString target = options.ReadOption(Option::OpenOnFailedAttemptsFile);
    // A blank target gives no action even when the time fires.
    if (!fires || target.trimmed().isEmpty())
        return std::nullopt;
    if (type == QLatin1String("0"))
        return OpenAction{OpenKind::Link, target};
    if (type == QLatin1String("1"))
        return OpenAction{OpenKind::Program, target};
    if (type == QLatin1String("2"))
        return OpenAction{OpenKind::Folder, target};
    // Any type text other than "0", "1" or "2" gives no action.
    return std::nullopt;
}

void performOpenAction(Platform& platform, const OpenAction& action) {
    // Folder goes through openLink just like Link; only Program uses openProgram.
    if (action.kind == OpenKind::Program)
        platform.openProgram(action.target);
    else
        platform.openLink(action.target);
}

void storeOpenChoice(AppContext& ctx, int typePosition, int timePosition, const QString& path,
                     const QStringList& sentenceWords) {
    // The positions are stored as decimal text, which is exactly what openActionFor compares
    // against "0", "1" and "2".
    ctx.WriteOption(Option::OpenOnFailedAttemptsType, QString::number(typePosition));
    ctx.WriteOption(Option::OpenOnFailedAttemptsTime, QString::number(timePosition));
    ctx.WriteOption(Option::OpenOnFailedAttemptsFile, path);
    // The status line is the translated caption, a colon, then the caller's words joined by single
    // spaces.
    ctx.UpdateStatus(ctx.LoadTranslation(QStringLiteral("AdvancedSettingSet")) +
                         QStringLiteral(": ") + sentenceWords.join(QLatin1Char(' ')),
                     StatusIcon::Info, Priority::Result);
}

QString FailedAttemptsLog::path() const {
    return m_ctx.binPath(QStringLiteral("sec.dat"));
}

void FailedAttemptsLog::recordFailedAttempt(const QDateTime& when) {
    // The sound plays before anything is written, so it is heard even when the log write fails.
    m_ctx.platform().playSound(m_ctx.binPath(QStringLiteral("res/status_error.wav")));
    append(when);
    // The raised count is handed straight to openActionFor, so the second failed attempt since the
    // last Clear is checked with 2.
    const int count = raiseFailCount();
    if (std::optional<OpenAction> action = openActionFor(m_ctx.options(), count))
        performOpenAction(m_ctx.platform(), *action);
}

void FailedAttemptsLog::append(const QDateTime& when) {
    // The line is written as UTF-8; lines() decodes it the same way.
    HostsStore(m_ctx).WriteToFile(path(), failedAttemptLine(when, QLocale::system()).toUtf8());
}

int FailedAttemptsLog::raiseFailCount() {
    bool ok = false;
    int count = m_ctx.ReadOption(Option::FailCount).toInt(&ok);
    // A missing or non-numeric value restarts at 0, so the first raise gives 1.
    if (!ok)
        count = 0;
    // At INT_MAX the count stays put instead of overflowing, and it is still written back.
    if (count < INT_MAX)
        ++count;
    m_ctx.WriteOption(Option::FailCount, QString::number(count));
    return count;
}

std::optional<QStringList> FailedAttemptsLog::lines() {
    // A missing file means nothing to show, which is distinct from an unreadable file: that one is
    // reported and gives an empty list.
    if (!QFile::exists(path()))
        return std::nullopt;
    Error error;
    const std::optional<TextLines> read = readTextFile(path(), &error);
    if (!read) {
        m_ctx.reportFailure(QStringLiteral("P_ShowFailedAttempts"), error);
        return QStringList();
    }
    QStringList lines;
    lines.reserve(read->size());
    // Each raw line is decoded as UTF-8, matching how append encodes it.
    for (QByteArrayView line : read->lines())
        lines.append(QString::fromUtf8(line));
    return lines;
}

void FailedAttemptsLog::Clear() {
    // unlink is called directly so that errno can tell a missing file (ENOENT, not an error) from
    // a real failure.
    if (::unlink(QFile::encodeName(path()).constData()) != 0) {
        const int error = errno;
        if (error != ENOENT)
            m_ctx.reportFailure(QStringLiteral("BTN_Clear"),
                                errorFromErrno(ErrorKind::EOSError, error));
    }
    // FailCount is reset even when the deletion failed.
    m_ctx.WriteOption(Option::FailCount, QStringLiteral("0"));
}
