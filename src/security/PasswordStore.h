#pragma once

#include <QString>

class Registry;

// Writes a password record to the value store's Password. False when it did not arrive; the
// store has then reported its failure itself.
bool storePasswordRecord(Registry& registry, const QString& record);
