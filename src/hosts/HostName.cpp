/*
 * Checks host-name syntax and turns a typed name into the form written to the hosts file.
 * isHostName walks the bytes once and checks each label when its dot or the end is reached.
 * hostNameForFile refuses control bytes and keeps pure ASCII as typed. It converts other valid
 * UTF-8 to its ACE form and then checks that with isHostName.
 */
#include "HostName.h"

#include <QString>
#include <QUrl>

namespace {
bool isLabelChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}
} // namespace

bool isHostName(QByteArrayView domain) {
    if (domain.isEmpty() || domain.size() > 253)
        return false;
    qsizetype labelStart = 0;
    // The loop runs one step past the end, so the last label is checked like the others. For
    // "a..b" the middle label has length 0 and fails.
    for (qsizetype i = 0; i <= domain.size(); ++i) {
        if (i < domain.size() && domain[i] != '.') {
            if (!isLabelChar(domain[i]))
                return false;
            continue;
        }
        const qsizetype length = i - labelStart;
        if (length < 1 || length > 63 || domain[labelStart] == '-' || domain[i - 1] == '-')
            return false;
        labelStart = i + 1;
    }
    return true;
}

std::optional<QByteArray> hostNameForFile(QByteArrayView typed) {
    bool ascii = true;
    for (char c : typed) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            return std::nullopt;
        ascii = ascii && u < 0x80;
    }
    if (ascii)
        return isHostName(typed) ? std::optional(typed.toByteArray()) : std::nullopt;

    const QString text = QString::fromUtf8(typed);
    if (text.toUtf8() != typed) // not UTF-8: the decoder replaced something
        return std::nullopt;
    for (QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return std::nullopt;
    }
    const QByteArray ace = QUrl::toAce(text);
    if (!isHostName(ace))
        return std::nullopt;
    return ace;
}
