#pragma once

#include "PasswordWorker.h"

#include <QObject>

class AppContext;
class Registry;

// Setting and changing the password from the security page, all but its widgets. The checks
// and the new record are computed off the caller's thread; the record is written and the
// result reported on it. Nothing here changes Security.
class PasswordChange : public QObject {
    Q_OBJECT
public:
    PasswordChange(AppContext& ctx, Registry& registry, QObject* parent = nullptr);

    // Security reads exactly "false": Done asks for the new password a second time instead of
    // testing the old one, then calls setConfirmed().
    bool needsConfirmation();
    // A password is stored (Enter in the new-password box asks for the old one first).
    bool passwordStored();

    // Protection off, after the two entries agreed: stores a record of newPassword and reports
    // HostsProtected. False, and nothing happens, when newPassword is empty or a job runs.
    bool setConfirmed(const QString& newPassword);
    // Otherwise: the old password must pass the old-password test (with no password stored,
    // the old box must be empty) and the new one must differ from the stored one, else
    // PasswordIncorrect; then a record of newPassword is stored and PasswordChanged reported.
    // False, and nothing happens, when newPassword is empty or a job runs.
    bool change(const QString& oldPassword, const QString& newPassword);

    bool isRunning() const { return m_worker.isBusy(); }

Q_SIGNALS:
    // stored: a new record is in the value store (clear the boxes). A failed write has been
    // reported by the store alone, without a success text.
    void finished(bool stored);

private:
    enum class Outcome { Incorrect, Record, HashFailed };
    bool start(const QString& oldPassword, const QString& newPassword, bool confirmed);
    void finish(Outcome outcome, const HashResult& hash, bool confirmed);

    AppContext& m_ctx;
    Registry& m_registry;
    PasswordWorker m_worker;
};
