#include "HomePage.h"

#include "DomainDropDown.h"
#include "hosts/DomainActions.h"
#include "hosts/HostsAnalysis.h"
#include "services/AppContext.h"
#include "ui_HomePage.h"
#include "widgets/Dialogs.h"
#include "widgets/Shell.h"

#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>

static void initHostsResources() {
    Q_INIT_RESOURCE(hosts);
}

namespace {
const QString kTemplate = QStringLiteral("www..com");

} // namespace

HomePage::HomePage(Shell& shell, QWidget* parent)
    : QWidget(parent), m_shell(shell), ui(new Ui::HomePage) {
    initHostsResources();
    ui->setupUi(this);
    ui->shape_Menu1_SaveHighlight->hide();
    showDomainsInDropDown(ui->select_Menu1_unblock, &m_unblockItems);
    showDomainsInDropDown(ui->select_Menu1_unboost, &m_unboostItems);

    for (QWidget* w :
         {static_cast<QWidget*>(ui->icon_ArrowRight1), static_cast<QWidget*>(ui->icon_ArrowRight2),
          static_cast<QWidget*>(ui->icon_ArrowRight3), static_cast<QWidget*>(ui->icon_ArrowRight4),
          static_cast<QWidget*>(ui->edit_menu1_block), static_cast<QWidget*>(ui->edit_menu1_boost)})
        w->installEventFilter(this);

    connect(ui->button_Menu1_Save, &QPushButton::clicked, this, &HomePage::button_menu1_saveclick);
    connect(ui->button_Menu1_Reload, &QPushButton::clicked, this,
            &HomePage::button_menu1_reloadclick);
    connect(ui->button_Menu1_Show, &QPushButton::clicked, this, &HomePage::button_Menu1_ShowClick);
}

HomePage::~HomePage() = default;

void HomePage::onSelected() {
    AnalyseHosts(true);
}

void HomePage::AnalyseHosts(bool showStatus) {
    AppContext& ctx = m_shell.context();
    HostsStore& hosts = m_shell.hosts();
    const DomainLists& lists = hosts.domains();
    // The lists refill the memory the drop-down lists share with them now.
    m_unblockItems.setDomains(DomainList());
    m_unboostItems.setDomains(DomainList());
    ::AnalyseHosts(ctx, hosts.lines(), hosts.domains(), showStatus, [&] {
        m_unblockItems.setDomains(lists.blocked);
        m_unboostItems.setDomains(lists.boosted);
        ui->select_Menu1_unblock->setCurrentIndex(lists.blocked.isEmpty() ? -1 : 0);
        ui->select_Menu1_unboost->setCurrentIndex(lists.boosted.isEmpty() ? -1 : 0);
        ui->label_Menu1_blocked->setText(QString::number(lists.blocked.size()));
        ui->label_Menu1_boosted->setText(QString::number(lists.boosted.size()));
        ui->label_Menu1_hostsanalyse->setText(hostsAnalysisText(ctx, hosts.lines().size(), lists));
    });
}

int HomePage::arrowRow(QObject* watched) const {
    const QObject* arrows[] = {ui->icon_ArrowRight1, ui->icon_ArrowRight2, ui->icon_ArrowRight3,
                               ui->icon_ArrowRight4};
    for (int row = 1; row <= 4; ++row) {
        if (watched == arrows[row - 1])
            return row;
    }
    return 0;
}

bool HomePage::eventFilter(QObject* watched, QEvent* event) {
    if (const int row = arrowRow(watched)) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            static_cast<QWidget*>(watched)->rect().contains(
                static_cast<QMouseEvent*>(event)->position().toPoint()))
            icon_arrowright1click(row);
        return false;
    }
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
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            icon_arrowright1click(box == ui->edit_menu1_block ? 1 : 3);
            editingDone(box, true);
            return true;
        }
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
    return false;
}

void HomePage::editClick(QLineEdit* box) {
    if (box->text() != m_shell.context().LoadTranslation(QStringLiteral("DefaultDomainUrl")))
        return;
    box->setText(kTemplate);
    box->setFocus(Qt::MouseFocusReason);
    box->setCursorPosition(4);
}

void HomePage::editingDone(QLineEdit* box, bool focusPage) {
    if (m_endingEdit)
        return;
    m_endingEdit = true;
    box->setText(m_shell.context().LoadTranslation(QStringLiteral("DefaultDomainUrl")));
    if (focusPage)
        setFocus(Qt::OtherFocusReason);
    m_endingEdit = false;
}

void HomePage::icon_arrowright1click(int row) {
    AppContext& ctx = m_shell.context();
    HostsStore& hosts = m_shell.hosts();
    const QString example = ctx.LoadTranslation(QStringLiteral("DefaultDomainUrl"));
    // The typed rows act only on a typed name: not on an empty box, the template, or the
    // example shown while the box is idle.
    auto typed = [&](const QLineEdit* box, QByteArray* domain) {
        const QString text = box->text();
        if (text.isEmpty() || text == kTemplate || text == example)
            return false;
        *domain = text.toUtf8();
        return true;
    };

    QByteArray domain;
    DomainAction action;
    DomainListModel* shownIn = nullptr;
    switch (row) {
    case 1:
        if (!typed(ui->edit_menu1_block, &domain))
            return;
        action = DomainAction::Block;
        break;
    case 2:
        domain = m_unblockItems.domainAt(ui->select_Menu1_unblock->currentIndex());
        action = DomainAction::Unblock;
        shownIn = &m_unblockItems;
        break;
    case 3:
        if (!typed(ui->edit_menu1_boost, &domain))
            return;
        action = DomainAction::Boost;
        break;
    case 4:
        domain = m_unboostItems.domainAt(ui->select_Menu1_unboost->currentIndex());
        action = DomainAction::Unboost;
        shownIn = &m_unboostItems;
        break;
    default:
        AnalyseHosts(false);
        return;
    }

    ActionOutcome outcome;
    {
        // On the hosts list the already-boosted test reads the unboost list's items.
        const DomainLists check{hosts.domains().blocked, m_unboostItems.domains()};
        outcome = MakeAction(ctx, domain, action, LinesSource::HostsList, hosts.lines(), check);
    }
    if (outcome == ActionOutcome::Done) {
        if (shownIn)
            shownIn->removeFirstIgnoringCase(domain);
        showSaveHint();
    }
    AnalyseHosts(false);
}

void HomePage::showSaveHint() {
    if (m_shell.context().optionIsTrue(Option::ShowHelp) &&
        !ui->shape_Menu1_SaveHighlight->isVisible())
        ui->shape_Menu1_SaveHighlight->show();
}

void HomePage::button_menu1_saveclick() {
    m_shell.SaveHosts(LinesSource::HostsList);
    ui->shape_Menu1_SaveHighlight->hide();
    AppContext& ctx = m_shell.context();
    if (ctx.optionIsTrue(Option::ShowHelp))
        ctx.OpenMessage(ctx.LoadTranslation(QStringLiteral("RestartBrowser")), kNoLink);
}

void HomePage::button_menu1_reloadclick() {
    if (std::optional<Error> e = m_shell.hosts().reload()) {
        // The list keeps its content and nothing is analysed.
        m_shell.dialogs().error(e->message);
        return;
    }
    AnalyseHosts(true);
}

void HomePage::button_Menu1_ShowClick() {
    m_shell.dialogs().ask(QMessageBox::NoIcon, QString::fromUtf8(m_shell.hosts().lines().toBytes()),
                          QMessageBox::Ok);
}
