/*
 * Lower-cases only ASCII letters, in strings and in byte comparisons. The string is taken by value
 * and changed in place.
 */
#include "AsciiCase.h"

QString asciiLower(QString text) {
    for (QChar& c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() - 'A' + 'a');
    }
    return text;
}

bool equalIgnoringAsciiCase(QByteArrayView a, QByteArrayView b) {
    // Strings of different lengths never match. Non-ASCII bytes must be identical to match.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}
