/*
 * Prints statuses to standard error, or holds them back between hold() and release() so the caller
 * can choose which to show; show() filters by level and skips empty texts.
 */
#include "CliNotifier.h"

#include <cstdio>

void printError(const QString& text) {
    // Flushing standard output first keeps data and messages in order when both reach one
    // terminal.
    std::fflush(stdout);
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

void CliNotifier::UpdateStatus(const QString& text, StatusIcon icon, Priority priority) {
    if (m_holding)
        m_held.append({text, icon, priority});
    else
        show({text, icon, priority});
}

void CliNotifier::hold() {
    m_holding = true;
    m_held.clear();
}

QList<CliNotifier::Status> CliNotifier::release() {
    m_holding = false;
    return std::exchange(m_held, {});
}

void CliNotifier::show(const Status& status, const QString& prefix) const {
    const bool problem = status.icon == StatusIcon::Warning || status.icon == StatusIcon::Error;
    const bool wanted = problem || (m_level == Level::Verbose) ||
                        (m_level == Level::Normal && status.priority >= Priority::Minor);
    if (wanted && !status.text.isEmpty())
        printError(prefix + status.text);
}
