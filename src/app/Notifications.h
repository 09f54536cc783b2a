#pragma once

#include "core/Notifier.h"

#include <QObject>
#include <QTimer>

class Platform;
class QLabel;
class QWidget;
namespace Ui {
class TMain;
}

// The status bar and the sliding message panel at the bottom of the window.
class Notifications : public QObject, public Notifier {
    Q_OBJECT
public:
    static constexpr int kMessageClosedTop = 375;
    static constexpr int kMessageOpenTop = 330;

    Notifications(Ui::TMain& ui, Platform& platform, QWidget* window);

    void UpdateStatus(const QString& text, StatusIcon icon, Priority priority) override;
    void OpenMessage(const QString& text, const OptionalLink& link) override;

    // Clears the status bar (the 7-second timer and the close mark).
    void clearStatus();
    // Starts closing the message panel.
    void closeMessage() { m_messageClose.start(); }

    int statusPriority() const { return m_statusPriority; }
    OptionalLink messageLink() const { return m_messageLink; }
    // The message container's top in the coordinates of the 640 x 400 window.
    int messageTop() const { return m_messageTop; }
    bool messageOpen() const { return m_messageTop == kMessageOpenTop; }
    const QTimer& statusTimer() const { return m_status; }
    // The download page opened by a click on the new-version notice.
    void setDownloadLink(const QString& link) { m_downloadLink = link; }

    // Places the bottom widgets for the window's current height.
    void layoutForHeight(int height);

private:
    void showElided(QLabel* label, const QString& text);
    void placeMessage();
    QLabel* iconFor(StatusIcon icon) const;
    bool newVersionShown() const { return m_statusPriority == int(Priority::NewVersion); }

    Ui::TMain& ui;
    Platform& m_platform;
    QWidget* m_window;
    QTimer m_status;
    QTimer m_messageOpen;
    QTimer m_messageClose;
    int m_statusPriority = 0;
    int m_messageTop = kMessageClosedTop;
    OptionalLink m_messageLink;
    QString m_downloadLink;
};
