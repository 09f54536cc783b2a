// Page selection, the side menu, the scroll bar, the favourite links and the window states.
#include "Notifications.h"
#include "TMain.h"
#include "backups/ui/BackupsPage.h"
#include "editor/ui/EditorPage.h"
#include "hosts/ui/HomePage.h"
#include "ui_TMain.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

namespace {
const char* const kBreadcrumbKeys[] = {
    "", "Menu1_Label", "", "Menu3_Label", "Menu4_Label", "Menu5_Label", "Menu6_Label"};
struct Favourite {
    const char* captionKey;
    OptionKey linkOption;
};
const Favourite kFavourites[] = {{"Help", Option::Help},
                                 {"Wordpress", Option::Wordpress},
                                 {"Feedback", Option::Feedback},
                                 {"Paypal", Option::Donate}};

void colour(QWidget* w, const QString& css) {
    w->setStyleSheet(QStringLiteral("QWidget#%1 { %2 }").arg(w->objectName(), css));
}
} // namespace

QLabel* TMain::menuLabel(int page) const {
    return findChild<QLabel*>(QStringLiteral("Menu%1_label").arg(page));
}

QWidget* TMain::menuBar(int page) const {
    return findChild<QWidget*>(QStringLiteral("Menu%1_background").arg(page));
}

QWidget* TMain::pagePanel(int page) const {
    switch (page) {
    case 1:
        return m_home;
    case 2:
        return m_editor;
    case 3:
        return m_addOnsPage;
    case 4:
        return m_settingsPage;
    case 5:
        return m_securityPage;
    case 6:
        return m_backups;
    default:
        return nullptr;
    }
}

void TMain::highlight(int page) {
    colour(menuBar(page), QStringLiteral("background: #508C5F;"));
    colour(menuLabel(page),
           QStringLiteral("color: #88D99D; font-size: 13px; background: transparent;"));
    ui->image_marker->move(180, 15 + 30 * (page - 1));
    ui->label_menuPos->setText(m_ctx.LoadTranslation(QStringLiteral("Home")) +
                               QStringLiteral(" > ") +
                               m_ctx.LoadTranslation(QLatin1String(kBreadcrumbKeys[page])));
}

void TMain::unhighlight(int page) {
    colour(menuBar(page), QStringLiteral("background: #C0C0C0;"));
    colour(menuLabel(page),
           QStringLiteral("color: #333333; font-size: 13px; background: transparent;"));
}

// Brings a scrolling page to the front at its top, with the scroll bar set for its height.
void TMain::enablePageScroll(QWidget* page) {
    for (int n : {1, 3, 4, 5, 6}) {
        if (pagePanel(n) != page)
            pagePanel(n)->hide();
    }
    page->move(0, 0);
    page->show();
    page->raise();
    ui->ScrollBar->setPageStep(290);
    ui->ScrollBar->setMaximum(qMax(0, page->height() - 290 + 1));
    ui->ScrollBar->raise();
}

void TMain::SelectTab(int page) {
    {
        const QSignalBlocker block(ui->ScrollBar);
        ui->ScrollBar->setValue(0);
    }
    ui->ScrollBar->setEnabled(false);
    const int previous = m_currentPage;
    m_currentPage = page;

    switch (page) {
    case 1:
        highlight(1);
        enablePageScroll(m_home);
        m_home->onSelected();
        break;
    case 2: {
        m_editor->enter(previous);
        m_editor->show();
        m_editor->raise();
        ui->panel_bottom_shadow->raise();
        ui->panel_bottom->raise();
        setEditorWindowState(true);
        if (m_ctx.optionIsTrue(Option::ShowHelp)) {
            bool ok = false;
            const int shown = m_ctx.ReadOption(Option::EditorMaximizeTip).toInt(&ok);
            if (ok && shown <= 3) {
                m_ctx.OpenMessage(m_ctx.LoadTranslation(QStringLiteral("EditorMaximizeTip")),
                                  kNoLink);
                m_ctx.WriteOption(Option::EditorMaximizeTip, QString::number(shown + 1));
            }
        }
        break;
    }
    case 3:
        highlight(3);
        enablePageScroll(m_addOnsPage);
        QCoreApplication::processEvents();
        ui->ScrollBar->setEnabled(m_addOnsPage->height() > 287);
        break;
    case 4:
    case 5:
    case 6:
        highlight(page);
        enablePageScroll(pagePanel(page));
        ui->ScrollBar->setEnabled(true);
        if (page == 5 && m_ctx.optionIsTrue(Option::ShowHelp) &&
            m_ctx.ReadOption(Option::SetPassword) == QLatin1String("0")) {
            m_ctx.OpenMessage(m_ctx.LoadTranslation(QStringLiteral("SetPassword")), kNoLink);
            m_ctx.WriteOption(Option::SetPassword, QStringLiteral("1"));
        }
        if (page == 6)
            m_backups->onSelected();
        break;
    default:
        break;
    }

    if (previous >= 1 && previous <= 6 && previous != page) {
        if (previous != 2)
            unhighlight(previous);
        if (previous == 4)
            m_settingsPage->move(0, 0);
    }
    keepOverlaysOnTop();
}

