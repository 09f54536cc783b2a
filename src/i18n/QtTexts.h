#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>
#include <memory>
#include <optional>
#include <vector>

// The locale of a language file named after its language in English ("German.dat"), or
// nothing for a name Qt does not know.
std::optional<QLocale> localeOfLanguageFile(const QString& fileName);

// Qt's own texts (the standard buttons Yes, No and Cancel, the file and input dialogs, the
// editor control's menu) in the language of the chosen language file, where the system has
// Qt's translations for it; Qt's English otherwise.
class QtTexts {
public:
    QtTexts() = default;
    QtTexts(const QtTexts&) = delete;
    QtTexts& operator=(const QtTexts&) = delete;
    ~QtTexts();

    // Replaces the translations installed for the last language file by those of this one.
    void follow(const QString& languageFileName);

private:
    void removeInstalled();

    std::vector<std::unique_ptr<QTranslator>> m_installed;
};
