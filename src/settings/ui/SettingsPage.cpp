#include "SettingsPage.h"

#include "i18n/ui/InterfaceTexts.h"
#include "services/AppContext.h"
#include "widgets/PageServices.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

SettingsPage::SettingsPage(PageServices& services, QWidget* parent)
    : PageWidget(Page::Settings, services, parent) {
    setObjectName(QStringLiteral("panel_Menu4"));
    resize(415, 487);
}

void SettingsPage::onLeft() {
    move(0, 0);
}

void SettingsPage::retranslate() {
    AppContext& ctx = services().context();
    auto text = [&ctx](const char* key) { return ctx.LoadTranslation(QLatin1String(key)); };
    setTexts(this, ctx,
             {
                 {"label_menu4_general", "General"},
                 {"label_menu4_OpenOnStartup", "OpenOnStartup"},
                 {"label_menu4_CheckForUpdates", "CheckForUpdates"},
                 {"label_menu4_ShowHelp", "ShowHelp"},
                 {"label_menu4_language", "Language"},
                 {"label_menu4_About", "About"},
                 {"label_Menu4_aboutcontent", "AboutContent"},
             });
    setControlText(this, "label_menu4_SetLanguage", withColon(text("SetLanguage")));
    setControlText(this, "label_menu4_MoreLanguages", inBrackets(text("MoreLanguages")));
    setControlText(this, "label_menu4_OpeningTab", withColon(text("SelectOpeningTab")));
    fillLanguages();

    QStringList pages;
    for (int n = 1; n <= 6; ++n)
        pages.append(ctx.LoadTranslation(QStringLiteral("Menu%1_Label").arg(n)));
    fillChoices(findChild<QComboBox*>(QStringLiteral("select_menu4_OpeningTab")), pages,
                wholeNumber(ctx.ReadOption(Option::OpeningTab)) - 1);
}

// The language files by name, the chosen one selected (its case may differ).
void SettingsPage::fillLanguages() {
    auto* languages = findChild<QComboBox*>(QStringLiteral("select_menu4_language"));
    if (!languages)
        return;
    AppContext& ctx = services().context();
    const QFileInfoList files =
        QDir(ctx.binPath(QStringLiteral("lng")))
            .entryInfoList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    QStringList names;
    for (const QFileInfo& f : files)
        names.append(f.completeBaseName());
    const QString chosen = QFileInfo(ctx.ReadOption(Option::Language)).completeBaseName();
    int selected = -1;
    for (int i = 0; i < names.size() && selected < 0; ++i) {
        if (names[i].compare(chosen, Qt::CaseInsensitive) == 0)
            selected = i;
    }
    fillChoices(languages, names, selected);
}
