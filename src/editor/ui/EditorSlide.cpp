/*
 * Slides a page down out of its parent area and back up, kStep pixels per 1 ms timer tick. Sliding
 * down disables the page, shows the return bar on the first step and hides the page once it has
 * passed the area's bottom. A click on the bar records the window's position and slides the page
 * back up, then moves the window back there.
 */
#include "EditorSlide.h"

#include "ui_EditorReturnBar.h"

EditorSlide::EditorSlide(QWidget& page)
    : QObject(&page), m_page(page), ui(new Ui::EditorReturnBar),
      m_bar(new QFrame(page.parentWidget() ? page.parentWidget() : &page)), m_down(this),
      m_up(this) {
    ui->setupUi(m_bar);
    // A form places only its children; the bar lies over the side menu's editor entry.
    m_bar->move(0, 100);
    m_bar->hide();
    connect(ui->label_EditorGoBack, &ClickableLabel::clicked, this, [this] {
        rememberReturnPosition();
        startUp();
    });

    m_down.setObjectName(QStringLiteral("timer_EditorDown"));
    m_up.setObjectName(QStringLiteral("timer_EditorUp"));
    m_down.setInterval(1);
    m_up.setInterval(1);
    connect(&m_down, &QTimer::timeout, this, &EditorSlide::stepDown);
    connect(&m_up, &QTimer::timeout, this, &EditorSlide::stepUp);
}

EditorSlide::~EditorSlide() = default;

// While the page slides away it takes no keys, and once out of sight it is hidden, so the
// keyboard focus and the Tab order stay on the page shown below it.
void EditorSlide::startDown() {
    takeKeysAway();
    m_down.start();
}

void EditorSlide::startUp() {
    giveKeysBack();
    m_page.show();
    m_page.raise();
    m_up.start();
}

void EditorSlide::reset() {
    m_down.stop();
    m_up.stop();
    m_bar->hide();
    giveKeysBack();
    m_page.move(m_page.x(), kTop);
}

void EditorSlide::rememberReturnPosition() {
    m_returnPosition = m_page.window()->pos();
}

bool EditorSlide::returnBarShown() const {
    return m_bar->isVisible();
}

QFrame* EditorSlide::returnBar() const {
    return m_bar;
}

void EditorSlide::stepDown() {
    const QWidget* area = m_page.parentWidget() ? m_page.parentWidget() : m_page.window();
    if (m_page.y() > area->height()) {
        m_down.stop();
        m_page.hide();
        return;
    }
    m_page.move(m_page.x(), m_page.y() + kStep);
    if (m_bar->isHidden()) {
        m_bar->show();
        m_bar->raise();
        emit returnBarAppeared();
    }
}

void EditorSlide::stepUp() {
    if (m_bar->isVisible())
        m_bar->hide();
    // From y 100 the page goes to 85, 70, 55 and 40; 40 is below kTop, so the next tick stops the
    // timer and snaps the page to 55.
    if (m_page.y() >= kTop) {
        m_page.move(m_page.x(), m_page.y() - kStep);
        return;
    }
    m_up.stop();
    m_page.move(m_page.x(), kTop);
    emit slidUp();
    m_page.setFocus(Qt::OtherFocusReason);
    QWidget* window = m_page.window();
    window->move(m_returnPosition);
    window->resize(window->width() + 1, window->height());
}

void EditorSlide::takeKeysAway() {
    // A page already disabled elsewhere is left alone and m_keysTaken stays false, so giveKeysBack
    // will not enable it.
    if (m_keysTaken || !m_page.isEnabled())
        return;
    m_page.setEnabled(false);
    m_keysTaken = true;
}

void EditorSlide::giveKeysBack() {
    if (!m_keysTaken)
        return;
    m_page.setEnabled(true);
    m_keysTaken = false;
}
