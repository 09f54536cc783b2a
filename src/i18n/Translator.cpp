/*
 * Holds the current language file's lines and finds a text by its key.
 */
#include "Translator.h"

#include "settings/KeyedLine.h"

std::optional<Error> Translator::load(const QString& path) {
    m_lines.clear();
    Error error;
    std::optional<TextLines> lines = readTextFile(path, &error);
    if (!lines)
        return error;
    m_lines = std::move(*lines);
    return std::nullopt;
}

QString Translator::LoadTranslation(const QString& key) const {
    const QByteArray k = key.toUtf8();
    qsizetype i = firstLineContaining(m_lines, '#' + k + '=');
    if (i < 0)
        return QString();
    // For the line #Save="Save"; the text between #Save=" and "; is Save.
    return QString::fromUtf8(TextBetween('#' + k + "=\"", "\";", m_lines.at(i)));
}
