/*
 * Reads and rewrites options on the first line that contains #Name=". The value is the text
 * between =" and "; on that line.
 */
#include "Options.h"

#include "KeyedLine.h"

namespace {
// "Language" gives #Language=", so lines for #LanguageX=" or #XLanguage=" do not match.
QByteArray probeFor(const QString& name) {
    return '#' + name.toUtf8() + "=\"";
}
} // namespace

QString Options::ReadOption(const QString& name) const {
    qsizetype i = firstLineContaining(m_lines, probeFor(name));
    if (i < 0)
        return QString();
    return QString::fromUtf8(TextBetween("=\"", "\";", m_lines.at(i)));
}

void Options::WriteOption(const QString& name, const QString& value) {
    qsizetype i = firstLineContaining(m_lines, probeFor(name));
    if (i >= 0)
        m_lines.replace(i, keyedLine(name.toUtf8(), value.toUtf8()));
}

bool Options::isTrue(const QString& name) const {
    return ReadOption(name) == QLatin1String("true");
}
