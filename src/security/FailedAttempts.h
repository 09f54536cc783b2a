#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

class AppContext;
class Options;
class Platform;

// A line of the failed-attempts log: "[" + short date + " " + long time + "]", in the given
// locale's formats; at exactly midnight the date alone. Never anything the user typed.
QString failedAttemptLine(const QDateTime& when, const QLocale& locale);

// How the thing chosen for the open-after-failed-attempts action is opened.
enum class OpenKind {
    Link,    // in the browser
    Program, // started detached; the only kind that runs anything
    Folder,  // in the file manager
};

struct OpenAction {
    OpenKind kind;
    QString target;
};

// What a logged failed attempt opens, or nothing: the action must be armed, its time must fire
// at this count ("0" every time, "1" at exactly 2, "2" at exactly 3), its type must be "0",
// "1" or "2" and its target not blank. Values are compared as text, exactly.
std::optional<OpenAction> openActionFor(const Options& options, int failCount);

// Hands the action to the desktop; its outcome is not reported.
void performOpenAction(Platform& platform, const OpenAction& action);

// Set on the security page: stores the positions of the type and time lists and the path as
// typed, then reads the whole choice back on the status bar as one sentence made of the
// captions and list texts as the page shows them, in order.
void storeOpenChoice(AppContext& ctx, int typePosition, int timePosition, const QString& path,
                     const QStringList& sentenceWords);

// The failed-attempts log bin/sec.dat and the FailCount counter.
class FailedAttemptsLog {
public:
    explicit FailedAttemptsLog(AppContext& ctx) : m_ctx(ctx) {}

    QString path() const;

    // What a failed attempt does while SaveFailedAttempts is on: the error sound, one log line,
    // the counter raised, and the open action when it is armed and fires. A log that cannot be
    // written is reported and the other steps still run.
    void recordFailedAttempt(const QDateTime& when);

    // Appends the line for when, creating the log when missing.
    void append(const QDateTime& when);
    // Reads FailCount (a missing or non-numeric value counts as 0), stores one more and returns
    // it. A missing FailCount line stays missing.
    int raiseFailCount();

    // The log's lines for the security page, or no value when there is no log (nothing to
    // show). A log that cannot be read is reported and gives an empty list.
    std::optional<QStringList> lines();

    // Deletes the log (a missing one is no error) and sets FailCount to 0.
    void Clear();

private:
    AppContext& m_ctx;
};
