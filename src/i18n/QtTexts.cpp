/*
 * Installs Qt's own translations for the chosen language file's language and removes them before
 * the next language is installed or on destruction; m_installed owns them.
 */
#include "QtTexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>

std::optional<QLocale> localeOfLanguageFile(const QString& fileName) {
    const QString name = QFileInfo(fileName).completeBaseName();
    // Compares each language's English name with the file name, ignoring case: "german.dat" gives
    // German.
    for (int l = QLocale::AnyLanguage + 1; l <= QLocale::LastLanguage; ++l) {
        const auto language = QLocale::Language(l);
        if (QLocale::languageToString(language).compare(name, Qt::CaseInsensitive) == 0)
            return QLocale(language);
    }
    return std::nullopt;
}

QtTexts::~QtTexts() {
    removeInstalled();
}

void QtTexts::follow(const QString& languageFileName) {
    removeInstalled();
    const std::optional<QLocale> locale = localeOfLanguageFile(languageFileName);
    // English needs nothing installed.
    if (!locale || locale->language() == QLocale::English)
        return;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* domain : {"qtbase", "qscintilla"}) {
        auto translator = std::make_unique<QTranslator>();
        // A translator is kept only when it both loads and installs; otherwise it is destroyed at
        // the end of the iteration.
        if (translator->load(*locale, QLatin1String(domain), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator.get()))
            m_installed.push_back(std::move(translator));
    }
}

void QtTexts::removeInstalled() {
    // Without an application object the list is only emptied.
    if (QCoreApplication::instance() == nullptr)
        m_installed.clear();
    for (const std::unique_ptr<QTranslator>& translator : m_installed)
        QCoreApplication::removeTranslator(translator.get());
    m_installed.clear();
}
