#pragma once

#include "PasswordWorker.h"

#include <QObject>

class AppContext;
class Registry;

// The unlock attempt of the lock panel, all but its widgets. The typed text is checked
// against the stored Password off the caller's thread; the result is applied on it:
// - match: a password kept in the clear is replaced by a record, then unlocked();
// - no match: while SaveFailedAttempts is "true" the failed attempt is recorded (sound, log
//   line, FailCount, open action), then wrongPassword().
class UnlockAttempt : public QObject {
    Q_OBJECT
public:
    UnlockAttempt(AppContext& ctx, Registry& registry, QObject* parent = nullptr);

    // Starts an attempt. False, and nothing happens, when typed is empty or an attempt is
    // still running.
    bool start(const QString& typed);
    bool isRunning() const { return m_worker.isBusy(); }

Q_SIGNALS:
    // The password matched: hide the lock panel and show the log.
    void unlocked();
    // The password did not match: show the wrong-password icon and text and clear the box.
    // attemptLogged: SaveFailedAttempts was on, so the attempt went to the log (show the
    // lock panel's warning).
    void wrongPassword(bool attemptLogged);

private:
    void finish(PasswordCheck check, const HashResult& upgrade);

    AppContext& m_ctx;
    Registry& m_registry;
    PasswordWorker m_worker;
};
