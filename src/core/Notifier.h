#pragma once

#include <QString>

// Status icons (the "kind" of a status text).
enum StatusIcon : int {
    IconNone = 0,
    IconWarning = 1,
    IconInfo = 2,
    IconError = 3,
    IconAdd = 4,
    IconFile = 5,
    IconUpdate = 6,
};

inline const QString kNoLink = QStringLiteral("NoLink");

// The two notification channels: the status bar and the sliding message panel.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void UpdateStatus(const QString& text, int icon, int priority) = 0;
    virtual void OpenMessage(const QString& text, const QString& link) = 0;
};
