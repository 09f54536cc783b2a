#pragma once

#include "core/TextLines.h"

#include <QString>
#include <optional>

// The current language file (LanguageList) and the lookup of texts by key.
class Translator {
public:
    // Empties the list, then reads the file. On failure the list stays empty.
    std::optional<Error> load(const QString& path);
    void clear() { m_lines.clear(); }

    // The text of Key, exactly as stored, or the empty text.
    QString LoadTranslation(const QString& key) const;

private:
    TextLines m_lines;
};

// Lower-cases the letters A to Z only, as status texts and interface texts do with the
// text of a key.
QString asciiLower(QString text);
