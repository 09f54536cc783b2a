/*
 * Checks a typed unlock password off the caller's thread and applies the result on it. start()
 * reads the stored Password and queues CheckPassword, plus a fresh hash when a clear-text password
 * matched. finish() then stores that hash or records the failed attempt, before emitting one of
 * the two signals.
 */
#include "UnlockAttempt.h"

#include "FailedAttempts.h"
#include "PasswordStore.h"
#include "services/AppContext.h"
#include "settings/Registry.h"

#include <memory>

UnlockAttempt::UnlockAttempt(AppContext& ctx, Registry& registry, QObject* parent)
    : QObject(parent), m_ctx(ctx), m_registry(registry) {}

bool UnlockAttempt::start(const QString& typed) {
    if (typed.isEmpty() || m_worker.isBusy())
        return false;
    const QString stored = m_registry.ReadRegistry(QStringLiteral("Password"));
    struct Outcome {
        PasswordCheck check;
        HashResult upgrade;
    };
    auto outcome = std::make_shared<Outcome>();
    return m_worker.run(
        [typed, stored, outcome] {
            outcome->check = CheckPassword(typed, stored);
            // Hashing runs in the same job only for a clear-text match, so the upgrade needs no
            // second job.
            if (outcome->check.Matches && outcome->check.NeedsUpgrade)
                outcome->upgrade.record = HashPassword(typed, &outcome->upgrade.error);
        },
        [this, outcome] { finish(outcome->check, outcome->upgrade); });
}

void UnlockAttempt::finish(PasswordCheck check, const HashResult& upgrade) {
    if (check.Matches) {
        if (check.NeedsUpgrade) {
            // Unlocking goes ahead even when the hash failed or storePasswordRecord returns false.
            if (upgrade.record)
                storePasswordRecord(m_registry, *upgrade.record);
            else
                m_ctx.reportFailure(QStringLiteral("P_HashPassword"), upgrade.error);
        }
        Q_EMIT unlocked();
        return;
    }
    // The option is read when the result arrives, not when the attempt started.
    const bool logged = m_ctx.optionIsTrue(Option::SaveFailedAttempts);
    if (logged)
        FailedAttemptsLog(m_ctx).recordFailedAttempt(QDateTime::currentDateTime());
    Q_EMIT wrongPassword(logged);
}
