/*
 * Shows an error on the status bar and, when the ShowHelp option holds, a help message linked to
 * the Help option. Failures are formatted as "[operation/kind] message" at priority 3, with the
 * ReadMore text.
 */
#include "AppContext.h"

void AppContext::reportError(const QString& status, int priority, const QString& moreKey) {
    UpdateStatus(status, IconError, priority);
    if (optionIsTrue(QStringLiteral("ShowHelp")))
        OpenMessage(LoadTranslation(moreKey), ReadOption(QStringLiteral("Help")));
}

void AppContext::reportFailure(const QString& operation, const Error& error) {
    reportError(QStringLiteral("[%1/%2] %3").arg(operation, error.kind, error.message), 3,
                QStringLiteral("ReadMore"));
}
