/*
 * Reports errors for AppContext. Both reportFailure overloads end in reportError, which always
 * updates the status and adds a help message only while ShowHelp is on.
 */
#include "AppContext.h"

void AppContext::reportError(const QString& status, Priority priority, const QString& moreKey,
                             StatusIcon icon) {
    UpdateStatus(status, icon, priority);
    if (optionIsTrue(Option::ShowHelp))
        OpenMessage(LoadTranslation(moreKey), helpLink());
}

void AppContext::reportFailure(const QString& operation, const QString& kind, const QString& detail,
                               Priority priority, const QString& moreKey) {
    // failureText builds the "[operation/kind] detail" status line that reportError shows.
    reportError(failureText(operation, kind, detail), priority, moreKey);
}

void AppContext::reportFailure(const QString& operation, const Error& error) {
    reportFailure(operation, error.kindName(), error.message, Priority::Result,
                  QStringLiteral("ReadMore"));
}
