/*
 * Drives the bottom status bar and the sliding message panel. UpdateStatus shows a text with an
 * optional icon, but only when its priority is not below the one already shown. Serious texts play
 * a sound and stay until the close mark or a later text replaces them, while lower ones clear
 * themselves through a 7-second timer that calls clearStatus. The message panel slides between
 * kMessageClosedTop and kMessageOpenTop, moved 5 pixels per tick by two 1 ms timers. placeMessage
 * and layoutForHeight shift these 640 x 400 positions for the window's real size.
 */
#include "Notifications.h"

#include "core/Platform.h"
#include "ui_TMain.h"

#include <QCoreApplication>

Notifications::Notifications(Ui::TMain& ui, Platform& platform, QWidget* window)
    : QObject(window), ui(ui), m_platform(platform), m_window(window) {
    // Each non-serious update restarts this timer, and its timeout calls clearStatus, so such a
    // text vanishes 7 seconds after the last update.
    m_status.setInterval(7000);
    m_status.setTimerType(Qt::PreciseTimer);
    // Each tick moves the panel 5 pixels, so a full slide from 375 to 330 takes 9 ticks.
    m_messageOpen.setInterval(1);
    m_messageClose.setInterval(1);
    connect(&m_status, &QTimer::timeout, this, &Notifications::clearStatus);
    connect(&m_messageOpen, &QTimer::timeout, this, [this] {
        m_messageTop -= 5;
        // The clamp matters for a slide that starts between the two ends: from 352 the ticks give
        // 347 … 332, then 327, which is set back to 330 and ends the slide.
        if (m_messageTop <= kMessageOpenTop) {
            m_messageTop = kMessageOpenTop;
            m_messageOpen.stop();
        }
        placeMessage();
    });
    connect(&m_messageClose, &QTimer::timeout, this, [this] {
        m_messageTop += 5;
        // The same clamp applies on the way down. Stopping here leaves m_messageTop exactly at
        // kMessageClosedTop, which OpenMessage tests with == before it starts a new slide.
        if (m_messageTop >= kMessageClosedTop) {
            m_messageTop = kMessageClosedTop;
            m_messageClose.stop();
        }
        placeMessage();
    });

    connect(ui.label_panel_bottom_close, &ClickableLabel::clicked, this,
            &Notifications::clearStatus);
    // The only way to dismiss a lasting error: light on the dark bar, brighter under the pointer.
    ui.label_panel_bottom_close->setText(QStringLiteral("\u2715"));
    ui.label_panel_bottom_close->setStyleSheet(
        QStringLiteral("QWidget#label_panel_bottom_close { color: #E6E6E6; font-size: 13px; "
                       "font-weight: bold; background: transparent; }"
                       " QWidget#label_panel_bottom_close:hover { color: #FFFFFF; "
                       "background: #5A5A5A; }"));
    // 507 is the mark's x in the 640-wide window; layoutForHeight adds the extra width of a wider
    // window.
    ui.label_panel_bottom_close->setGeometry(507, 2, 16, 16);
    ui.label_panel_bottom_close->setAlignment(Qt::AlignCenter);
    ui.label_panel_bottom_close->setCursor(Qt::PointingHandCursor);
    connect(ui.label_MessageClose, &ClickableLabel::clicked, this, &Notifications::closeMessage);
    connect(ui.icon_Message_Shortcut, &ClickableLabel::clicked, this, [this] {
        // With no link stored, a click on the shortcut icon does nothing; OpenMessage also hides
        // the icon in that case.
        if (m_messageLink)
            m_platform.openLink(*m_messageLink);
    });
    // The new-version notice is a link to the download page.
    connect(ui.label_Tooltip, &ClickableLabel::clicked, this, [this] {
        // The status counts as the notice only while its priority equals NewVersion, so clicks and
        // the hand cursor apply to no other text.
        if (newVersionShown())
            m_platform.openLink(m_downloadLink);
    });
    connect(ui.label_Tooltip, &ClickableLabel::entered, this, [this] {
        if (newVersionShown())
            this->ui.label_Tooltip->setCursor(Qt::PointingHandCursor);
    });
    connect(ui.label_Tooltip, &ClickableLabel::left, this,
            [this] { this->ui.label_Tooltip->unsetCursor(); });
}

// Returns the label holding the picture for a status icon. None gives nullptr, which UpdateStatus
// reads as a text without a picture.
QLabel* Notifications::iconFor(StatusIcon icon) const {
    switch (icon) {
    case StatusIcon::Warning:
        return ui.icon_tooltip_warning;
    case StatusIcon::Info:
        return ui.icon_tooltip_info;
    case StatusIcon::Error:
        return ui.icon_tooltip_error;
    case StatusIcon::Add:
        return ui.icon_tooltip_add;
    case StatusIcon::File:
        return ui.icon_tooltip_file;
    case StatusIcon::Update:
        return ui.icon_tooltip_update;
    case StatusIcon::None:
        break;
    }
    return nullptr;
}

