#include "PasswordStore.h"

#include "settings/Registry.h"

bool storePasswordRecord(Registry& registry, const QString& record) {
    registry.WriteRegistry(kProgramKey, QStringLiteral("Password"), record);
    // WriteRegistry reports but returns nothing. Every record has a fresh salt, so finding it
    // in the store proves that this write arrived.
    QString stored;
    return !registry.store().read(kProgramKey, QStringLiteral("Password"), &stored, false) &&
           stored == record;
}
