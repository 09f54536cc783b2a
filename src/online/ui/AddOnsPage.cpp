/*
 * Shows the add-on catalogue once the AddOns object given to setAddOns has fetched it. Selecting
 * the page or pressing Reload starts the download. A failure shows its text and the Reload button,
 * and a loaded catalogue rebuilds everything shown. m_entries holds one Entry per shown add-on,
 * with the featured one first when there is one, and ties each record to the buttons that stand
 * for it; m_rows holds only the row widgets. Button states follow isDownloaded and are refreshed
 * when a download of an entry's file finishes. The page grows with its rows, and heightChanged
 * tells the window.
 */
#include "AddOnsPage.h"

#include "AddOnRow.h"
#include "i18n/ui/InterfaceTexts.h"
#include "online/AddOns.h"
#include "services/AppContext.h"
#include "ui_AddOnsPage.h"
#include "widgets/PageServices.h"

#include <QCoreApplication>

// The page's pictures live in a static library: register them before the form loads them.
static void initOnlineResources() {
    Q_INIT_RESOURCE(online);
}

namespace {
constexpr int kRowStep = AddOnRow::kHeight + 1; // the container's silver shows between rows
constexpr int kRowsTop = 155;                   // the rows' container plus the space below it
} // namespace

AddOnsPage::AddOnsPage(PageServices& services, QWidget* parent)
    : PageWidget(Page::AddOns, services, parent), ui(new Ui::AddOnsPage) {
    initOnlineResources();
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    AddOnLook::setUpButton(ui->button_Menu3_FeaturedDownload,
                           QStringLiteral(":/online/img/download.svg"));
    AddOnLook::setUpButton(ui->button_Menu3_FeaturedAddToHosts,
                           QStringLiteral(":/online/img/add_to_hosts.svg"));
    // The box stays hidden until a catalogue with a featured record arrives; the loading box
    // covers its place until then.
    ui->panel_Menu3_Featured->hide();
    connect(ui->button_Menu3_Reload, &QPushButton::clicked, this, &AddOnsPage::downloadAddOns);
}

AddOnsPage::~AddOnsPage() = default;

void AddOnsPage::setAddOns(AddOns& addOns) {
    m_addOns = &addOns;
    connect(&addOns, &AddOns::catalogueFailed, this, &AddOnsPage::catalogueFailed);
    connect(&addOns, &AddOns::catalogueLoaded, this, &AddOnsPage::catalogueLoaded);
    connect(&addOns, &AddOns::downloadFinished, this, &AddOnsPage::downloadFinished);

    // The featured box's controls stand for the featured entry, the first one once loaded.
    connect(ui->button_Menu3_FeaturedDownload, &QToolButton::clicked, this, [this] {
        // The first entry is featured only when catalogueLoaded found a featured record; before a
        // load, or without one, the click does nothing.
        if (!m_entries.isEmpty() && m_entries.first().featured)
            m_addOns->download(m_entries.first().record);
    });
    connect(ui->button_Menu3_FeaturedAddToHosts, &QToolButton::clicked, this, [this] {
        if (!m_entries.isEmpty() && m_entries.first().featured)
            emit addToHostsRequested(m_entries.first().record, true);
    });
    connect(ui->label_Menu3_FeaturedAuthor, &ClickableLabel::clicked, this, [this] {
        if (!m_entries.isEmpty() && m_entries.first().featured)
            m_addOns->openAuthorLink(m_entries.first().record);
    });
}

void AddOnsPage::onSelected(Page) {
    // Lets the window paint the newly selected page before the catalogue request starts.
    QCoreApplication::processEvents();
    downloadAddOns();
}

// Also Reload's click. Does nothing while a load runs or once one has succeeded.
void AddOnsPage::downloadAddOns() {
    if (!m_addOns || m_addOns->AddOnsLoaded() || m_addOns->loading())
        return;
    // Cleared so that retranslate shows Loading again rather than the failure text.
    m_failed = false;
    setControlText(this, "label_Menu3_Loading",
                   services().context().LoadTranslation(QStringLiteral("Loading")));
    ui->button_Menu3_Reload->hide();
    m_addOns->downloadAddOns();
}

void AddOnsPage::catalogueFailed(const QString& text) {
    // retranslate reads this flag to keep showing the failure text in a new language.
    m_failed = true;
    ui->label_Menu3_Loading->setText(text);
    ui->button_Menu3_Reload->show();
}

