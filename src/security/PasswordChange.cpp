/*
 * Drives setting and changing the password from the security page. start() checks the
 * preconditions on the caller's thread, then hands the old-password test, the same-as-before test
 * and the hashing to the PasswordWorker. finish() runs back on the caller's thread to write the
 * record and report the outcome. The two public entry points differ only in the confirmed flag,
 * which skips both tests and reads no stored value. Password and Security are read from the
 * Registry, and only Password is written, through storePasswordRecord.
 */
#include "PasswordChange.h"

#include "PasswordStore.h"
#include "services/AppContext.h"
#include "settings/Registry.h"

#include <memory>

namespace {

// The old-password test: with no password stored, the old box must be empty.
bool oldPasswordRight(const QString& oldPassword, const QString& stored) {
    // CheckPassword also accepts a stored value kept in the clear, so an old box equal to such a
    // value passes.
    return stored.isEmpty() ? oldPassword.isEmpty() : CheckPassword(oldPassword, stored).Matches;
}

} // namespace

PasswordChange::PasswordChange(AppContext& ctx, Registry& registry, QObject* parent)
    : QObject(parent), m_ctx(ctx), m_registry(registry) {}

bool PasswordChange::needsConfirmation() {
    return m_registry.ReadRegistry(QStringLiteral("Security")) == QLatin1String("false");
}

bool PasswordChange::passwordStored() {
    return !m_registry.ReadRegistry(QStringLiteral("Password")).isEmpty();
}

bool PasswordChange::setConfirmed(const QString& newPassword) {
    return start(QString(), newPassword, true);
}

bool PasswordChange::change(const QString& oldPassword, const QString& newPassword) {
    return start(oldPassword, newPassword, false);
}

bool PasswordChange::start(const QString& oldPassword, const QString& newPassword, bool confirmed) {
    if (newPassword.isEmpty() || m_worker.isBusy())
        return false;
    // A confirmed set reads nothing, because no old password is tested against it.
    const QString stored =
        confirmed ? QString() : m_registry.ReadRegistry(QStringLiteral("Password"));
    struct Result {
        Outcome outcome = Outcome::Incorrect;
        HashResult hash;
    };
    // The result is shared by both lambdas: work fills it on a pool thread and done reads it later
    // on this one. The default Incorrect stands whenever work returns early.
    auto result = std::make_shared<Result>();
    // Returns false, and nothing runs, when the worker refuses the job.
    return m_worker.run(
        [oldPassword, newPassword, stored, confirmed, result] {
            // Worked example: the stored record is for "abc", and old and new are both "abc". The
            // old test passes, but the new one matches the stored value, so the outcome stays
            // Incorrect.
            if (!confirmed && (!oldPasswordRight(oldPassword, stored) ||
                               CheckPassword(newPassword, stored).Matches))
                return;
            result->hash.record = HashPassword(newPassword, &result->hash.error);
            result->outcome = result->hash.record ? Outcome::Record : Outcome::HashFailed;
        },
        [this, result, confirmed] { finish(result->outcome, result->hash, confirmed); });
}

void PasswordChange::finish(Outcome outcome, const HashResult& hash, bool confirmed) {
    bool stored = false;
    switch (outcome) {
    case Outcome::Incorrect:
        m_ctx.UpdateStatus(m_ctx.LoadTranslation(QStringLiteral("PasswordIncorrect")),
                           StatusIcon::Error, Priority::Result);
        break;
    case Outcome::HashFailed:
        m_ctx.reportFailure(QStringLiteral("P_HashPassword"), hash.error);
        break;
    case Outcome::Record:
        // storePasswordRecord reports its own write failure, so a text is added here only on
        // success.
        stored = storePasswordRecord(m_registry, *hash.record);
        if (stored)
            m_ctx.UpdateStatus(m_ctx.LoadTranslation(confirmed ? QStringLiteral("HostsProtected")
                                                               : QStringLiteral("PasswordChanged")),
                               StatusIcon::Info, Priority::Result);
        break;
    }
    // finished is emitted for every outcome, and carries true only when the record was read back
    // from the store.
    Q_EMIT finished(stored);
}
