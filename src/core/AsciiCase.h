#pragma once

#include <QByteArrayView>
#include <QString>

// Lower-casing of the letters A to Z only, as the status texts, the interface texts and the
// domain comparisons do it: other letters and bytes pass unchanged, whatever the locale.
constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
QString asciiLower(QString text);
bool equalIgnoringAsciiCase(QByteArrayView a, QByteArrayView b);
