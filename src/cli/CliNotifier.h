#pragma once

#include "core/Notifier.h"

#include <QList>
#include <QString>

// Status texts on standard error, one a line. There is no message panel: messages are dropped.
// Normal shows everything from minor information up (priority 2); quiet only warnings and
// errors; verbose also the background progress.
class CliNotifier : public Notifier {
public:
    enum class Level { Quiet, Normal, Verbose };

    struct Status {
        QString text;
        StatusIcon icon;
        Priority priority;
    };

    explicit CliNotifier(Level level = Level::Normal) : m_level(level) {}
    void setLevel(Level level) { m_level = level; }

    void UpdateStatus(const QString& text, StatusIcon icon, Priority priority) override;
    void OpenMessage(const QString&, const OptionalLink&) override {}

    // Keeps the following statuses back until release(), so the caller can decide on them.
    void hold();
    QList<Status> release();
    // Shows a status now (subject to the level), optionally behind a prefix.
    void show(const Status& status, const QString& prefix = QString()) const;

private:
    Level m_level;
    bool m_holding = false;
    QList<Status> m_held;
};

// A line on standard error, whatever the level.
void printError(const QString& text);