void Notifications::UpdateStatus(const QString& text, StatusIcon icon, Priority priority) {
    // A text of lower priority than the one showing is dropped; an equal or higher one replaces
    // it. clearStatus lowers the stored value to Progress first, so its empty text always gets
    // through.
    if (m_statusPriority > int(priority))
        return;
    // Every picture is hidden first, so at most the chosen one shows afterwards.
    for (StatusIcon shown : {StatusIcon::Warning, StatusIcon::Info, StatusIcon::Error,
                             StatusIcon::Add, StatusIcon::File, StatusIcon::Update})
        iconFor(shown)->hide();
    QString colour = QStringLiteral("#C0C0C0");
    QLabel* label = ui.label_Tooltip;
    // With a picture, the text starts at x 22 to clear it; without one, it starts at x 5.
    // showElided measures its room from this new position.
    if (QLabel* picture = iconFor(icon)) {
        label->move(22, label->y());
        picture->show();
        if (icon == StatusIcon::Error)
            colour = QStringLiteral("#BB3939");
    } else {
        label->move(5, label->y());
    }
    label->setStyleSheet(
        QStringLiteral("color: %1; font-size: 11px; background: transparent;").arg(colour));
    showElided(label, text);
    ui.label_panel_bottom_close->show();
    m_statusPriority = int(priority);
    // Pending events are processed here, so the new text can repaint even while the caller keeps
    // working before it returns to the event loop.
    QCoreApplication::processEvents();
    // Serious and higher texts stop the timer and stay until dismissed. Lower ones restart the
    // 7-second countdown, since start() on a running timer begins it again.
    if (priority >= Priority::Serious) {
        m_platform.playSound(m_platform.binPath(QStringLiteral("res/status_error.wav")));
        m_status.stop();
    } else {
        m_status.start();
    }
}

// A text longer than the room left of the close mark ends in an ellipsis; the whole text is
// the tooltip.
void Notifications::showElided(QLabel* label, const QString& text) {
    // The room runs from the label's left edge to the close mark, less a 6-pixel gap. For example,
    // a mark at 507 and a label at 22 leave 479 pixels, and the width passed on is never below 20.
    const int room = ui.label_panel_bottom_close->x() - label->x() - 6;
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, qMax(room, 20));
    label->setText(shown);
    // The tooltip is set only when the text was shortened, so a text that fits has no tooltip.
    label->setToolTip(shown == text ? QString() : text);
    label->adjustSize();
}

void Notifications::clearStatus() {
    // Lowering the priority first lets the empty update below pass the gate, whatever priority was
    // showing.
    m_statusPriority = int(Priority::Progress);
    UpdateStatus(QString(), StatusIcon::None, Priority::Progress);
    // UpdateStatus has just shown the mark and may have started the timer; both are undone here,
    // since an empty bar needs neither.
    ui.label_panel_bottom_close->hide();
    m_status.stop();
}

void Notifications::OpenMessage(const QString& text, const OptionalLink& link) {
    // A slide starts only from fully closed. When the panel is open or still moving, only its text
    // and link change.
    if (m_messageTop == kMessageClosedTop) {
        // Raising the shadow and then the bar puts the sliding panel over the page contents, with
        // the bar still in front of it.
        ui.panel_bottom_shadow->raise();
        ui.panel_bottom->raise();
        m_messageOpen.start();
    }
    ui.label_Message->setText(text);
    ui.icon_Message_Shade->setVisible(link.has_value());
    ui.icon_Message_Shortcut->setVisible(link.has_value());
    m_messageLink = link;
}

void Notifications::layoutForHeight(int height) {
    const int width = m_window->width();
    ui.panel_bottom->setGeometry(0, height - 20, width, 20);
    // The close mark and the progress strip stay at the right end of a wider bar.
    const int wider = width - 640;
    ui.label_panel_bottom_close->move(507 + wider, 2);
    ui.panel_Progressbar->move(527 + wider, 3);
    ui.label_Tooltip->resize(480 + wider, ui.label_Tooltip->height());
    ui.panel_bottom_shadow->resize(width, 50);
    ui.bottom_shadow->resize(width, 50);
    // The message panel follows the new height at once, even while no slide is running.
    placeMessage();
}

void Notifications::placeMessage() {
    // The slide positions are those of the 640 x 400 window; a taller window moves them down.
    ui.panel_bottom_shadow->move(0, m_messageTop + (m_window->height() - 400));
}
