/*
 * Turns an HTTP request target into a file path below a served root. decodedPath strips the query,
 * percent-decodes the rest and normalises its segments. fileForTarget joins the result to the root
 * and resolves links so that the file found stays inside the root.
 */
#include "RequestPath.h"

#include <QFileInfo>
#include <QStringList>

std::optional<QString> decodedPath(const QByteArray& target) {
    if (!target.startsWith('/'))
        return std::nullopt;
    QByteArray path = target;
    const qsizetype query = path.indexOf('?');
    if (query >= 0)
        path.truncate(query);
    const QByteArray decoded = QByteArray::fromPercentEncoding(path);
    // An encoded NUL such as "%00" rejects the whole target.
    if (decoded.contains('\0'))
        return std::nullopt;
    QStringList kept;
    const QString text = QString::fromUtf8(decoded);
    for (const QString& segment : text.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // ".." is rejected anywhere rather than resolved. "." and empty segments are dropped, so
        // "/a//./b?x=1" gives "a/b" and "/" gives an empty path.
        if (segment == QLatin1String(".."))
            return std::nullopt;
        if (segment != QLatin1String("."))
            kept.append(segment);
    }
    return kept.join(QLatin1Char('/'));
}

std::optional<QString> fileForTarget(const QString& canonicalRoot, const QByteArray& target) {
    const std::optional<QString> path = decodedPath(target);
    if (!path)
        return std::nullopt;
    const QFileInfo info(canonicalRoot + QLatin1Char('/') + *path);
    const QString real = info.canonicalFilePath(); // empty when missing
    // A missing file is returned unresolved; respond then answers 404 because it is not a file.
    if (real.isEmpty())
        return canonicalRoot + QLatin1Char('/') + *path;
    // The added '/' stops a sibling such as "/srv/ab" from passing for root "/srv/a". The root
    // itself resolves to canonicalRoot without a trailing '/', so it is refused as well.
    if (!real.startsWith(canonicalRoot + QLatin1Char('/')))
        return std::nullopt;
    return real;
}
