/*
 * Wires the side menu, the page scroll bar and the favourite links to the window's widgets. Each
 * menu entry and its background bar are found by object name from the page's number. Hovering and
 * leaving recolour the entries, and clicks, Return or Space emit pageClicked for any page but the
 * current one. The event filter also forwards wheel turns from the page being scrolled to the
 * scroll bar, whose value moves that page up. Hovering a favourite shows its translated caption
 * after its icon and pushes the later icons right; leaving puts the compact layout back.
 */
#include "SideMenu.h"

#include "services/AppContext.h"
#include "ui_TMain.h"

#include <QKeyEvent>

namespace {
// The int value of each page gives the number in its widget names and the marker's row in
// highlight.
constexpr Page kPages[] = {Page::Home,     Page::Editor,   Page::AddOns,
                           Page::Settings, Page::Security, Page::Backups};

// Each entry pairs a translation key for the hover caption with the option that holds the link.
// Icon n uses entry n - 1.
struct Favourite {
    const char* captionKey;
    OptionKey linkOption;
};
const Favourite kFavourites[] = {{"Help", Option::Help},
                                 {"Wordpress", Option::Wordpress},
                                 {"Feedback", Option::Feedback},
                                 {"Paypal", Option::Donate}};

const QString kSelectedLabel = QStringLiteral("#88D99D");
const QString kNormalLabel = QStringLiteral("#333333");
const QString kHoveredLabel = QStringLiteral("#508C5F");

// Scoping the rule to the widget's object name keeps the style from passing to its children.
void colour(QWidget* w, const QString& css) {
    w->setStyleSheet(QStringLiteral("QWidget#%1 { %2 }").arg(w->objectName(), css));
}

// The entries take the keyboard focus too: a dotted frame marks the focused one.
void colourLabel(QWidget* label, const QString& colourName) {
    label->setStyleSheet(
        QStringLiteral("QWidget#%1 { color: %2; font-size: 13px; background: transparent; "
                       "border: 1px solid transparent; }"
                       " QWidget#%1:focus { border: 1px dotted #1F5130; }")
            .arg(label->objectName(), colourName));
}
} // namespace

SideMenu::SideMenu(Ui::TMain& ui, AppContext& ctx, QObject* parent)
    : QObject(parent), ui(ui), m_ctx(ctx) {
    for (Page page : kPages) {
        // The entries get Tab focus and this filter, so eventFilter can turn Return or Space into
        // a click.
        ClickableLabel* entry = label(page);
        entry->setFocusPolicy(Qt::TabFocus);
        colourLabel(entry, kNormalLabel);
        entry->installEventFilter(this);
        connect(entry, &ClickableLabel::clicked, this, [this, page] {
            // A click on the current page's entry emits nothing, so the page is not selected
            // again.
            if (page != m_current)
                emit pageClicked(page);
        });
        connect(entry, &ClickableLabel::entered, this, [this, page] {
            if (page != m_current)
                colourLabel(label(page), kHoveredLabel);
        });
        connect(entry, &ClickableLabel::left, this, [this, page] {
            // Leaving restores the selected colour on the current entry and the normal colour on
            // any other, which undoes the hover colour set on entering.
            colourLabel(label(page), page == m_current ? kSelectedLabel : kNormalLabel);
        });
    }

    ClickableLabel* icons[] = {ui.icon_1_help, ui.icon_2_wordpress, ui.icon_3_feedback,
                               ui.icon_4_paypal};
    // n counts from 1, matching the numbering that favouriteEnter and favouriteClick turn back
    // into array indices.
    for (int n = 1; n <= 4; ++n) {
        ClickableLabel* icon = icons[n - 1];
        connect(icon, &ClickableLabel::entered, this, [this, n] { favouriteEnter(n); });
        connect(icon, &ClickableLabel::left, this, &SideMenu::favouriteLeave);
        connect(icon, &ClickableLabel::clicked, this, [this, n] { favouriteClick(n); });
    }
    connect(ui.ScrollBar, &QScrollBar::valueChanged, this, &SideMenu::ScrollBarChange);
    connect(ui.slider_button1, &ClickableLabel::clicked, this, [this] { emit switchClicked(1); });
    // The wheel over a page that the bar moves scrolls it, a few lines a notch.
    ui.ScrollBar->setSingleStep(20);
}

