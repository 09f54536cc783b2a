/*
 * Parses the add-on catalogue. The first line's Featured value picks the featured record, each
 * line containing the Id key starts a record, and the five lines after it give that record's
 * fields by position.
 */
#include "AddOnCatalogue.h"

#include "ServiceValues.h"
#include "core/Notifier.h"
#include "settings/KeyedLine.h"

namespace {

const QByteArray kIdKey = "#Id=\"";

// A whole number written in decimal digits only, or 0.
int wholeNumber(QByteArrayView text) {
    // At most nine digits keep the value below the int limit: 999999999 still fits, while ten
    // digits return 0.
    if (text.isEmpty() || text.size() > 9)
        return 0;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

QString valueAt(const TextLines& lines, qsizetype i) {
    // A record near the end of the file gets empty fields for lines that do not exist.
    if (i >= lines.size())
        return QString();
    return QString::fromUtf8(TextBetween("=\"", "\";", lines.at(i)));
}

AddOnRecord recordAt(const TextLines& lines, qsizetype start, int id) {
    AddOnRecord r;
    r.id = id;
    r.title = valueAt(lines, start + 1);
    r.description = valueAt(lines, start + 2);
    r.fileName = valueAt(lines, start + 3);
    r.author = valueAt(lines, start + 4);
    r.authorLink = serviceLinkOrNoLink(valueAt(lines, start + 5));
    return r;
}

} // namespace

bool AddOnRecord::downloadable() const {
    return isBareFileName(fileName);
}

bool AddOnRecord::hasAuthorLink() const {
    return authorLink != kNoLink;
}

AddOnCatalogue readAddOnCatalogue(const TextLines& lines) {
    AddOnCatalogue c;
    if (lines.isEmpty())
        return c;
    c.featuredId = wholeNumber(TextBetween("#Featured=\"", "\";", lines.at(0)));
    for (QByteArrayView line : lines.lines()) {
        if (line.contains(kIdKey))
            ++c.count;
    }
    const QByteArray featuredText = QByteArray::number(c.featuredId);
    const QByteArray featuredLine = kIdKey + featuredText + "\";";
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArrayView line = lines.at(i);
        if (!line.contains(kIdKey))
            continue;
        const QByteArray idText = TextBetween(kIdKey, "\";", line);
        const int id = wholeNumber(idText);
        // N counts the record lines, so when three records have the ids 1, 2 and 5, the record
        // with id 5 is dropped.
        if (id < 1 || id > c.count)
            continue;
        if (c.featuredId != 0 && !c.featured && line.contains(featuredLine))
            c.featured = recordAt(lines, i, id);
        // The test compares text: an Id written 007 parses to 7 but differs from the featured text
        // 7, so that record is listed and not featured.
        if (c.featuredId == 0 || idText != featuredText)
            c.listed.append(recordAt(lines, i, id));
    }
    return c;
}