void AddOnsPage::catalogueLoaded() {
    const AddOnCatalogue& catalogue = m_addOns->catalogue();
    // The rows are children of the container, so they are deleted here by hand. Emptying both
    // lists keeps a second load from leaving old rows and entries beside the new ones.
    qDeleteAll(m_rows);
    m_rows.clear();
    m_entries.clear();
    // Without its featured record the loading box stays over the featured box.
    if (catalogue.featured)
        showFeatured(*catalogue.featured);
    for (const AddOnRecord& record : catalogue.listed) {
        addRow(record);
        // The page draws while it fills.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Example: 3 rows give a container 3 * 61 = 183 px high and a page of max(287, 183 + 155) =
    // 338 px, which then scrolls.
    ui->panel_Menu3_Container->resize(ui->panel_Menu3_Container->width(),
                                      int(m_rows.size()) * kRowStep);
    resize(width(), qMax(kMinimumHeight, ui->panel_Menu3_Container->height() + kRowsTop));
    emit heightChanged();
}

void AddOnsPage::showFeatured(const AddOnRecord& record) {
    // featured is true and row is null, which tells showTexts to fill the box's own labels.
    Entry entry{record, true, ui->button_Menu3_FeaturedDownload,
                ui->button_Menu3_FeaturedAddToHosts, nullptr};
    m_entries.append(entry);
    showButtons(entry);
    showTexts(entry);
    ui->panel_Menu3_Featured->show();
    ui->panel_Menu3_Loading->hide();
}

void AddOnsPage::addRow(const AddOnRecord& record) {
    auto* row = new AddOnRow(record.id, ui->panel_Menu3_Container);
    // Each row is placed below the ones already built; the fourth row (index 3) starts at y 183.
    row->setGeometry(0, int(m_rows.size()) * kRowStep, ui->panel_Menu3_Container->width(),
                     AddOnRow::kHeight);
    Entry entry{record, false, row->downloadButton(), row->addButton(), row};
    m_entries.append(entry);
    m_rows.append(row);
    // record is captured by value, so each lambda keeps its own copy when m_entries is cleared and
    // rebuilt.
    connect(row, &AddOnRow::downloadClicked, this, [this, record] { m_addOns->download(record); });
    connect(row, &AddOnRow::addToHostsClicked, this,
            [this, record] { emit addToHostsRequested(record, false); });
    connect(row, &AddOnRow::authorClicked, this,
            [this, record] { m_addOns->openAuthorLink(record); });
    showButtons(entry);
    showTexts(entry);
    row->show();
}

void AddOnsPage::showButtons(const Entry& entry) {
    // Download is enabled only for a downloadable record whose file is missing; add is enabled
    // only once the file exists.
    const bool downloaded = m_addOns->isDownloaded(entry.record);
    entry.download->setEnabled(entry.record.downloadable() && !downloaded);
    entry.add->setEnabled(downloaded);
}

// Every entry of the file swaps its buttons (a file may stand for more than one add-on).
void AddOnsPage::downloadFinished(const QString& fileName, bool ok) {
    // A failed download leaves every button as it was.
    if (!ok)
        return;
    for (const Entry& entry : std::as_const(m_entries)) {
        if (entry.record.fileName == fileName)
            showButtons(entry);
    }
}

void AddOnsPage::retranslate() {
    const AppContext& ctx = services().context();
    setTexts(this, ctx,
             {
                 {"label_menu3_AddOns", "HostsFileAddOns"},
                 {"label_Menu3_AddOnDescription", "AddOnDescription"},
                 {"icon_Menu3_Featured", "Featured", TextTarget::Hint},
                 {"button_Menu3_FeaturedDownload", "DownloadAddOn", TextTarget::Hint},
                 {"button_Menu3_FeaturedAddToHosts", "AddToHosts", TextTarget::Hint},
                 {"label_Menu3_Loading", m_failed ? "CantDownloadAddOns_List" : "Loading"},
                 {"button_Menu3_Reload", "Reload"},
             });
    for (const Entry& entry : std::as_const(m_entries))
        showTexts(entry);
}

// The captions built from the catalogue carry texts of the current language.
void AddOnsPage::showTexts(const Entry& entry) {
    const AppContext& ctx = services().context();
    const AddOnRecord& r = entry.record;
    // Only the featured entry has no row. Its texts go into the box's labels, using the featured
    // title that the AddOns object builds.
    if (!entry.row) {
        AddOnLook::setElided(ui->label_Menu3_FeaturedTitle, m_addOns->featuredTitle(r));
        AddOnLook::setElided(ui->label_Menu3_FeaturedDescription, r.description);
        AddOnLook::setAuthorLink(ui->label_Menu3_FeaturedAuthor, r.hasAuthorLink());
        AddOnLook::setElided(ui->label_Menu3_FeaturedAuthor, m_addOns->authorCaption(r));
        return;
    }
    // Row hints are set here as well, so they follow the language on every retranslate.
    entry.row->setTexts(r.title, r.description, m_addOns->authorCaption(r), r.hasAuthorLink());
    entry.row->setHints(ctx.LoadTranslation(QStringLiteral("DownloadAddOn")),
                        ctx.LoadTranslation(QStringLiteral("AddToHosts")));
}