// Return or Space on a focused entry acts as a click; the wheel over the page area moves the
// scroll bar.
bool SideMenu::eventFilter(QObject* watched, QEvent* event) {
    // Only wheel events from the page set by scrollWith are forwarded. When the bar is disabled,
    // returning false lets the page handle the wheel itself.
    if (event->type() == QEvent::Wheel && watched == m_scrolled) {
        if (!ui.ScrollBar->isEnabled())
            return false;
        // sendEvent delivers this same event to the bar at once; returning true then keeps the
        // page from getting it as well.
        QCoreApplication::sendEvent(ui.ScrollBar, event);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* entry = qobject_cast<ClickableLabel*>(watched);
        // Return, keypad Enter and Space emit clicked() on the entry, which runs the click handler
        // connected in the constructor, including its check against the current page.
        if (entry && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            emit entry->clicked();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// For example, a page with value 3 looks up "Menu3_label" among the sidebar's descendants;
// findChild gives null when no child has that name.
ClickableLabel* SideMenu::label(Page page) const {
    return ui.panel_sidebar->findChild<ClickableLabel*>(
        QStringLiteral("Menu%1_label").arg(int(page)));
}

QWidget* SideMenu::bar(Page page) const {
    return ui.panel_sidebar->findChild<QWidget*>(
        QStringLiteral("Menu%1_background").arg(int(page)));
}

void SideMenu::activate(Page page) {
    ClickableLabel* entry = label(page);
    // Only what a click could reach: not an entry covered by a panel over the window.
    const QPoint centre = entry->mapTo(entry->window(), entry->rect().center());
    if (entry->isVisible() && entry->window()->childAt(centre) == entry && page != m_current)
        emit pageClicked(page);
}

void SideMenu::highlight(Page page) {
    const int n = int(page);
    colour(bar(page), QStringLiteral("background: #508C5F;"));
    colourLabel(label(page), kSelectedLabel);
    // The marker moves down 30 pixels per entry: entry 1 sits at y 15 and entry 3 at y 75.
    ui.image_marker->move(180, 15 + 30 * (n - 1));
    ui.label_menuPos->setText(m_ctx.LoadTranslation(QStringLiteral("Home")) +
                              QStringLiteral(" > ") +
                              m_ctx.LoadTranslation(QStringLiteral("Menu%1_Label").arg(n)));
}

void SideMenu::unhighlight(Page page) {
    colour(bar(page), QStringLiteral("background: #C0C0C0;"));
    colourLabel(label(page), kNormalLabel);
}

void SideMenu::retranslate() {
    for (Page page : kPages)
        label(page)->setText(m_ctx.LoadTranslation(QStringLiteral("Menu%1_Label").arg(int(page))));
}

void SideMenu::resetScroll() {
    m_scrolled = nullptr;
    {
        // Signals are blocked while the value is reset, so no valueChanged receiver runs. The bar
        // is then left disabled until scrollWith enables it.
        const QSignalBlocker block(ui.ScrollBar);
        ui.ScrollBar->setValue(0);
    }
    ui.ScrollBar->setEnabled(false);
}

void SideMenu::scrollWith(QWidget* page, bool enabled) {
    m_scrolled = page;
    // Wheel turns that no control of the page used arrive at the page itself.
    page->removeEventFilter(this);
    page->installEventFilter(this);
    ui.ScrollBar->setPageStep(290);
    // The page step matches a 290-pixel view, so the maximum is the hidden height plus one. A
    // 385-high page scrolls from 0 to 96, while a 282-high page gives a negative value that is
    // clamped to 0.
    ui.ScrollBar->setMaximum(qMax(0, page->height() - 290 + 1));
    ui.ScrollBar->raise();
    ui.ScrollBar->setEnabled(enabled);
}

void SideMenu::ScrollBarChange(int position) {
    // The page moves up by the bar's value. With no page set, nothing moves.
    if (m_scrolled)
        m_scrolled->move(0, -position);
}

void SideMenu::favouriteEnter(int n) {
    QLabel* caption = ui.label_favourites;
    QLabel* icons[] = {ui.icon_1_help, ui.icon_2_wordpress, ui.icon_3_feedback, ui.icon_4_paypal};
    caption->setText(m_ctx.LoadTranslation(QLatin1String(kFavourites[n - 1].captionKey)));
    caption->adjustSize();
    // The panel widens by the caption's width plus 94 pixels for the icons and edges.
    ui.panel_favourites->resize(caption->width() + 94, 26);
    QLabel* icon = icons[n - 1];
    // The caption goes 3 pixels right of the hovered icon. Only the icons after it move: for n =
    // 2, icons 3 and 4 go 3 and 23 pixels past the caption's right edge.
    caption->move(icon->x() + icon->width() + 3, 4);
    int offset = 3;
    for (int i = n; i < 4; ++i) {
        icons[i]->move(caption->x() + caption->width() + offset, 3);
        offset += 20;
    }
    ui.favourites_right->move(ui.panel_favourites->width() - 5, 0);
    caption->show();
}

// These are the compact positions: the caption is hidden and the icons sit 21 pixels apart in an
// 88-wide panel.
void SideMenu::favouriteLeave() {
    ui.label_favourites->hide();
    ui.panel_favourites->resize(88, 26);
    ui.icon_2_wordpress->move(23, 3);
    ui.icon_3_feedback->move(44, 3);
    ui.icon_4_paypal->move(65, 3);
    ui.favourites_right->move(83, 0);
}

void SideMenu::favouriteClick(int n) {
    // The link is read from the options on each click, so a changed option applies without
    // restarting.
    m_ctx.platform().openLink(m_ctx.ReadOption(kFavourites[n - 1].linkOption));
}
