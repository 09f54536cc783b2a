#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A JSON string literal, quotes included. Bytes that are not UTF-8 become U+FFFD.
QByteArray jsonString(QByteArrayView bytes);
QByteArray jsonString(const QString& text);
