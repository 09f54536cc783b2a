/*
 * Text helpers for keyed lines. One template serves both the byte and the UTF-16 TextBetween.
 * firstLineContaining finds a line by case-sensitive substring, and keyedLine builds a line in the
 * #Key="value"; form that these helpers read back.
 */
#include "KeyedLine.h"

namespace {
// The overloads let the template return an owning copy from either view type.
QByteArray own(QByteArrayView v) {
    return v.toByteArray();
}
QString own(QStringView v) {
    return v.toString();
}

// The end marker is searched only after the start marker. For #A="x"; with markers =" and "; this
// gives x, and a start marker equal to "@start" means offset 0.
template <typename Text, typename View>
Text between(View start, View end, View source, View startToken, View endToken) {
    qsizetype from = 0;
    if (start != startToken) {
        qsizetype at = source.indexOf(start);
        if (at < 0)
            return Text();
        from = at + start.size();
    }
    qsizetype to = source.size();
    if (end != endToken) {
        qsizetype at = source.indexOf(end, from);
        if (at < 0)
            return Text();
        to = at;
    }
    return own(source.sliced(from, to - from));
}
} // namespace

QByteArray TextBetween(QByteArrayView startMarker, QByteArrayView endMarker,
                       QByteArrayView source) {
    return between<QByteArray, QByteArrayView>(startMarker, endMarker, source, "@start", "@end");
}

QString TextBetween(const QString& startMarker, const QString& endMarker, const QString& source) {
    return between<QString, QStringView>(startMarker, endMarker, source, u"@start", u"@end");
}

qsizetype firstLineContaining(const TextLines& lines, QByteArrayView probe) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(probe))
            return i;
    }
    return -1;
}

QByteArray keyedLine(QByteArrayView key, QByteArrayView value) {
    QByteArray line;
    // The 5 extra bytes are '#', '=', the two quotes and ';'.
    line.reserve(key.size() + value.size() + 5);
    line.append('#').append(key).append("=\"").append(value).append("\";");
    return line;
}
