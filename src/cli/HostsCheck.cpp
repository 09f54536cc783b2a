/*
 * Lists hosts-file lines that are not valid entries: each line loses any text from '#' on, splits
 * into blank-separated fields, and must start with an IP address followed by one or more host
 * names.
 */
#include "HostsCheck.h"

#include "hosts/DomainIp.h"
#include "hosts/HostName.h"

#include <QHostAddress>

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Splits on spaces and tabs only; runs of them collapse, so no empty fields appear.
QList<QByteArrayView> fields(QByteArrayView line) {
    QList<QByteArrayView> out;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        if (i > start)
            out.append(line.sliced(start, i - start));
    }
    return out;
}

// Dotted IPv4 with four parts, or IPv6 text.
bool isIpAddress(QByteArrayView text) {
    if (text.indexOf(':') < 0 && text.count('.') != 3)
        return false;
    // Text with a '%' zone suffix is refused before QHostAddress parses it.
    if (text.indexOf('%') >= 0)
        return false;
    QHostAddress address;
    return address.setAddress(QString::fromLatin1(text));
}
} // namespace

QList<HostsProblem> checkHostsLines(const TextLines& lines) {
    QList<HostsProblem> problems;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArrayView line = lines.at(n);
        const qsizetype hash = line.indexOf('#');
        const QList<QByteArrayView> parts = fields(hash >= 0 ? line.first(hash) : line);
        if (parts.isEmpty())
            continue;
        QString reason;
        if (!isIpAddress(parts.first())) {
            reason = QStringLiteral("not an IP address: ") + QString::fromUtf8(parts.first());
        } else if (parts.size() == 1) {
            reason = QStringLiteral("no host name");
        } else {
            // Stops at the first field isHostName refuses, so a line yields one reason at most.
            for (qsizetype i = 1; i < parts.size() && reason.isEmpty(); ++i) {
                if (!isHostName(parts[i]))
                    reason = QStringLiteral("not a host name: ") + QString::fromUtf8(parts[i]);
            }
        }
        if (!reason.isEmpty())
            problems.append({n + 1, line.toByteArray(), reason});
    }
    return problems;
}
