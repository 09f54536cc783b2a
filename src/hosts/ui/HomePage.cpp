/*
 * Shows the analysis of the in-memory hosts list and runs the quick actions on it. Block and boost
 * take the name typed in their box, while unblock and unboost take the name chosen in their
 * drop-down list. Each action goes through MakeAction on HostsStore's lines and marks the page
 * unsaved when it succeeds, then the lines are analysed again, which refills the counts, the
 * analysis text and both drop-down models from HostsStore's domain lists. Save writes the lines to
 * the file and Reload reads them back. An event filter on the two boxes puts the translated
 * example back when an edit ends.
 */
#include "HomePage.h"

#include "hosts/HostsAnalysis.h"
#include "i18n/ui/InterfaceTexts.h"
#include "services/AppContext.h"
#include "ui_HomePage.h"
#include "widgets/Dialogs.h"
#include "widgets/DomainDropDown.h"
#include "widgets/DomainTemplate.h"
#include "widgets/HostsSaveGuard.h"
#include "widgets/PageServices.h"

#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QTimer>

static void initHostsResources() {
    Q_INIT_RESOURCE(hosts);
}

HomePage::HomePage(PageServices& services, QWidget* parent)
    : PageWidget(Page::Home, services, parent), ui(new Ui::HomePage) {
    // The resource is registered before setupUi builds the widgets.
    initHostsResources();
    ui->setupUi(this);
    ui->shape_Menu1_SaveHighlight->hide();
    // The drop-downs are bound to the two models once; AnalyseHosts later changes only the models'
    // domains.
    showDomainsInDropDown(ui->select_Menu1_unblock, &m_unblockItems);
    showDomainsInDropDown(ui->select_Menu1_unboost, &m_unboostItems);

    const std::pair<ClickableLabel*, DomainAction> arrows[] = {
        {ui->icon_ArrowRight1, DomainAction::Block},
        {ui->icon_ArrowRight2, DomainAction::Unblock},
        {ui->icon_ArrowRight3, DomainAction::Boost},
        {ui->icon_ArrowRight4, DomainAction::Unboost},
    };
    // Each arrow captures its own action by value, so one slot serves all four rows.
    for (const auto& arrow : arrows) {
        const DomainAction action = arrow.second;
        connect(arrow.first, &ClickableLabel::clicked, this,
                [this, action] { icon_arrowright1click(action); });
    }
    // Clicks, Enter and focus changes on the two boxes reach eventFilter; the drop-downs are not
    // filtered.
    ui->edit_menu1_block->installEventFilter(this);
    ui->edit_menu1_boost->installEventFilter(this);

    connect(ui->button_Menu1_Save, &QPushButton::clicked, this, &HomePage::button_menu1_saveclick);
    connect(ui->button_Menu1_Reload, &QPushButton::clicked, this,
            &HomePage::button_menu1_reloadclick);
    connect(ui->button_Menu1_Show, &QPushButton::clicked, this, &HomePage::button_Menu1_ShowClick);
}

HomePage::~HomePage() = default;

void HomePage::onSelected(Page) {
    AnalyseHosts(true);
}

void HomePage::takeFocus() {
    ui->edit_menu1_block->setFocus(Qt::TabFocusReason);
}

void HomePage::retranslate() {
    setTexts(this, services().context(),
             {
                 {"label_Menu1_Yourhostsfile", "YourHostsFile"},
                 {"label_Menu1_block", "BlockDomain"},
                 {"label_Menu1_unblock", "UnblockDomain"},
                 {"label_Menu1_boost", "BoostDomain"},
                 {"label_Menu1_unboost", "UnboostDomain"},
                 {"edit_menu1_block", "DefaultDomainUrl"},
                 {"edit_menu1_boost", "DefaultDomainUrl"},
                 {"button_Menu1_Reload", "Reload"},
                 {"button_Menu1_Save", "Save"},
                 {"button_Menu1_Show", "Show"},
             });
}

void HomePage::AnalyseHosts(bool showStatus) {
    AppContext& ctx = services().context();
    HostsStore& hosts = services().hosts();
    // lists refers to the same DomainLists object the analysis writes into, so the refresh passed
    // to it reads the new result.
    const DomainLists& lists = hosts.domains();
    // The lists refill the memory the drop-down lists share with them now.
    m_unblockItems.setDomains(DomainList());
    m_unboostItems.setDomains(DomainList());
    ::AnalyseHosts(ctx, hosts.lines(), hosts.domains(), showStatus, [&] {
        m_unblockItems.setDomains(lists.blocked);
        m_unboostItems.setDomains(lists.boosted);
        // An empty list sets index -1, which leaves its drop-down with no selection.
        ui->select_Menu1_unblock->setCurrentIndex(lists.blocked.isEmpty() ? -1 : 0);
        ui->select_Menu1_unboost->setCurrentIndex(lists.boosted.isEmpty() ? -1 : 0);
        ui->label_Menu1_blocked->setText(QString::number(lists.blocked.size()));
        ui->label_Menu1_boosted->setText(QString::number(lists.boosted.size()));
        ui->label_Menu1_hostsanalyse->setText(hostsAnalysisText(ctx, hosts.lines().size(), lists));
    });
}

