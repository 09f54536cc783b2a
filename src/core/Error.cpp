/*
 * Turns error kinds into their names, formats failure texts and builds errors from errno values
 * with the system's message.
 */
#include "Error.h"

#include <cerrno>
#include <cstring>

QString errorKindName(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::EFOpenError:
        return QStringLiteral("EFOpenError");
    case ErrorKind::EFCreateError:
        return QStringLiteral("EFCreateError");
    case ErrorKind::EReadError:
        return QStringLiteral("EReadError");
    case ErrorKind::EWriteError:
        return QStringLiteral("EWriteError");
    case ErrorKind::ERegistryException:
        return QStringLiteral("ERegistryException");
    case ErrorKind::EInOutError:
        return QStringLiteral("EInOutError");
    case ErrorKind::EOSError:
        return QStringLiteral("EOSError");
    }
    // Reached only for a value outside the listed kinds, which then gets an empty name.
    return QString();
}

QString failureText(const QString& operation, const QString& kind, const QString& detail) {
    return QLatin1Char('[') + operation + QLatin1Char('/') + kind + QStringLiteral("] ") + detail;
}

QString systemMessage(int errnoValue) {
    // strerror's text is in the C library's locale encoding, hence fromLocal8Bit.
    return QString::fromLocal8Bit(std::strerror(errnoValue));
}

Error errorFromErrno(ErrorKind kind, int errnoValue) {
    return Error{kind, systemMessage(errnoValue), errnoValue};
}

bool Error::isAboutRights() const {
    // EROFS counts too, so a read-only file system is reported like missing rights.
    return code == EACCES || code == EPERM || code == EROFS;
}
