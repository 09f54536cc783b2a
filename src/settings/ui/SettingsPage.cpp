/*
 * The settings page, with the general switches, the language and opening-tab lists and the about
 * text. Knob clicks are re-emitted as switchClicked, and the lists write the Language and
 * OpeningTab options through the context. retranslate reloads every text and refills both lists.
 * layoutChoices resizes the labels and stretches the lists after texts change, after a language is
 * chosen and whenever the page is selected.
 */
#include "SettingsPage.h"

#include "i18n/ui/InterfaceTexts.h"
#include "services/AppContext.h"
#include "ui_SettingsPage.h"
#include "widgets/PageServices.h"
#include "widgets/SwitchLook.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <utility>

namespace {
// Pixels left between a label's text and its list, and between a list and the panel's right edge.
constexpr int kGap = 5;
} // namespace

SettingsPage::SettingsPage(PageServices& services, QWidget* parent)
    : PageWidget(Page::Settings, services, parent), ui(new Ui::SettingsPage) {
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    connectKnobs(this, this, [this](int number) { emit switchClicked(number); });
    // activated fires only on a user's choice, not when fillChoices sets an index, so refilling
    // the lists never writes options.
    connect(ui->select_menu4_language, &QComboBox::activated, this,
            &SettingsPage::select_menu4_languageChange);
    connect(ui->select_menu4_OpeningTab, &QComboBox::activated, this,
            &SettingsPage::select_menu4_OpeningTabChange);
    connect(ui->label_menu4_MoreLanguages, &ClickableLabel::clicked, this,
            &SettingsPage::label_menu4_MoreLanguagesClick);
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::onSelected(Page) {
    layoutChoices();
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

    // Menu1_Label to Menu6_Label name the six pages. OpeningTab is stored counting from 1, so "3"
    // selects index 2.
    QStringList pages;
    for (int n = 1; n <= 6; ++n)
        pages.append(ctx.LoadTranslation(QStringLiteral("Menu%1_Label").arg(n)));
    fillChoices(ui->select_menu4_OpeningTab, pages,
                wholeNumber(ctx.ReadOption(Option::OpeningTab)) - 1);
    // New texts change the label widths, so both lists are laid out again.
    layoutChoices();
}

// The language files by name, sorted without regard to case, the chosen one selected (its
// case may differ). A name that does not lead back to its file (not valid UTF-8) is left out,
// as choosing it could never load it.
void SettingsPage::fillLanguages() {
    AppContext& ctx = services().context();
    const QDir folder(ctx.binPath(QStringLiteral("lng")));
    const QFileInfoList files =
        folder.entryInfoList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QFileInfo& f : files) {
        // Building the path again from the name and checking that it exists drops names whose
        // conversion lost bytes. A replacement character shows a name that was not valid UTF-8.
        if (QFileInfo::exists(folder.filePath(f.fileName())) &&
            !f.fileName().contains(QChar::ReplacementCharacter))
            names.append(f.completeBaseName());
    }
    // completeBaseName drops any folder and the last extension, so "lng/Deutsch.dat" gives
    // "Deutsch".
    const QString chosen = QFileInfo(ctx.ReadOption(Option::Language)).completeBaseName();
    int selected = -1;
    // The first name equal to chosen without regard to case is selected, and selected stays -1
    // when none is.
    for (int i = 0; i < names.size() && selected < 0; ++i) {
        if (names[i].compare(chosen, Qt::CaseInsensitive) == 0)
            selected = i;
    }
    fillChoices(ui->select_menu4_language, names, selected);
}

// Each list starts 5 pixels right of its label's text and ends 5 pixels before the box's edge.
void SettingsPage::layoutChoices() {
    // The right edge is measured inside panel_Language, so the lists follow the panel's width.
    const int right = ui->panel_Language->width() - kGap;
    for (auto [label, list] :
         {std::pair{ui->label_menu4_SetLanguage, ui->select_menu4_language},
          std::pair{ui->label_menu4_OpeningTab, ui->select_menu4_OpeningTab}}) {
        // The label is narrowed to its text's advance, so the list starts just after the text. For
        // example, a label at x=10 with text width 80 gives left=95, and a panel 300 wide gives
        // right=295 and a list width of 200.
        label->resize(label->fontMetrics().horizontalAdvance(label->text()), label->height());
        const int left = label->x() + label->width() + kGap;
        list->setGeometry(left, list->y(), right - left, list->height());
    }
}

void SettingsPage::select_menu4_languageChange(int index) {
    if (index < 0)
        return;
    // The listed name plus ".dat" becomes the file name, with the case exactly as listed.
    services().context().WriteOption(Option::Language, ui->select_menu4_language->itemText(index) +
                                                           QStringLiteral(".dat"));
    emit languageChosen();
    layoutChoices();
}

void SettingsPage::select_menu4_OpeningTabChange(int index) {
    if (index >= 0)
        services().context().WriteOption(Option::OpeningTab, QString::number(index + 1));
}

// Only a web link is handed to the desktop: the option comes from the service's reply.
void SettingsPage::label_menu4_MoreLanguagesClick() {
    AppContext& ctx = services().context();
    // StrictMode rejects malformed text. The scheme is lowercased so "HTTPS" passes, and the host
    // check rejects forms such as "http:foo".
    const QUrl link(ctx.ReadOption(Option::MoreLanguages), QUrl::StrictMode);
    const QString scheme = link.scheme().toLower();
    if (link.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !link.host().isEmpty())
        ctx.platform().openLink(link.toString());
}
