#pragma once

#include "core/AsciiCase.h"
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
