#pragma once

#include "core/TextLines.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The text between two markers of Source. "@start" and "@end" stand for the text's ends.
// A missing marker gives the empty text; matching is exact and case-sensitive.
QByteArray TextBetween(QByteArrayView startMarker, QByteArrayView endMarker, QByteArrayView source);
QString TextBetween(const QString& startMarker, const QString& endMarker, const QString& source);

// Index of the first line that contains probe anywhere, or -1.
qsizetype firstLineContaining(const TextLines& lines, QByteArrayView probe);

// The whole keyed line #Key="value";
QByteArray keyedLine(QByteArrayView key, QByteArrayView value);
