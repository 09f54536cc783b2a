#pragma once

#include "core/Notifier.h"

#include <QString>

// How the logic below the shared services reports: a status text, a failure with its help
// message, and the texts in the user's language they are made of. The shared services
// implement it; the value store and the switches take it, so they need nothing above them.
class FailureReporter {
public:
    virtual ~FailureReporter() = default;

    virtual QString LoadTranslation(const QString& key) const = 0;
    virtual void UpdateStatus(const QString& text, StatusIcon icon, Priority priority) = 0;
    // The status text with the error icon (or the icon given), then, when ShowHelp is "true",
    // a message with the text of moreKey linking to the Help option.
    virtual void reportError(const QString& status, Priority priority, const QString& moreKey,
                             StatusIcon icon = StatusIcon::Error) = 0;
};
