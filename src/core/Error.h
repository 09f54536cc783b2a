#pragma once

#include <QString>

// The kinds of error the program reports; each prints as its own name in status texts.
enum class ErrorKind {
    EFOpenError,
    EFCreateError,
    EReadError,
    EWriteError,
    ERegistryException,
    EInOutError,
    EOSError,
};

QString errorKindName(ErrorKind kind);

// An error as the program reports it: its kind and the system's own message.
struct Error {
    ErrorKind kind;
    QString message;
    int code = 0; // the errno value behind it, when there is one

    QString kindName() const { return errorKindName(kind); }
    // Whether more rights would have helped (EACCES, EPERM, EROFS): only then do the reports
    // say that administrator rights are needed.
    bool isAboutRights() const;
};

// How a failure reads on the status bar and in error boxes: "[" + operation + "/" + kind + "] "
// + detail, the operation with its "P_" (or "BTN_") prefix.
QString failureText(const QString& operation, const QString& kind, const QString& detail);

// The system's message for an errno value.
QString systemMessage(int errnoValue);
Error errorFromErrno(ErrorKind kind, int errnoValue);
