#pragma once

#include <QString>

// An error as the program reports it: the kind's name (EFOpenError, EFCreateError,
// ERegistryException, ...) and the system's own message.
struct Error {
    QString kind;
    QString message;
};

// The system's message for an errno value.
QString systemMessage(int errnoValue);
Error errorFromErrno(const QString& kind, int errnoValue);
