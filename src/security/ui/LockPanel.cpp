/*
 * Locks the main window behind this panel until the stored password is typed. lock() disables the
 * window's child widgets, filters events on the window and the whole application, and covers the
 * area below the top bar. eventFilter keeps the cover sized and on top, disables children added
 * later and swallows input aimed at anything else in the window. The unlock button and Return hand
 * the text to an UnlockAttempt; its unlocked signal undoes the lock, and wrongPassword shows the
 * warnings. m_locked gates lock() and the filter, and m_disabled holds what must be enabled again.
 */
#include "LockPanel.h"

#include "LockPanelTexts.h"
#include "security/UnlockAttempt.h"
#include "services/AppContext.h"
#include "settings/Registry.h"
#include "ui_LockPanel.h"
#include "widgets/PageServices.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QUrl>

static void initResources() {
    // Q_INIT_RESOURCE must be used outside any namespace, so it sits in this file-scope function.
    Q_INIT_RESOURCE(security);
}

namespace {
// Height in pixels of the top bar, which stays uncovered; the panel starts this far down.
constexpr int kTopBarHeight = 55;

// The event types dropped for objects beneath the panel. FocusIn, Enter and hover are included so
// that focus and hover cannot move there either.
bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::FocusIn:
        return true;
    default:
        return false;
    }
}
} // namespace

LockPanel::LockPanel(PageServices& services, QWidget* window)
    : QWidget(window), ui(new Ui::LockPanel), m_services(services), m_window(window),
      m_attempt(new UnlockAttempt(services.context(), services.registry(), this)) {
    initResources();
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    // The panel starts hidden; only lock() shows it.
    hide();

    connect(ui->button_Security_Unlock, &QPushButton::clicked, this,
            &LockPanel::button_Security_UnlockClick);
    connect(ui->edit_Security_Password, &QLineEdit::returnPressed, this,
            &LockPanel::button_Security_UnlockClick);
    connect(ui->label_Security_ForgotPassword, &ClickableLabel::clicked, this,
            &LockPanel::label_Security_ForgotPasswordClick);
    connect(m_attempt, &UnlockAttempt::unlocked, this, &LockPanel::onUnlocked);
    connect(m_attempt, &UnlockAttempt::wrongPassword, this, &LockPanel::onWrongPassword);
}

LockPanel::~LockPanel() {
    // The application-wide filter is removed here too, for a panel destroyed while still locked.
    qApp->removeEventFilter(this);
}

void LockPanel::beforeHostsLoaded() {
    if (m_services.registry().ReadRegistry(QStringLiteral("Security")) == QLatin1String("true"))
        lock();
}

void LockPanel::startupBackupDone() {
    emit showLogRequested();
}

void LockPanel::lock() {
    // A second lock() returns here, so m_disabled is not filled twice.
    if (m_locked)
        return;
    m_locked = true;
    // Only direct children are disabled; in Qt, a disabled parent also disables its descendants.
    for (QObject* child : m_window->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child))
            shutOut(widget);
    }
    m_window->installEventFilter(this);
    // The application filter sees events for every object, so input meant for covered parts is
    // dropped before they receive it.
    qApp->installEventFilter(this);
    coverWindow();
    show();
    raise();
    ui->edit_Security_Password->setFocus();
}

void LockPanel::shutOut(QWidget* widget) {
    // Widgets that were already disabled are skipped, so unlocking will not enable something that
    // was off before. Separate windows are left alone.
    if (widget == this || widget->isWindow() || widget->testAttribute(Qt::WA_Disabled))
        return;
    widget->setEnabled(false);
    m_disabled.append(widget);
}

void LockPanel::coverWindow() {
    // Worked example: an 800x600 window gives a panel at y 55 that measures 800x545.
    setGeometry(0, kTopBarHeight, m_window->width(), m_window->height() - kTopBarHeight);
    ui->image_Security_Background->resize(size());
}

void LockPanel::raiseIfShown() {
    if (!m_locked)
        return;
    raise();
    keepFocus();
}

// The focus stays on the panel, also when the window is shown again with another shape.
void LockPanel::keepFocus() {
    QWidget* focus = m_window->focusWidget();
    // Focus moves only when it lies outside the panel, so moving between the panel's own controls
    // still works.
    if (!focus || !isAncestorOf(focus))
        ui->edit_Security_Password->setFocus();
}

void LockPanel::retranslate() {
    setLockPanelTexts(this, m_services.context());
}

// An object of the main window outside this panel (a widget, or a shortcut or action that
// belongs to one).
bool LockPanel::beneath(QObject* object) const {
    QObject* o = object;
    // Walks up to the nearest widget, so a shortcut or action is judged by the widget that owns
    // it.
    while (o && !o->isWidgetType())
        o = o->parent();
    auto* widget = static_cast<QWidget*>(o);
    // Objects in other windows, and objects with no widget owner, are let through.
    if (!widget || widget->window() != m_window)
        return false;
    return widget != this && !isAncestorOf(widget);
}

bool LockPanel::eventFilter(QObject* watched, QEvent* event) {
    // Once unlocked, the filter passes everything.
    if (!m_locked)
        return false;
    if (watched == m_window) {
        if (event->type() == QEvent::Resize) {
            coverWindow();
        } else if (event->type() == QEvent::ChildAdded) {
            // Widgets created after locking are disabled as they arrive.
            if (auto* widget = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                shutOut(widget);
        } else if (event->type() == QEvent::ChildPolished) {
            // A newly polished child can land above the panel; raising again keeps the cover on
            // top.
            raise();
        } else if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) {
            keepFocus();
        }
    }
    // The window itself receives the keys its children pass on; those stay harmless.
    if (watched != m_window && isInput(event->type()) && beneath(watched)) {
        // Events sent to the window itself are never dropped, only those aimed at covered parts. A
        // focus move onto a covered part sends focus back to the password box.
        if (event->type() == QEvent::FocusIn)
            ui->edit_Security_Password->setFocus();
        return true;
    }
    return false;
}

void LockPanel::button_Security_UnlockClick() {
    // A refused start (empty text, or a check still running) is ignored.
    m_attempt->start(ui->edit_Security_Password->text());
}

void LockPanel::onUnlocked() {
    ui->edit_Security_Password->clear();
    // The lock state and filters are undone before the signals, so their slots see an unlocked
    // panel.
    m_locked = false;
    qApp->removeEventFilter(this);
    m_window->removeEventFilter(this);
    // The QPointer entries skip widgets deleted while locked.
    for (const QPointer<QWidget>& widget : std::as_const(m_disabled)) {
        if (widget)
            widget->setEnabled(true);
    }
    m_disabled.clear();
    hide();
    emit unlocked();
    emit showLogRequested();
}

void LockPanel::onWrongPassword(bool attemptLogged) {
    // The log warning appears only for a recorded attempt; the icon and text always appear and are
    // not hidden again here.
    if (attemptLogged)
        ui->label_Security_Warning->show();
    ui->icon_Security_Warning->show();
    ui->label_Security_WrongPassword->show();
    ui->edit_Security_Password->clear();
}

// The help link, opened only as a web address.
void LockPanel::label_Security_ForgotPasswordClick() {
    AppContext& ctx = m_services.context();
    const QString link = ctx.ReadOption(Option::Help).trimmed();
    // Only a strictly parsed http or https URL with a host is opened; anything else in the Help
    // option does nothing.
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        ctx.platform().openLink(link);
}
