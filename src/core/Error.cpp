#include "Error.h"

#include <cstring>

QString systemMessage(int errnoValue) {
    return QString::fromLocal8Bit(std::strerror(errnoValue));
}

Error errorFromErrno(const QString& kind, int errnoValue) {
    return Error{kind, systemMessage(errnoValue)};
}