bool HomePage::eventFilter(QObject* watched, QEvent* event) {
    // Only the two filtered line edits pass this cast; any other watched object goes to the base
    // filter.
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            editClick(box);
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter runs the block action in the block box and the boost action in the other box, then
        // the example returns and the page takes the focus; returning true keeps the key from the
        // box.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            icon_arrowright1click(box == ui->edit_menu1_block ? DomainAction::Block
                                                              : DomainAction::Boost);
            editingDone(box, true);
            return true;
        }
        break;
    }
    case QEvent::FocusIn: {
        // The idle example is selected, so that typing replaces it; a click that brought the
        // focus has put the template in its place by then.
        const QString example =
            services().context().LoadTranslation(QStringLiteral("DefaultDomainUrl"));
        // The zero-delay timer runs after the pending events are handled, so focus and text are
        // tested again at that time, since both may have changed.
        QTimer::singleShot(0, box, [box, example] {
            if (box->hasFocus() && box->text() == example)
                box->selectAll();
        });
        break;
    }
    case QEvent::FocusOut: {
        // Leaving the box ends the edit; a context menu or another window does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The focus is already on its way elsewhere: only the text goes back.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            editingDone(box, false);
        break;
    }
    default:
        break;
    }
    // Every event except a handled Enter goes on to the box unchanged.
    return false;
}

void HomePage::editClick(QLineEdit* box) {
    // Only a click on the idle example starts the template; a box holding typed text is left as it
    // is.
    if (box->text() != services().context().LoadTranslation(QStringLiteral("DefaultDomainUrl")))
        return;
    startDomainTemplate(box, Qt::MouseFocusReason);
}

void HomePage::editingDone(QLineEdit* box, bool focusPage) {
    // setFocus below moves the focus out of the box, whose FocusOut calls editingDone again; the
    // flag makes that nested call return at once.
    if (m_endingEdit)
        return;
    m_endingEdit = true;
    box->setText(services().context().LoadTranslation(QStringLiteral("DefaultDomainUrl")));
    if (focusPage)
        setFocus(Qt::OtherFocusReason);
    m_endingEdit = false;
}

void HomePage::icon_arrowright1click(DomainAction row) {
    AppContext& ctx = services().context();
    HostsStore& hosts = services().hosts();
    const QString example = ctx.LoadTranslation(QStringLiteral("DefaultDomainUrl"));
    // The typed rows act only on a typed name: not on an empty box, the template, or the
    // example shown while the box is idle.
    auto typed = [&](const QLineEdit* box, QByteArray* domain) {
        const QString text = box->text();
        // A name typed after the example (the caret put at its end) is not a name either.
        if (text.isEmpty() || text == kDomainTemplate || text.startsWith(example))
            return false;
        *domain = text.toUtf8();
        return true;
    };

    QByteArray domain;
    DomainListModel* shownIn = nullptr;
    switch (row) {
    case DomainAction::Block:
        if (!typed(ui->edit_menu1_block, &domain))
            return;
        break;
    case DomainAction::Unblock:
        // The drop-down's current row names the domain; the model is kept so that a successful
        // action can remove the domain from it.
        domain = m_unblockItems.domainAt(ui->select_Menu1_unblock->currentIndex());
        shownIn = &m_unblockItems;
        break;
    case DomainAction::Boost:
        if (!typed(ui->edit_menu1_boost, &domain))
            return;
        break;
    case DomainAction::Unboost:
        domain = m_unboostItems.domainAt(ui->select_Menu1_unboost->currentIndex());
        shownIn = &m_unboostItems;
        break;
    }

    // check lives in its own block, so it is destroyed before AnalyseHosts runs.
    ActionOutcome outcome;
    {
        // On the hosts list the already-boosted test reads the unboost list's items.
        const DomainLists check{hosts.domains().blocked, m_unboostItems.domains()};
        outcome = MakeAction(ctx, domain, row, LinesSource::HostsList, hosts.lines(), check);
    }
    // Only a completed action removes the domain from the drop-down it came from (typed rows have
    // none), sets the unsaved mark and shows the hint; every outcome is analysed again without
    // status texts.
    if (outcome == ActionOutcome::Done) {
        if (shownIn)
            shownIn->removeFirstIgnoringCase(domain);
        m_unsaved = true;
        showSaveHint();
    }
    AnalyseHosts(false);
}

void HomePage::showSaveHint() {
    // The highlight appears only while the help option is on.
    if (services().context().optionIsTrue(Option::ShowHelp) &&
        !ui->shape_Menu1_SaveHighlight->isVisible())
        ui->shape_Menu1_SaveHighlight->show();
}

void HomePage::button_menu1_saveclick() {
    save();
}

bool HomePage::save() {
    // When the guard declines, nothing is written and the mark and the hint stay as they are.
    if (!mayReplaceHostsFile(services()))
        return false;
    HostsStore& hosts = services().hosts();
    const bool written = hosts.SaveHosts(hosts.lines());
    // Only a written file clears the unsaved mark; the hint is hidden and the restart advice shown
    // whatever the result.
    if (written)
        m_unsaved = false;
    ui->shape_Menu1_SaveHighlight->hide();
    AppContext& ctx = services().context();
    if (ctx.optionIsTrue(Option::ShowHelp))
        ctx.OpenMessage(ctx.LoadTranslation(QStringLiteral("RestartBrowser")));
    return written;
}

std::optional<Error> HomePage::reloadList(bool showStatus) {
    // On failure the list keeps its content and nothing is analysed.
    if (std::optional<Error> e = services().hosts().reload())
        return e;
    // After a successful read the list matches the file, so the unsaved mark and the hint go.
    m_unsaved = false;
    ui->shape_Menu1_SaveHighlight->hide();
    AnalyseHosts(showStatus);
    return std::nullopt;
}

void HomePage::button_menu1_reloadclick() {
    // A failed read is shown in an error dialog, and the list keeps its previous lines.
    if (std::optional<Error> e = reloadList(true))
        services().dialogs().error(e->message);
}

void HomePage::button_Menu1_ShowClick() {
    services().dialogs().showLines(services().hosts().lines(),
                                   services().context().LoadTranslation(QStringLiteral("Find")));
}
