#include "Notifications.h"

#include "core/Platform.h"
#include "ui_TMain.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

Notifications::Notifications(Ui::TMain& ui, Platform& platform, QWidget* window)
    : QObject(window), ui(ui), m_platform(platform), m_window(window) {
    m_status.setInterval(7000);
    m_status.setTimerType(Qt::PreciseTimer);
    m_messageOpen.setInterval(1);
    m_messageClose.setInterval(1);
    connect(&m_status, &QTimer::timeout, this, &Notifications::clearStatus);
    connect(&m_messageOpen, &QTimer::timeout, this, [this] {
        m_messageTop -= 5;
        if (m_messageTop <= kMessageOpenTop) {
            m_messageTop = kMessageOpenTop;
            m_messageOpen.stop();
        }
        placeMessage();
    });
    connect(&m_messageClose, &QTimer::timeout, this, [this] {
        m_messageTop += 5;
        if (m_messageTop >= kMessageClosedTop) {
            m_messageTop = kMessageClosedTop;
            m_messageClose.stop();
        }
        placeMessage();
    });
    for (QWidget* w :
         {static_cast<QWidget*>(ui.label_panel_bottom_close),
          static_cast<QWidget*>(ui.label_MessageClose),
          static_cast<QWidget*>(ui.icon_Message_Shortcut), static_cast<QWidget*>(ui.label_Tooltip)})
        w->installEventFilter(this);
}

QLabel* Notifications::iconFor(int icon) const {
    switch (icon) {
    case IconWarning:
        return ui.icon_tooltip_warning;
    case IconInfo:
        return ui.icon_tooltip_info;
    case IconError:
        return ui.icon_tooltip_error;
    case IconAdd:
        return ui.icon_tooltip_add;
    case IconFile:
        return ui.icon_tooltip_file;
    case IconUpdate:
        return ui.icon_tooltip_update;
    default:
        return nullptr;
    }
}

void Notifications::UpdateStatus(const QString& text, int icon, int priority) {
    if (m_statusPriority > priority)
        return;
    for (int i = IconWarning; i <= IconUpdate; ++i)
        iconFor(i)->hide();
    QString colour = QStringLiteral("#C0C0C0");
    QLabel* label = ui.label_Tooltip;
    if (icon == IconNone) {
        label->move(5, label->y());
    } else if (QLabel* picture = iconFor(icon)) {
        label->move(22, label->y());
        picture->show();
        if (icon == IconError)
            colour = QStringLiteral("#BB3939");
    }
    label->setStyleSheet(
        QStringLiteral("color: %1; font-size: 11px; background: transparent;").arg(colour));
    label->setText(text);
    label->adjustSize();
    ui.label_panel_bottom_close->show();
    m_statusPriority = priority;
    QCoreApplication::processEvents();
    if (priority >= 4) {
        m_platform.playSound(m_platform.binPath(QStringLiteral("res/status_error.wav")));
        m_status.stop();
    } else {
        m_status.start();
    }
}

void Notifications::clearStatus() {
    m_statusPriority = 1;
    UpdateStatus(QString(), IconNone, 1);
    ui.label_panel_bottom_close->hide();
    m_status.stop();
}

void Notifications::OpenMessage(const QString& text, const QString& link) {
    if (m_messageTop == kMessageClosedTop) {
        ui.panel_bottom_shadow->raise();
        ui.panel_bottom->raise();
        m_messageOpen.start();
    }
    ui.label_Message->setText(text);
    const bool hasLink = link != kNoLink;
    ui.icon_Message_Shade->setVisible(hasLink);
    ui.icon_Message_Shortcut->setVisible(hasLink);
    m_messageLink = hasLink ? link : kNoLink;
}

void Notifications::layoutForHeight(int height) {
    const int width = m_window->width();
    ui.panel_bottom->setGeometry(0, height - 20, width, 20);
    ui.panel_bottom_shadow->resize(width, 50);
    ui.bottom_shadow->resize(width, 50);
    placeMessage();
}

void Notifications::placeMessage() {
    // The slide positions are those of the 640 x 400 window; a taller window moves them down.
    ui.panel_bottom_shadow->move(0, m_messageTop + (m_window->height() - 400));
}

bool Notifications::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui.label_Tooltip) {
        if (event->type() == QEvent::Enter && m_statusPriority == 5)
            ui.label_Tooltip->setCursor(Qt::PointingHandCursor);
        else if (event->type() == QEvent::Leave)
            ui.label_Tooltip->unsetCursor();
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    if (watched == ui.label_panel_bottom_close)
        clearStatus();
    else if (watched == ui.label_MessageClose)
        closeMessage();
    else if (watched == ui.icon_Message_Shortcut)
        m_platform.openLink(m_messageLink);
    else if (watched == ui.label_Tooltip && m_statusPriority == 5)
        m_platform.openLink(m_downloadLink);
    return false;
}
