/*
 * Checks strings that come from the web service and builds the addresses of its files. serviceUrl
 * and serviceLinkOrNoLink both rest on isServiceLink, so a base or a link that is not an absolute
 * http or https URL with a host gives an invalid URL or kNoLink.
 */
#include "ServiceValues.h"

#include "core/Notifier.h"

bool isServiceLink(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString serviceLinkOrNoLink(const QString& text) {
    return isServiceLink(text) ? text : kNoLink;
}

bool isBareFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':'))
            return false;
    }
    return true;
}

QUrl serviceUrl(const QString& base, const QString& path) {
    if (!isServiceLink(base))
        return QUrl();
    QString url = base;
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return QUrl(url + path, QUrl::StrictMode);
}

QString urlPathPiece(const QString& fileName) {
    return QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}