void TMain::ScrollBarChange(int position) {
    if (m_currentPage >= 3 && m_currentPage <= 6)
        pagePanel(m_currentPage)->move(0, -position);
}

void TMain::setEditorWindowState(bool editor) {
    if (!editor && isMaximized())
        showNormal();
    applyWindowFlags(editor, editor);
    if (editor)
        resize(width() + 1, height()); // the page area lays itself out again
}

void TMain::makeWindowSizeable() {
    applyWindowFlags(true, false);
}

void TMain::applyWindowFlags(bool sizeable, bool maximiseButton) {
    const QPoint place = pos();
    const bool wasVisible = isVisible();
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (maximiseButton)
        flags |= Qt::WindowMaximizeButtonHint;
    if (!sizeable)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    setWindowFlags(flags);
    if (sizeable) {
        setMinimumSize(640, 400);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(640, 400);
    }
    if (wasVisible) {
        move(place);
        show();
    }
}

void TMain::favouriteEnter(int n) {
    QLabel* caption = ui->label_favourites;
    QLabel* icons[] = {ui->icon_1_help, ui->icon_2_wordpress, ui->icon_3_feedback,
                       ui->icon_4_paypal};
    caption->setText(m_ctx.LoadTranslation(QLatin1String(kFavourites[n - 1].captionKey)));
    caption->adjustSize();
    ui->panel_favourites->resize(caption->width() + 94, 26);
    QLabel* icon = icons[n - 1];
    caption->move(icon->x() + icon->width() + 3, 4);
    int offset = 3;
    for (int i = n; i < 4; ++i) {
        icons[i]->move(caption->x() + caption->width() + offset, 3);
        offset += 20;
    }
    ui->favourites_right->move(ui->panel_favourites->width() - 5, 0);
    caption->show();
}

void TMain::favouriteLeave() {
    ui->label_favourites->hide();
    ui->panel_favourites->resize(88, 26);
    ui->icon_2_wordpress->move(23, 3);
    ui->icon_3_feedback->move(44, 3);
    ui->icon_4_paypal->move(65, 3);
    ui->favourites_right->move(83, 0);
}

void TMain::favouriteClick(int n) {
    m_platform.openLink(m_ctx.ReadOption(kFavourites[n - 1].linkOption));
}

bool TMain::eventFilter(QObject* watched, QEvent* event) {
    if (m_destroying)
        return false;
    const QString name = watched->objectName();
    const QEvent::Type type = event->type();
    const bool click = type == QEvent::MouseButtonRelease &&
                       static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;

    if (name.startsWith(QLatin1String("Menu")) && name.endsWith(QLatin1String("_label"))) {
        const int n = name.at(4).digitValue();
        QLabel* label = menuLabel(n);
        if (click && n != m_currentPage)
            SelectTab(n);
        else if (type == QEvent::Enter && n != m_currentPage)
            colour(label,
                   QStringLiteral("color: #508C5F; font-size: 13px; background: transparent;"));
        else if (type == QEvent::Leave)
            colour(label, QStringLiteral("color: %1; font-size: 13px; background: transparent;")
                              .arg(n == m_currentPage ? QStringLiteral("#88D99D")
                                                      : QStringLiteral("#333333")));
    } else if (name.startsWith(QLatin1String("icon_")) && name.size() > 5 && name.at(5).isDigit()) {
        const int n = name.at(5).digitValue();
        if (type == QEvent::Enter)
            favouriteEnter(n);
        else if (type == QEvent::Leave)
            favouriteLeave();
        else if (click)
            favouriteClick(n);
    } else if (watched == ui->image_letsgo_start && click) {
        ui->panel_letsgo->hide();
    }
    return QWidget::eventFilter(watched, event);
}
